#pragma once

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

#include "app/appstate.h"
#include "app/desktop.h"
#include "app/windownames.h"

class QMenu;

namespace pottiva {

// `name` in `folder`; when the folder has no such file and the installed
// copy `shipped` has, that one: a picture or help page that a later version
// added, or that the user deleted, still shows.
QString ProgramFile(const std::filesystem::path& folder, const std::filesystem::path& shipped, const QString& name);

// What every window needs of the program: the shared values, the desktop,
// the frame's child-window area and the few controls of the frame that other
// windows drive. Owned by the main frame; tests make their own.
class AppContext final : public QObject {
    Q_OBJECT

public:
    AppContext(AppState state, Desktop& desktop, QMdiArea* area, QObject* parent = nullptr);

    AppState& state() { return m_state; }
    const std::filesystem::path& folder() const { return m_state.folder; }
    Desktop& desktop() { return m_desktop; }
    QMdiArea* area() { return m_area; }

    // A child window exists at most once: the registry keeps it by its
    // class name. `show` constructs a new window as W(context, args...),
    // adds it to the frame and shows it, or brings the open one to the front;
    // it returns the window. A window whose "centerAbove" property is set is
    // placed with CenterForm that many twips above the middle (400 usually).
    template <class W, class... Args>
    W* show(Args&&... args)
    {
        const QString key = WindowKey(W::staticMetaObject);
        if (auto* open = qobject_cast<W*>(window(key))) {
            raise(open);
            return open;
        }
        auto* w = new W(*this, std::forward<Args>(args)...);
        adopt(key, w);
        return w;
    }
    // The open window of that class name, if any.
    QWidget* window(const QString& className) const;
    template <class W>
    W* find() const
    {
        return qobject_cast<W*>(window(WindowKey(W::staticMetaObject)));
    }
    // The name a window class is known by: its class name without the
    // namespace, as the windows are named ("recept", "Visa").
    static QString WindowKey(const QMetaObject& meta);
    // Closes the window of that class name if it is open. A closed window
    // is forgotten at once, so it can be opened anew in the same event.
    void close(const QString& className);
    void close(WindowName name) { close(name.text()); }
    void raise(QWidget* window);

    // Windows open each other through these names, so a window need not
    // know the windows it opens. Opening a name that nothing registered
    // answers false and warns ("No window is registered as ..."), which the
    // tests turn into a failure.
    void registerOpener(WindowName name, std::function<void()> open);
    // A name that starts something rather than a window of its own (an
    // import that asks for its file first, a download in an open window).
    void registerAction(WindowName name, std::function<void()> run);
    bool open(WindowName name);
    // The names registered by registerOpener, sorted: every window a user
    // can open by a name.
    QStringList windowNames() const;
    bool canOpen(WindowName name) const { return m_openers.contains(name.text()); }

    // The frame's "&Cookbook" menu, which windows that show or change
    // recipes keep off while they are loaded (see CookbookMenuHold).
    void setCookbookMenuEnabled(bool enabled);
    bool cookbookMenuEnabled() const { return m_cookbookMenuEnabled; }
    // The menu is off while any hold is on; the last release gives it back.
    void holdCookbookMenu(const QObject* hold);
    void releaseCookbookMenu(const QObject* hold);

    // The frame's hidden "&Filter" menu, used as a pop-up by the drinks window.
    void setFilterMenu(QMenu* menu) { m_filterMenu = menu; }
    QMenu* filterMenu() const { return m_filterMenu; }

    // Opens a page below the program folder's "help" folder.
    void openHelp(const QString& page);
    // Opens a web address in the desktop's browser; without one, a message
    // shows the address for the user to copy (message texts can be selected).
    void openAddress(QWidget* parent, const std::string& url, const QString& title);
    // The full path of a file in the program folder, or of the installed
    // copy's file when the program folder lacks it.
    QString path(const QString& name) const;

    // Places a child window as the program places its windows: in the middle
    // of the screen horizontally and `above` twips higher than the middle.
    void centerForm(QWidget* window, int above = 400);

Q_SIGNALS:
    void cookbookMenuEnabledChanged(bool enabled);
    // Asks the frame to start its one-shot import timer.
    void importRequested();
    // A recipe has been deleted from a cookbook (the `occurrence`-th record
    // of its name); windows that show that cookbook update themselves.
    // Names and files as the files hold them.
    void recipeDeleted(const std::string& bookFile, const std::string& name, std::size_t occurrence);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(const QString& key, QWidget* window);

    AppState m_state;
    Desktop& m_desktop;
    QPointer<QMdiArea> m_area;
    QHash<QString, QPointer<QWidget>> m_windows;
    QHash<QString, std::function<void()>> m_openers;
    QSet<QString> m_actions;
    QPointer<QMenu> m_filterMenu;
    QSet<const QObject*> m_holds;
    // The child windows' frames, the last activated last: a window that
    // closes hands the focus back to the one that was active before it.
    QList<QPointer<QMdiSubWindow>> m_activated;
    quint64 m_adopted = 0;
    bool m_cookbookMenuEnabled = true;
};

// The sub-window frame around a child window, if it has one yet.
QMdiSubWindow* FrameOf(QWidget* window);

}  // namespace pottiva
