#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "planning/textprinter.h"

namespace pottiva {

// A method line longer than this is printed in pieces; a piece of this
// many characters fits the printed page's width.
inline constexpr std::size_t kWrapLimit = 107;

// The pieces a method line (Windows-1252, one byte a character) is printed
// as: while more than 107 characters are left, a piece runs up to and
// including the last space within its first 108 characters (a space right
// after the 107th takes no room on paper), so no word is split and no piece
// is wider than the page, which would make the printer break it again and
// leave a stub line. A word longer than 107 characters is cut after its
// 107th. The rest is the last piece, also when it is empty.
std::vector<std::string_view> WrapMethodLine(std::string_view line);

// The print window's two forms of a recipe (Windows-1252 record). Both end
// the document.
void PrintRecipe(TextPrinter& printer, const Recipe& recipe);
void PrintGroceryList(TextPrinter& printer, const Recipe& recipe);

// A shopping list of several recipes: its title, then its lines as the
// list shows them (Windows-1252). Ends the document.
void PrintShoppingList(TextPrinter& printer, const std::vector<std::string>& lines);

// The weekly menu's report: what the seven dish labels show (Windows-1252),
// Monday first, and the home page URL (UTF-8) for the footer. Ends the
// document.
void PrintMenuReport(TextPrinter& printer, const std::array<std::string, 7>& dishes, std::string_view homePageUrl);

}  // namespace pottiva
