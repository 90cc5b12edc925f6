#pragma once

// One shopping list for several recipes: the same ingredient added up, what
// is at home left out, in the order a cook walks the shop.

#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "kitchen/amount.h"
#include "kitchen/arithmetic.h"

namespace pottiva::kitchen {

// A recipe on the list, at its own scale (the factor that takes it to the
// servings it is cooked for).
struct ListedRecipe {
    Recipe recipe;
    double factor = 1;
};

struct ShoppingLine {
    std::string text;  // as the list shows it: "9 dl mjölk", "salt"
    std::string key;  // the ingredient it is for, compared as the fridge compares
    std::vector<std::string> from;  // the recipe lines it adds up, as written
};

struct ShoppingList {
    std::vector<ShoppingLine> lines;
    // The ingredients left out because they are at home, as the list would
    // have shown them.
    std::vector<std::string> leftOut;
};

// The ingredient a line is for, the way the fridge knows ingredients: the
// vocabulary's word where the line holds one (its last word, its
// ingredient's name or that name's last word), else the ingredient's name;
// in small letters, without a plural "s" or "es".
std::string IngredientKey(std::string_view line, const std::vector<std::string>& vocabulary);

// A word without its English plural ending: "eggs" gives "egg", "tomatoes"
// "tomato", "dishes" "dish"; "glass" and "mjölk" stay.
std::string Singular(std::string_view lowerWord);

// The lines of every recipe merged into one list. Lines of one ingredient
// whose units add up (volumes, masses, the same count) become one line with
// their sum, in the measure that reads best; those that cannot be added
// stand next to each other; a line without an amount appears once, and not
// at all beside the same ingredient with an amount. Group headings ("For
// the sauce:") and empty lines are left out, and so is every ingredient
// whose key is one of `atHome` (compared as keys). With `density`, a volume
// and a mass of a food whose weight per millilitre is known add up in
// grams. The list follows the order of `vocabulary` (the fridge's order),
// then the rest alphabetically.
ShoppingList MergeShopping(const std::vector<ListedRecipe>& recipes, const std::vector<std::string>& vocabulary,
                           const std::vector<std::string>& atHome = {}, const GramsPerMl& density = {});

// The list as text to print or save: one line each, then what was left out.
std::vector<std::string> ShoppingText(const ShoppingList& list);

}  // namespace pottiva::kitchen
