#include "edit/editsupport.h"

#include <QCollator>
#include <QComboBox>
#include <algorithm>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include "app/appcontext.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "data/textfile.h"

namespace pottiva::edit {

namespace {

QCollator& ListCollator()
{
    static QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Watches the window for its first showing, when its frame exists, and then
// follows the frame's activation.
class ActivationWatch final : public QObject {
public:
    ActivationWatch(QWidget* window, std::function<void()> activated)
        : QObject(window), m_window(window), m_activated(std::move(activated))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_connected) {
            if (QMdiSubWindow* frame = FrameOf(m_window)) {
                m_connected = true;
                connect(frame, &QMdiSubWindow::aboutToActivate, this, [this, frame] {
                    if (frame->isMinimized() || frame->isMaximized())
                        frame->showNormal();
                    m_activated();
                });
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_activated;
    bool m_connected = false;
};

class DialogKeys final : public QObject {
public:
    DialogKeys(QWidget* window, QPushButton* cancel) : QObject(window), m_window(window), m_cancel(cancel)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QPushButton* button = qobject_cast<QPushButton*>(m_window->focusWidget());
            if (button == nullptr || !m_window->isAncestorOf(button)) {
                button = nullptr;
                for (QPushButton* b : m_window->findChildren<QPushButton*>()) {
                    if (b->isDefault())
                        button = b;
                }
            }
            if (button != nullptr && button->isEnabled() && button->isVisible()) {
                button->click();
                return true;
            }
        } else if (key->key() == Qt::Key_Escape && m_cancel && m_cancel->isEnabled()) {
            m_cancel->click();
            return true;
        }
        return false;
    }

private:
    QWidget* m_window;
    QPointer<QPushButton> m_cancel;
};

}  // namespace

int InsertSorted(QListWidget* list, QListWidgetItem* item)
{
    const QCollator& collator = ListCollator();
    int low = 0;
    int high = list->count();
    // After every item that sorts alike, so equal items keep their order.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (collator.compare(item->text(), list->item(mid)->text()) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    list->insertItem(low, item);
    return low;
}

int InsertSorted(QListWidget* list, const QString& text)
{
    return InsertSorted(list, new QListWidgetItem(text));
}

void FillSorted(QListWidget* list, QStringList items)
{
    const QCollator& collator = ListCollator();
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    list->addItems(items);
}

void OnActivation(QWidget* window, std::function<void()> activated)
{
    new ActivationWatch(window, std::move(activated));
}

void UseDialogKeys(QWidget* window, QPushButton* cancel)
{
    new DialogKeys(window, cancel);
}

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

void ReportWhenShown(AppContext& context, QWidget* window, const QString& text, const QString& title,
                     bool thenClose)
{
    QTimer::singleShot(0, window, [&context, window, text, title, thenClose] {
        context.desktop().message(window, text, title, Desktop::Icon::Exclamation, true);
        if (thenClose)
            window->close();
    });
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

Result<void> TakeBlocksAndType(const QPlainTextEdit* ingredients, const QPlainTextEdit* method,
                               const QComboBox* type, Recipe& recipe)
{
    auto ingredientLines = BlockLines(ingredients, QStringLiteral("Ingredients"));
    if (!ingredientLines)
        return ingredientLines.error();
    auto methodLines = BlockLines(method, QStringLiteral("To do"));
    if (!methodLines)
        return methodLines.error();
    auto typeBytes = FieldBytes(type->currentText(), QStringLiteral("Type of dish"));
    if (!typeBytes)
        return typeBytes.error();
    recipe.ingredients = std::move(*ingredientLines);
    recipe.method = std::move(*methodLines);
    recipe.type = std::move(*typeBytes);
    return {};
}

}  // namespace pottiva::edit
