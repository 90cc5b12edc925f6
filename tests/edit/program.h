#pragma once

#include <QMdiArea>
#include <QtTest>

#include "app/appcontext.h"
#include "app/windows.h"
#include "stubwindows.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"

// A program folder, a scripted desktop and an active frame area with the
// editing windows registered, as the main frame would set them up.
struct Program {
    pottiva::test::ProgramFolder pf;
    pottiva::test::ScriptedDesktop d;
    QMdiArea area;
    pottiva::AppContext ctx;

    // With `realWindows` every subsystem registers its windows, as in the
    // program; otherwise the recipe list and view are stand-ins.
    explicit Program(bool realWindows = false) : ctx(State(pf), d, &area)
    {
        area.resize(1200, 900);
        area.show();
        area.activateWindow();
        (void)QTest::qWaitForWindowActive(&area);
        if (realWindows) {
            pottiva::RegisterWindows(ctx);
            return;
        }
        pottiva::RegisterEditWindows(ctx);
        ctx.registerOpener(QStringLiteral("recept"), [this] { ctx.show<stub::recept>(); });
        ctx.registerOpener(QStringLiteral("Visa"), [this] { ctx.show<stub::Visa>(); });
    }

    static pottiva::AppState State(const pottiva::test::ProgramFolder& pf)
    {
        pottiva::AppState s;
        s.folder = pf.path();
        s.currentFile = "BOOK.TXT";
        return s;
    }

    template <class T>
    T* child(const QWidget* window, const QString& name) const
    {
        return window != nullptr ? window->findChild<T*>(name) : nullptr;
    }
};
