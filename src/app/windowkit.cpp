/*
 * Gathers helpers that child windows share: activation and return callbacks, Enter and Esc
 * handling, frame fitting, accessible names taken from labels, error and missing-recipe messages,
 * file-dialog filter text, sorted list rows, and the hold on the cookbook menu. The watcher
 * objects are QObject children and event filters of their window, so they are deleted with it and
 * see its events first. InsertSorted and FillSorted order rows with the same case-insensitive
 * collator, so rows added one at a time go where a full sort would put them.
 */
#include "app/windowkit.h"

#include <QCollator>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/appcontext.h"
#include "app/qtext.h"

namespace pottiva {

namespace {

// Watches the window for its first showing, when its frame exists, and then
// follows the frame's activation.
class ActivationWatch final : public QObject {
public:
    ActivationWatch(QWidget* window, std::function<void()> activated, bool restore)
        : QObject(window), m_window(window), m_activated(std::move(activated)), m_restore(restore)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame is looked up at a Show; m_connected keeps a second Show from connecting again.
        if (watched == m_window && event->type() == QEvent::Show && !m_connected) {
            if (QMdiSubWindow* frame = FrameOf(m_window)) {
                m_connected = true;
                connect(frame, &QMdiSubWindow::aboutToActivate, this, [this, frame] {
                    if (m_restore && (frame->isMinimized() || frame->isMaximized()))
                        frame->showNormal();
                    if (m_activated)
                        m_activated();
                });
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_activated;
    bool m_restore;
    bool m_connected = false;
};

class ReturnWatch final : public QObject {
public:
    ReturnWatch(QWidget* window, std::function<void()> look)
        : QObject(window), m_window(window), m_look(std::move(look))
    {
        window->installEventFilter(this);
        new ActivationWatch(
            window, [this] { soon(); }, false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate)
            soon();
        return false;
    }

private:
    void soon()
    {
        if (m_pending)
            return;
        m_pending = true;
        // Deferred through the event loop with this as context, so m_look may open a message box
        // and is skipped if the watch is already gone.
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            m_look();
        });
    }

