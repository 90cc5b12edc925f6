#include "app/appcontext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "app/helpwindow.h"
#include "app/twips.h"
#include "app/windowfont.h"
#include "app/windowkeys.h"

namespace pottiva {

AppContext::AppContext(AppState state, Desktop& desktop, QMdiArea* area, QObject* parent)
    : QObject(parent), m_state(std::move(state)), m_desktop(desktop), m_area(area)
{
    // Before any window is built, so that each lays itself out in it.
    if (QApplication::font() != WindowFont())
        QApplication::setFont(WindowFont());
    if (m_area) {
        connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
            if (frame == nullptr)
                return;
            m_activated.removeAll(frame);
            m_activated.append(frame);
        });
    }
}

bool AppContext::eventFilter(QObject* watched, QEvent* event)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(watched);
    if (frame != nullptr && event->type() == QEvent::Close && m_area && m_area->activeSubWindow() == frame) {
        // The window below is the one active before this one. Once this one
        // has gone (a window may still refuse to close), it gets the focus
        // back, rather than whichever window the area picks.
        m_activated.removeAll(nullptr);
        QPointer<QMdiSubWindow> below;
        for (auto it = m_activated.crbegin(); it != m_activated.crend(); ++it) {
            if (*it != frame && (*it)->isVisible()) {
                below = *it;
                break;
            }
        }
        if (below) {
            // A window that the closing one opened keeps the focus.
            QTimer::singleShot(0, this, [this, below, closing = QPointer<QMdiSubWindow>(frame), n = m_adopted] {
                if (below && m_area && (!closing || !closing->isVisible()) && n == m_adopted)
                    m_area->setActiveSubWindow(below);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* AppContext::window(const QString& className) const
{
    const auto it = m_windows.constFind(className);
    return it == m_windows.constEnd() ? nullptr : it->data();
}

QString AppContext::WindowKey(const QMetaObject& meta)
{
    const QString name = QString::fromLatin1(meta.className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

void AppContext::close(const QString& className)
{
    if (QWidget* w = window(className)) {
        const bool closed = FrameOf(w) != nullptr ? FrameOf(w)->close() : w->close();
        // The window is deleted later; until then it must not be found again.
        if (closed)
            m_windows.remove(className);
    }
}

void AppContext::raise(QWidget* window)
{
    QMdiSubWindow* frame = FrameOf(window);
    QWidget* top = frame != nullptr ? static_cast<QWidget*>(frame) : window;
    top->show();
    top->raise();
    if (frame != nullptr && m_area)
        m_area->setActiveSubWindow(frame);
    else
        window->activateWindow();
}

void AppContext::adopt(const QString& key, QWidget* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(key);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Every window follows the program's Enter rule: a focused push button
    // is the one Enter clicks. Ctrl+F4 closes a child window, as in every
    // program with child windows.
    UseDialogKeys(window);
    auto* closeKey = new QAction(window);
    closeKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    closeKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QAction::triggered, window, [window] {
        if (QMdiSubWindow* frame = FrameOf(window))
            frame->close();
        else
            window->close();
    });
    window->addAction(closeKey);
    m_windows.insert(key, window);
    ++m_adopted;
    if (m_area) {
        QMdiSubWindow* frame = m_area->addSubWindow(window, window->windowFlags() & ~Qt::WindowType_Mask);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setObjectName(key + QStringLiteral("Frame"));
        frame->installEventFilter(this);
        // The key works wherever the focus is in the frame, also on the frame
        // itself when the window has no control that takes the focus. The
        // frame's system menu offers Ctrl+F4 for its "Close" too; two actions
        // on one key make Qt run neither, so the menu gives it up.
        window->removeAction(closeKey);
        frame->addAction(closeKey);
        // Its other close key, Ctrl+W where the desktop has it, is the main
        // menu's "Open Database" and goes the same way.
        if (QMenu* menu = frame->systemMenu()) {
            for (QAction* a : menu->actions()) {
                QList<QKeySequence> keys = a->shortcuts();
                const qsizetype dropped =
                    keys.removeAll(closeKey->shortcut()) + keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W));
                if (dropped > 0)
                    a->setShortcuts(keys);
            }
        }
        frame->setWindowTitle(window->windowTitle());
        connect(window, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
        // Closing the window closes its frame too.
        connect(window, &QObject::destroyed, frame, [frame] { frame->close(); });
    }
    raise(window);
    // Windows that place themselves like the program's windows say how far
    // above the middle of the screen they stand.
    const QVariant above = window->property("centerAbove");
    if (above.isValid())
        centerForm(window, above.toInt());
}

void AppContext::registerOpener(WindowName name, std::function<void()> open)
{
    m_openers.insert(name.text(), std::move(open));
}

void AppContext::registerAction(WindowName name, std::function<void()> run)
{
    m_openers.insert(name.text(), std::move(run));
    m_actions.insert(name.text());
}

QStringList AppContext::windowNames() const
{
    QStringList names;
    for (auto it = m_openers.constBegin(); it != m_openers.constEnd(); ++it) {
        if (!m_actions.contains(it.key()))
            names.append(it.key());
    }
    names.sort();
    return names;
}

bool AppContext::open(WindowName name)
{
    const auto it = m_openers.constFind(name.text());
    if (it == m_openers.constEnd()) {
        qWarning("No window is registered as \"%s\"", name.c_str());
        return false;
    }
    (*it)();
    return true;
}

void AppContext::setCookbookMenuEnabled(bool enabled)
{
    m_cookbookMenuEnabled = enabled;
    Q_EMIT cookbookMenuEnabledChanged(enabled);
}

void AppContext::holdCookbookMenu(const QObject* hold)
{
    m_holds.insert(hold);
    setCookbookMenuEnabled(false);
}

void AppContext::releaseCookbookMenu(const QObject* hold)
{
    if (m_holds.remove(hold) && m_holds.isEmpty())
        setCookbookMenuEnabled(true);
}

void AppContext::openAddress(QWidget* parent, const std::string& url, const QString& title)
{
    const QString address = QString::fromStdString(url).trimmed();
    if (address.isEmpty()) {
        m_desktop.message(parent, QStringLiteral("No address is set up for this link in settings.ini."), title,
                          Desktop::Icon::Exclamation);
        return;
    }
    if (m_desktop.openUrl(QUrl(address)))
        return;
    m_desktop.message(parent,
                      QStringLiteral("No web browser is set up on this computer. Open this address in a browser "
                                     "yourself (select it to copy it):\n\n")
                          + address,
                      title, Desktop::Icon::Information);
}

void AppContext::openHelp(const QString& page)
{
    const QString file = path(QStringLiteral("help/") + page);
    if (m_desktop.openUrl(QUrl::fromLocalFile(file)))
        return;
    // No browser on this desktop: the program shows the page itself, or
    // says which page it lacks.
    if (!QFileInfo::exists(file)) {
        m_desktop.message(nullptr, QStringLiteral("The help page %1 is missing.").arg(QDir::toNativeSeparators(file)),
                          QStringLiteral("Help"), Desktop::Icon::Exclamation);
        return;
    }
    show<HelpWindow>()->showPage(file);
}

QString ProgramFile(const std::filesystem::path& folder, const std::filesystem::path& shipped, const QString& name)
{
    const QString own = QDir(QString::fromStdString(folder.string())).filePath(name);
    if (shipped.empty() || QFileInfo::exists(own))
        return own;
    const QString installed = QDir(QString::fromStdString(shipped.string())).filePath(name);
    return QFileInfo::exists(installed) ? installed : own;
}

QString AppContext::path(const QString& name) const
{
    return ProgramFile(m_state.folder, m_state.shipped, name);
}

void AppContext::centerForm(QWidget* window, int above)
{
    QMdiSubWindow* frame = FrameOf(window);
    QWidget* top = frame != nullptr ? static_cast<QWidget*>(frame) : window;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize s = screen != nullptr ? screen->size() : QSize(1024, 768);
    const QSize w = top->frameGeometry().size();
    TwipPoint p = CenterForm(Tw(s.width()), Tw(s.height()), Tw(w.width()), Tw(w.height()));
    p.top += 400 - above;
    // A window never starts beyond the frame's top or left edge, where its
    // title bar could not be reached.
    top->move(std::max(0, Px(p.left)), std::max(0, Px(p.top)));
}

QMdiSubWindow* FrameOf(QWidget* window)
{
    return window != nullptr ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

}  // namespace pottiva
