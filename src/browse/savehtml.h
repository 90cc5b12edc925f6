#pragma once

namespace pottiva {

class AppContext;

// The recipe view's "HTML": asks where to save and writes the page of what
// the open view shows. Nothing happens without an open view or when the
// dialog is cancelled; a page that cannot be written is reported.
void SaveShownRecipeAsHtml(AppContext& context);

}  // namespace pottiva
