#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pottiva {

// The order of the windows' sorted lists (alphabetical without regard to
// case, in the user's locale), for the command line, which has no Qt to ask.
// Under the C locale the lists compare characters by their code after case
// folding; under any other the common Latin order applies: blanks, then
// signs, then digits, then letters, an accented letter beside its plain one
// and told apart from it only when all else is equal. A language's own order
// (a Swedish å ä ö after z) is beyond this, so there the two may differ.
enum class ListLocale { C, Latin };

// What the windows would use in this process's environment (LC_ALL,
// LC_NUMERIC, LANG, as Qt reads them).
ListLocale ListLocaleOfEnvironment();

// Negative, zero or positive as a sorts before, alike or after b
// (Windows-1252 bytes).
int CompareForList(std::string_view a, std::string_view b, ListLocale locale);

// Sorts names as a sorted list holds them; names that sort alike keep their
// order, so duplicates stay.
void SortForList(std::vector<std::string>& names, ListLocale locale);

}  // namespace pottiva
