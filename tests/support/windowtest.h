#pragma once

// What every window test needs: a program folder, a scripted desktop, a
// shown and active frame area and a context on them, as the main frame sets
// them up; and finding and clicking a window's controls by name.

#include <QAbstractButton>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>
#include <type_traits>

#include "app/appcontext.h"
#include "app/windows.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"

namespace pottiva::test {

namespace detail {

// Where the stand-ins for missing controls live: never shown, never freed.
inline QWidget* StandInHolder()
{
    static QWidget* holder = new QWidget;
    return holder;
}

template <class T>
T* StandIn()
{
    if constexpr (std::is_same_v<T, QAbstractButton>)
        return new QPushButton(StandInHolder());
    else if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, QWidget*>)
        return new T(StandInHolder());
    else
        return nullptr;
}

}  // namespace detail

// A control of a window by its name. A missing control fails the test that
// asked for it, and the test goes on with a stand-in that belongs to no
// window, so the other tests of the run still run and report.
template <class T = QWidget>
T* Child(const QWidget* window, const char* name)
{
    T* c = window != nullptr ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (c == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(QString::fromLatin1(name))), __FILE__, __LINE__);
        c = detail::StandIn<T>();
    }
    return c;
}

// A click as the user makes it: press and release on the button.
inline void Click(const QWidget* window, const char* name)
{
    QTest::mouseClick(Child<QAbstractButton>(window, name), Qt::LeftButton);
}

// Typing as the user types, letters beyond ASCII too (QTest::keyClicks
// takes ASCII only): each character is a key press and release carrying it.
inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
        }
    }
}

// Opening a window that nothing registered is a mistake in a test: call this
// in each test's init() so the warning fails the test.
inline void FailOnUnknownWindows()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^No window is registered as")));
}

struct WindowFixture {
    ProgramFolder pf;
    ScriptedDesktop d;
    QMdiArea area;
    std::unique_ptr<AppContext> ctx;
    // Windows of other subsystems that a test stands in for: opening one
    // records its name.
    QStringList opened;

    // `withAssets`: the shipped files in the folder. The context starts on
    // the cookbook `currentFile`.
    explicit WindowFixture(bool withAssets = true, const std::string& currentFile = "BOOK.TXT",
                           const std::function<void(AppState&)>& adjust = {})
        : pf(withAssets)
    {
        AppState s;
        s.folder = pf.path();
        s.currentFile = currentFile;
        if (adjust)
            adjust(s);
        ctx = std::make_unique<AppContext>(s, d, &area);
        // Shown and active, so keys reach the child windows as a user's do.
        area.resize(1280, 900);
        area.show();
        area.activateWindow();
        if (!QTest::qWaitForWindowActive(&area))
            qWarning("the test window did not become active");
    }
    ~WindowFixture() { area.closeAllSubWindows(); }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    void standIn(WindowName name)
    {
        ctx->registerOpener(name, [this, name] { opened << name.text(); });
    }
};

}  // namespace pottiva::test
