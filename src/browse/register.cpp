#include "app/appcontext.h"
#include "app/windows.h"
#include "browse/frmshopping.h"
#include "browse/recept.h"
#include "browse/savehtml.h"
#include "browse/visa.h"
#include "browse/visabild.h"

namespace pottiva {

void RegisterBrowseWindows(AppContext& context)
{
    context.registerOpener(window::recept, [&context] { context.show<recept>(); });
    // Whoever opens the view sets the recipe to show first and the caption
    // afterwards; an open view shows the new recipe.
    context.registerOpener(window::Visa, [&context] { Visa::open(context); });
    // Whoever opens the shopping list hands over its recipes first.
    context.registerOpener(window::frmShopping, [&context] { frmShopping::open(context); });
    context.registerAction(window::HtmlExport, [&context] { SaveShownRecipeAsHtml(context); });
}

}  // namespace pottiva
