#include "app/appcontext.h"
#include "app/windows.h"
#include "exchange/importcookbook.h"
#include "exchange/mealmasterimport.h"
#include "exchange/savehtml.h"
#include "exchange/webimport.h"

namespace pottiva {

void RegisterExchangeWindows(AppContext& context)
{
    context.registerOpener(window::ImportCookbook, [&context] {
        QWidget* parent = context.area() != nullptr ? context.area()->window() : nullptr;
        ImportCookbook(context, parent);
    });
    // The frame's import timer opens this once the destination chooser has
    // set the destination book and closed.
    context.registerOpener(window::MealMasterImport, [&context] { StartMealMasterImport(context); });
    context.registerOpener(window::HtmlExport, [&context] { SaveShownRecipeAsHtml(context); });
    context.registerOpener(window::WebImport, [&context] { StartWebImport(context); });
}

}  // namespace pottiva
