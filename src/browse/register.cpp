#include "app/appcontext.h"
#include "app/windows.h"
#include "browse/recept.h"
#include "browse/visa.h"

namespace pottiva {

void RegisterBrowseWindows(AppContext& context)
{
    context.registerOpener(QStringLiteral("recept"), [&context] { context.show<recept>(); });
    // Whoever opens the view sets the recipe to show first and the caption
    // afterwards; an open view shows the new recipe.
    context.registerOpener(QStringLiteral("Visa"), [&context] { Visa::open(context); });
}

}  // namespace pottiva
