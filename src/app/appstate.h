#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "data/settings.h"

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
    std::string recipeToShow;
    std::string recipeToShowBook;  // the cookbook of that recipe for one opening; empty: the open one
    // Which record of that name, from the top of the cookbook, for one
    // opening: names need not be unique.
    std::size_t recipeToShowOccurrence = 0;
    std::string recipeToEdit;
    std::string recipeToEditBook;  // the cookbook of that recipe; empty: the open one
    std::size_t recipeToEditOccurrence = 0;  // as for the recipe to show
    std::string recipeToSend;
    std::string recipeToPrint;  // the recipe the print window prints
    std::string recipeToPrintBook;  // and its cookbook
    std::string destinationBook;
    bool checkNewIngredients = true;
    InsertTarget insertTarget = InsertTarget::None;
    Settings settings;
};

}  // namespace pottiva
