#pragma once

#include <cstddef>
#include <string>

class QWidget;

namespace pottiva {

class AppContext;

// Asks whether to delete the recipe `name` (as the cookbook holds it; the
// `occurrence`-th record of that name) from the cookbook `bookFile` and
// deletes it. Windows that show the book learn of it through
// AppContext::recipeDeleted. True when the recipe is gone.
bool ConfirmAndDeleteRecipe(AppContext& context, QWidget* parent, const std::string& bookFile, const std::string& name,
                            std::size_t occurrence = 0);

}  // namespace pottiva
