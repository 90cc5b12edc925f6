#include "app/appcontext.h"
#include "app/windows.h"
#include "exchange/importcookbook.h"
#include "exchange/mealmasterimport.h"
#include "exchange/mealmastersave.h"
#include "exchange/otherimport.h"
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
    context.registerAction(window::OtherProgramImport, [&context] { StartOtherProgramImport(context); });
    // Opened by the frame's import timer, as the Meal-Master import is, when
    // the chooser was asked for another program's file.
    context.registerAction(window::OtherProgramImportRun, [&context] { RunOtherProgramImport(context); });
    context.registerAction(window::MealMasterExport, [&context] { ExportRecipesAsMealMaster(context); });
    context.registerAction(window::MealMasterExportBook, [&context] { ExportCookbookAsMealMaster(context); });
}

}  // namespace pottiva
