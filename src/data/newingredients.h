#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/codec.h"

namespace pottiva {

// The word that names the ingredient of a line of a new recipe: the text
// after the last space, in lower case; a line without a space is one word.
std::string IngredientWord(std::string_view line);

// The words of a new recipe's ingredient lines that the vocabulary lacks,
// offered to the user as possible new ingredients, in the order of the lines.
// Words are compared with the entries without regard to case. Empty lines are
// passed over; an empty word (a line that ends with a space) and a word that
// ends with ")" are never offered; a word met on two lines is offered twice.
std::vector<std::string> NewIngredientWords(const std::vector<std::string>& ingredientLines,
                                            const std::vector<std::string>& vocabulary);

}  // namespace pottiva
