/*
 * Helpers for the editing windows. Text from the boxes is converted to file bytes, or split into
 * file lines, with any conversion error prefixed by the field's name, and file lines are joined
 * back into box text with single-character line breaks. Also builds the captions, fixed-size
 * buttons and the row of five special-character buttons, which only call the insert function the
 * caller supplies. MayShowSpecialCharacterRow decides whether that row may be shown.
 */
#include "app/editorkit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "app/appcontext.h"
#include "app/desktop.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "data/textfile.h"

namespace pottiva::edit {

// On failure the message starts with the field's name, such as "Method: " followed by the
// conversion message, so the user learns which box held text that could not be converted; on
// success the bytes pass through unchanged.
Result<std::string> FieldBytes(const QString& text, const QString& field)
{
    auto bytes = ToFile(text);
    if (!bytes)
        return Refused(field.toStdString() + ": " + bytes.error().message);
    return bytes;
}

Result<std::vector<std::string>> BlockLines(const QPlainTextEdit* box, const QString& field)
{
    // The raw text keeps what the user typed (a no-break space stays one);
    // only the paragraph and line separators become line breaks.
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // The conversion comes before the split, so that a failure names the field; the line splitting
    // itself is LinesOfText's.
    auto bytes = FieldBytes(text, field);
    if (!bytes)
        return bytes.error();
    return LinesOfText(*bytes);
}

QString BlockText(const std::vector<std::string>& lines)
{
    // A text box breaks its lines with one character, the file with CR LF.
    return FromFile(JoinBetween(lines)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QFont SansSerif(double points, bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(PxRect(left, top, width, 255));
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Every button made here is 1215 twips wide and 375 high; PlacedButton takes a width instead.
    b->setGeometry(PxRect(left, top, 1215, 375));
    return b;
}

std::array<QPushButton*, 5> SpecialCharacterRow(QWidget* parent, const char* labelName, int top, int height,
                                                const std::function<void(QChar)>& insert)
{
    static const std::array<QChar, 5> kSpecialCharacters = {QChar(0xB0), QChar(0xBC), QChar(0xBD), QChar(0xBE),
                                                            QChar(0xB1)};
    auto* label = new QLabel(QStringLiteral("Insert:"), parent);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setGeometry(PxRect(120, top + 75, 720, 255));
    std::array<QPushButton*, 5> row{};
    // The buttons start 600 twips apart at 840, 1440, 2040, 2640 and 3240, each 495 wide, and are
    // named Command6 to Command10. The caption sits 75 twips below the row's top.
    for (int i = 0; i < 5; ++i) {
        const QChar c = kSpecialCharacters[static_cast<std::size_t>(i)];
        auto* b = new QPushButton(c, parent);
        b->setObjectName(QStringLiteral("Command%1").arg(6 + i));
        b->setGeometry(PxRect(840 + 600 * i, top, 495, height));
        b->setFont(SansSerif(12, true));
        // Tab reaches it; a click leaves the focus in the box being typed in.
        b->setFocusPolicy(Qt::TabFocus);
        // The lambda holds its own copies of the insert function and the character, and uses
        // parent as its context, so the connection ends when the parent is destroyed.
        QObject::connect(b, &QPushButton::clicked, parent, [insert, c] { insert(c); });
        row[static_cast<std::size_t>(i)] = b;
    }
    return row;
}

bool MayShowSpecialCharacterRow(AppContext& ctx, QWidget* window, const QPlainTextEdit* box)
{
    // A null box means no text box has been chosen to receive the characters; the user is told so
    // and false is answered.
    if (box != nullptr)
        return true;
    ctx.desktop().message(window, QStringLiteral("First enter one of the two textboxes."), QStringLiteral("Error"));
    return false;
}

}  // namespace pottiva::edit
