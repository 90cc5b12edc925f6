#pragma once

namespace pottiva {

class AppContext;

// The Meal-Master export from the windows: asks where to save (the
// dialog's filter chooses the DOS or the Windows code page), writes the
// file and says how many recipes went into it. A recipe its cookbook no
// longer holds, or a file that cannot be written, is reported and nothing
// is written; a cancelled dialog does nothing.

// The recipes the state's `recipesToExport` names (it takes them): one from
// the recipe view or the recipe list, or a search's or the fridge's results.
void ExportRecipesAsMealMaster(AppContext& context);
// Every recipe of the open cookbook.
void ExportCookbookAsMealMaster(AppContext& context);

}  // namespace pottiva
