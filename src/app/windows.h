#pragma once

namespace pottiva {

class AppContext;

// Every subsystem registers the windows that others open by name.
void RegisterWindows(AppContext& context);

void RegisterBrowseWindows(AppContext& context);
void RegisterBooksWindows(AppContext& context);
void RegisterEditWindows(AppContext& context);
void RegisterDrinksWindows(AppContext& context);
void RegisterNutritionWindows(AppContext& context);
void RegisterExchangeWindows(AppContext& context);
void RegisterFindWindows(AppContext& context);
void RegisterPlanningWindows(AppContext& context);
void RegisterSharingWindows(AppContext& context);

}  // namespace pottiva
