#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pottiva {

// The text rules of the web page import, on the UTF-8 text of a page. Each
// takes any bytes: malformed UTF-8 counts as one U+FFFD per bad byte.

// The UTF-8 text of a page's bytes: a byte-order mark is dropped, UTF-16
// with a byte-order mark is decoded, and bytes that are not UTF-8 are read
// as Windows-1252, as older pages in Latin-1 are.
std::string WebPageText(std::string_view bytes);

// One line of text: every kind of white space (line breaks, no-break and
// the other Unicode spaces) becomes one space, runs of it one, none at the
// ends; invisible characters (controls, soft hyphens, zero-width and
// direction marks, variation selectors) are dropped.
std::string CollapseWhiteSpace(std::string_view utf8);

// The lines of a plain text: split at every line break, each collapsed as
// above, empty ones dropped.
std::vector<std::string> CollapsedLines(std::string_view utf8);

// Windows-1252 bytes for text from a page. Typographic quotes, dashes and
// the ellipsis become their plain forms and vulgar fractions their digits
// ("1½" -> "1 1/2"), so that amounts read as numbers; letters the code page
// lacks become their closest plain letter (ł -> l, ș -> s), and decomposed
// accents are joined to their letter. Anything else (Greek, Cyrillic, CJK,
// symbols, emoji) becomes "?" and is counted in `replaced`; a letter written
// as its closest plain letter, or left without an accent that no letter of
// the code page carries, is counted in `closest`.
std::string ToCookbookText(std::string_view utf8, std::size_t& replaced, std::size_t& closest);
std::string ToCookbookText(std::string_view utf8, std::size_t& replaced);

// Whole minutes of a duration: ISO 8601 ("PT1H30M", "P0DT0H45M", "PT0.5H",
// "P1D") or written out ("1 hour 30 minutes", "45 min", a bare number of
// minutes). Nothing for text that is neither, or for months and years.
std::optional<long> DurationMinutes(std::string_view text);

// The first number of a yield: "4 servings" -> "4", "Serves 4-6" -> "4",
// "2.5 cups" -> "2.5"; empty when the text holds no digit.
std::string YieldNumber(std::string_view text);

// The servings a yield states: its number when it is a bare number or a
// count of servings or people ("4", "Serves 4-6", "Makes 6 portions");
// empty when it measures or counts something else ("750 grams", "1 loaf",
// "24 cookies"), or holds no number.
std::string YieldServings(std::string_view text);

}  // namespace pottiva
