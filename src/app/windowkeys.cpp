/*
 * Attaches helper objects to a child window that turn the frame's activation, the program's return
 * to the foreground and key presses into calls, and keeps the window's hold on the cookbook menu.
 * Each helper is a QObject child of the window and an event filter on it, so it is deleted with
 * the window and sees the window's events before the window does. ActivationWatch connects to the
 * frame only at the window's first Show; ReturnWatch builds on it and folds activation and
 * WindowActivate into one deferred call; DialogKeys carries an object name so that UseDialogKeys
 * finds and reuses it.
 */
#include "app/windowkeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/appcontext.h"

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
        // m_connected stops a later Show from connecting a second time, which would run the
        // callback twice per activation; if no frame is found at a Show, the next Show tries
        // again.
        if (watched == m_window && event->type() == QEvent::Show && !m_connected) {
            if (QMdiSubWindow* frame = FrameOf(m_window)) {
                m_connected = true;
                connect(frame, &QMdiSubWindow::aboutToActivate, this, [this, frame] {
                    // With restore set, the frame is back in its normal state before the callback
                    // runs.
                    if (m_restore && (frame->isMinimized() || frame->isMaximized()))
                        frame->showNormal();
                    if (m_activated)
                        m_activated();
                });
            }
        }
        // The filter only watches: returning false lets the window handle every event as usual.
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
        // Activation within the frame arrives through the ActivationWatch made here; the filter
        // adds the window's own WindowActivate event.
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
        // m_pending folds several triggers that arrive before the event loop runs into one call,
        // e.g. aboutToActivate and WindowActivate in the same pass give a single m_look.
        if (m_pending)
            return;
        m_pending = true;
        // The zero-delay timer, with this as context, runs m_look once the current event is done,
        // and not at all if the watch was deleted with the window; m_pending is cleared first, so
        // a trigger during m_look schedules another call.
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
        // Any modifier other than the keypad flag lets the key pass: keypad Enter still counts,
        // Shift+Enter or Ctrl+Esc do not.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A focused tool button is a push button too.
            QAbstractButton* button = qobject_cast<QPushButton*>(m_window->focusWidget());
            if (button == nullptr)
                button = qobject_cast<QToolButton*>(m_window->focusWidget());
            // With no focused button inside this window, the default push button is used; if
            // several are default, the last one findChildren returns is taken.
            if (button == nullptr || !m_window->isAncestorOf(button)) {
                button = nullptr;
                for (QPushButton* b : m_window->findChildren<QPushButton*>()) {
                    if (b->isDefault())
                        button = b;
                }
            }
            // A disabled or hidden button leaves the key to the window; returning true consumes it
            // so the focused widget does not act on it too.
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
    // Guarded pointer: once the cancel button is deleted it reads as null and Esc passes through.
    QPointer<QPushButton> m_cancel;
};

}  // namespace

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
    // The window takes its preferred size first, so the frame's hint is read after the window has
    // it.
    window->resize(window->sizeHint());
    if (QMdiSubWindow* frame = FrameOf(window))
        frame->resize(frame->sizeHint());
}

void UseDialogKeys(QWidget* window, QPushButton* cancel)
{
    // Once per window: the frame gives every window the Enter rule, and a
    // window adds its cancel button.
    if (auto* keys = window->findChild<QObject*>(QStringLiteral("DialogKeys"), Qt::FindDirectChildrenOnly)) {
        // A later call without a cancel button keeps the one already set.
        if (cancel != nullptr)
            static_cast<DialogKeys*>(keys)->setCancel(cancel);
        return;
    }
    new DialogKeys(window, cancel);
}

CookbookMenuHold::CookbookMenuHold(AppContext& context, QWidget* window, bool onActivation)
    : QObject(window), m_ctx(&context)
{
    context.holdCookbookMenu(this);
    if (onActivation) {
        new ActivationWatch(
            window,
            [this] {
                // After release the activation callback no longer holds the menu; the guarded
                // m_ctx skips the call once the context object is gone.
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
    // m_held lets release run twice, by hand and from the destructor, and release the context's
    // hold at most once.
    if (m_held && m_ctx)
        m_ctx->releaseCookbookMenu(this);
    m_held = false;
}

}  // namespace pottiva
