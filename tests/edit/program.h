#pragma once

#include "stubwindows.h"
#include "support/windowtest.h"

// A program folder, a scripted desktop and an active frame area with the
// editing windows registered, as the main frame would set them up.
struct Program : pottiva::test::WindowFixture {
    // With `realWindows` every subsystem registers its windows, as in the
    // program; otherwise the recipe list and view are stand-ins.
    explicit Program(bool realWindows = false)
    {
        if (realWindows) {
            pottiva::RegisterWindows(*ctx);
            return;
        }
        pottiva::RegisterEditWindows(*ctx);
        ctx->registerOpener(pottiva::window::recept, [this] { ctx->show<stub::recept>(); });
        ctx->registerOpener(pottiva::window::Visa, [this] { ctx->show<stub::Visa>(); });
    }
};
