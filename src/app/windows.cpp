/*
 * Registers the named windows of every subsystem in one call, one register function per subsystem.
 */
#include "app/windows.h"

#include "app/appcontext.h"

namespace pottiva {

void RegisterWindows(AppContext& context)
{
    RegisterBrowseWindows(context);
    RegisterBooksWindows(context);
    RegisterEditWindows(context);
    RegisterDrinksWindows(context);
    RegisterNutritionWindows(context);
    RegisterExchangeWindows(context);
    RegisterFindWindows(context);
    RegisterPlanningWindows(context);
    RegisterSharingWindows(context);
}

}  // namespace pottiva
