#include "app/editorkit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "app/qtext.h"
#include "app/twips.h"
#include "data/textfile.h"

namespace pottiva::edit {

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
    b->setGeometry(PxRect(left, top, 1215, 375));
    return b;
}

}  // namespace pottiva::edit
