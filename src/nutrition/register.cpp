/*
 * Registers openers for the three nutrition windows under their window ids. Each lambda captures
 * the context by reference, so the context must outlive the registrations.
 */
#include "app/appcontext.h"
#include "app/windows.h"
#include "nutrition/cal.h"
#include "nutrition/indx.h"
#include "nutrition/recipenutritionwindow.h"

namespace pottiva {

void RegisterNutritionWindows(AppContext& context)
{
    // The welcome screen shows the index maximised.
    context.registerOpener(window::Indx, [&context] { Indx::open(context); });
    // Shown directly through the context, with no recount or raise step of its own.
    context.registerOpener(window::cal, [&context] { context.show<cal>(); });
    context.registerOpener(window::RecipeNutrition, [&context] { RecipeNutrition::open(context); });
}

}  // namespace pottiva
