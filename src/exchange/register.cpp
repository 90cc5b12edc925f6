#include "app/appcontext.h"
#include "app/windows.h"
#include "exchange/importcookbook.h"
#include "exchange/mealmasterimport.h"
#include "exchange/webimport.h"

namespace pottiva {

void RegisterExchangeWindows(AppContext& context)
{
    context.registerAction(window::ImportCookbook, [&context] {
        QWidget* parent = context.area() != nullptr ? context.area()->window() : nullptr;
        ImportCookbook(context, parent);
    });
    // The frame's import timer opens this once the destination chooser has
    // set the destination book and closed.
    context.registerAction(window::MealMasterImport, [&context] { StartMealMasterImport(context); });
    context.registerAction(window::WebImport, [&context] { StartWebImport(context); });
}

}  // namespace pottiva