    QWidget* m_window;
    std::function<void()> m_look;
    bool m_pending = false;
};

class DialogKeys final : public QObject {
public:
    DialogKeys(QWidget* window, QPushButton* cancel) : QObject(window), m_window(window), m_cancel(cancel)
    {
        setObjectName(QStringLiteral("DialogKeys"));
        window->installEventFilter(this);
    }
    void setCancel(QPushButton* cancel) { m_cancel = cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries only the keypad flag and still counts; any other modifier lets the
        // key through unhandled.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A focused tool button is a push button too.
            QAbstractButton* button = qobject_cast<QPushButton*>(m_window->focusWidget());
            if (button == nullptr)
                button = qobject_cast<QToolButton*>(m_window->focusWidget());
            // Falls back to the default push button; the loop keeps the last one marked default.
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

// Sets the label as the control's buddy, so its mnemonic focuses the control, and gives the
// control the label's text as accessible name, without mnemonic ampersands, spaces at the ends and
// a trailing colon. Example: "&Name:" gives "Name"; in "Salt && pepper:" the regex drops the
// second ampersand, giving "Salt & pepper".
void NameByLabel(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    QString name = label->text();
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    name.replace(QStringLiteral("&&"), QStringLiteral("&"));
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // Trimmed again so that a space before the cut colon, as in "Name :", does not end the name.
    control->setAccessibleName(name.trimmed());
}

void OnActivation(QWidget* window, std::function<void()> activated)
{
    new ActivationWatch(window, std::move(activated), true);
}

void OnReturn(QWidget* window, std::function<void()> look)
{
    new ReturnWatch(window, std::move(look));
}

void FitFrame(QWidget* window)
{
    window->resize(window->sizeHint());
    if (QMdiSubWindow* frame = FrameOf(window))
        frame->resize(frame->sizeHint());
}

void UseDialogKeys(QWidget* window, QPushButton* cancel)
{
    // Once per window: the frame gives every window the Enter rule, and a
    // window adds its cancel button.
    if (auto* keys = window->findChild<QObject*>(QStringLiteral("DialogKeys"), Qt::FindDirectChildrenOnly)) {
        if (cancel != nullptr)
            static_cast<DialogKeys*>(keys)->setCancel(cancel);
        return;
    }
    new DialogKeys(window, cancel);
}

void ShowError(AppContext& context, QWidget* parent, const Error& error, const QString& title)
{
    // Only the error's message text is shown, with the exclamation icon; the caller chooses the
    // title.
    context.desktop().message(parent, FromMessage(error.message), title, Desktop::Icon::Exclamation, true);
}

QString RecipeGoneText(const std::string& name, const std::string& bookFile, const QString& ending)
{
    // The recipe name is quoted and the book file is not; ending is appended as given, so the
    // caller supplies any closing punctuation.
    return QStringLiteral("The recipe \"%1\" is no longer in the cookbook %2").arg(FromFile(name), FromFile(bookFile))
           + ending;
}

void ReportRecipeGone(AppContext& context, QWidget* parent, const std::string& name, const std::string& bookFile)
{
    context.desktop().message(parent, RecipeGoneText(name, bookFile), QStringLiteral("Error"),
                              Desktop::Icon::Exclamation, true);
}

void ReportWhenShown(AppContext& context, QWidget* window, const QString& text, const QString& title, bool thenClose)
{
    // The message waits for the event loop, after the caller has finished showing the window; if
    // the window is deleted first, the timer's context ends the call. context is captured by
    // reference and must outlive the window.
    QTimer::singleShot(0, window, [&context, window = QPointer<QWidget>(window), text, title, thenClose] {
        context.desktop().message(window, text, title, Desktop::Icon::Exclamation, true);
        // The program may have been closed while the message was up.
        if (thenClose && window)
            window->close();
    });
}

QString DialogFilter(std::string_view filter)
{
    // Input alternates description and patterns separated by "|", e.g. "Text
    // files|*.txt;*.doc|All|*.*" becomes "Text files (*.txt *.doc);;All (*.*)".
    const QStringList parts = FromMessage(std::string(filter)).split(QLatin1Char('|'));
    QStringList out;
    // A last description without patterns is dropped, since a pair needs i + 1 within the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already ends with its patterns in brackets is kept as it is, so they
        // do not appear twice.
        if (text.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            out.append(text);
        else
            out.append(text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

const QCollator& ListCollator()
{
    // Built once, at the first call, with the locale then in effect, and compares without regard
    // to letter case.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

int InsertSorted(QListWidget* list, QListWidgetItem* item)
{
    const QCollator& collator = ListCollator();
    int low = 0;
    int high = list->count();
    // Binary search for the first row that sorts after the new text, so an equal text goes after
    // the existing ones. Example: inserting "date" into apple, banana, cherry: mid 1 gives low 2,
    // mid 2 gives low 3, row 3.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (collator.compare(item->text(), list->item(mid)->text()) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    // The list takes ownership of the item; the returned row lets the caller select it. The list
    // must already be in this collator's order.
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
    // stable_sort keeps texts that compare equal in the order given.
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // Rows are appended after any rows the list already has.
    list->addItems(items);
}

CookbookMenuHold::CookbookMenuHold(AppContext& context, QWidget* window, bool onActivation)
    : QObject(window), m_ctx(&context)
{
    // The menu is held from construction; the hold is a child of the window and is destroyed with
    // it.
    context.holdCookbookMenu(this);
    if (onActivation) {
        new ActivationWatch(
            window,
            [this] {
                if (m_held && m_ctx)
                    m_ctx->holdCookbookMenu(this);
            },
            false);
    }
}

CookbookMenuHold::~CookbookMenuHold()
{
    release();
}

void CookbookMenuHold::release()
{
    // Releasing only while held, so the explicit release and the destructor's call reach the
    // context once.
    if (m_held && m_ctx)
        m_ctx->releaseCookbookMenu(this);
    m_held = false;
}

}  // namespace pottiva
