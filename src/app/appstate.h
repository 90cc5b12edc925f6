#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/recipebook.h"
#include "data/settings.h"
#include "kitchen/arithmetic.h"

namespace pottiva {

// Which text box receives the characters of the special-character buttons.
enum class InsertTarget { None, Name, Servings, Time, Ingredients, Method, DrinkName, DrinkIngredients, DrinkMethod };

// The values the windows hand to each other. Text is kept as the files hold
// it (Windows-1252 bytes); windows convert at their edge.
struct AppState {
    std::filesystem::path folder;  // the program folder
    // The installed copy of the shipped files (empty when there is none):
    // help pages and pictures that the program folder lacks are read there.
    std::filesystem::path shipped;
    std::string currentFile;  // the open cookbook, a plain file name
    // The record each window opens on, set by whichever window asks for it.
    // An empty book is the open cookbook as it is when the window opens.
    RecipeRef recipeToShow;
    RecipeRef recipeToEdit;
    RecipeRef recipeToSend;  // the upload window sends it
    RecipeRef recipeToPrint;  // the print window prints it
    // ... scaled or in other measures as the view showed it; none: as the
    // cookbook holds it. The print window takes it with the ref.
    std::optional<kitchen::RecipeRewrite> recipeToPrintAs;
    // The recipe whose nutrition is counted, at the servings the view shows
    // it for (its servings field as the view shows it; empty: the record's).
    RecipeRef recipeForNutrition;
    std::string servingsForNutrition;
    // The recipes the shopping list is made of, each at `shoppingServings`
    // (0: as written). With `shoppingAdds` they join an open list rather
    // than start a new one, so a list can be gathered a recipe at a time.
    std::vector<RecipeRef> shoppingRecipes;
    double shoppingServings = 0;
    bool shoppingAdds = false;
    // The recipes the Meal-Master export writes, in their order; it takes them.
    std::vector<RecipeRef> recipesToExport;
    std::string destinationBook;
    // The file "Import from another program..." chose: once the destination
    // chooser has set the destination, the import reads this file rather
    // than asking for a Meal-Master file.
    std::filesystem::path otherProgramFile;
    bool checkNewIngredients = true;
    // The words "New ingredients?" adds to its list when it is opened by its
    // name; it takes them, so they are offered once.
    std::vector<std::string> ingredientsToOffer;
    InsertTarget insertTarget = InsertTarget::None;
    Settings settings;

    // The ref with its cookbook named: the open one where it names none.
    RecipeRef resolved(const RecipeRef& ref) const
    {
        RecipeRef out = ref;
        if (out.book.empty())
            out.book = currentFile;
        return out;
    }
};

}  // namespace pottiva
