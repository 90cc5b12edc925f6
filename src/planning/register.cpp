#include "app/appcontext.h"
#include "app/windows.h"
#include "planning/frmmenu.h"
#include "planning/skrivut.h"

namespace pottiva {

void RegisterPlanningWindows(AppContext& context)
{
    context.registerOpener(window::frmMenu, [&context] { context.show<frmMenu>(); });
    // The recipe view hands over its recipe and cookbook first.
    context.registerOpener(window::SkrivUt, [&context] { SkrivUt::open(context); });
}

}  // namespace pottiva
