#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"
#include "data/webaddress.h"

namespace pottiva {

// Recipes from web pages: the schema.org Recipe that nearly every recipe
// site puts in its pages, as JSON-LD (alone, in a list, in an "@graph", in
// any of several script blocks) or, when a page has none, as Microdata;
// and the recipe the page shows a person (h-recipe, a blog's recipe card,
// the lists under its headings) when it has no such data, or for the
// fields those data lack or say plainly less of. Nothing of a page is ever
// run: its scripts are data to read or nothing.

// A web page larger than this is no recipe page; neither a fetch nor a file
// is read past it.
inline constexpr std::size_t kWebPageMaxBytes = std::size_t(10) << 20;
// How long reading one page may take before it is refused.
inline constexpr std::chrono::milliseconds kWebReadTime{5000};

inline constexpr std::string_view kWebImportTitle = "Import from web page";
inline constexpr std::string_view kWebPageDialogFilter = "Web pages|*.htm;*.html;*.json;*.jsonld|All files (*.*)|*.*";

struct WebRecipe {
    Recipe recipe;  // Windows-1252, ready for a cookbook
    std::size_t replaced = 0;  // characters without a close letter, written as "?"
    std::size_t closest = 0;  // letters the code page lacks, written as their closest letter
    // UTF-8: what was read from the page a person sees rather than its
    // schema.org data ("read from the page's recipe card", "method read
    // from the page"); empty when nothing was.
    std::string note;
};

// The recipe of a page, from its bytes as they came (HTML or a JSON-LD
// file). `address` (UTF-8) becomes the method's last line; when it is empty
// the page's canonical link does. The dish type is the first of the page's
// categories that names one of `dishTypes` (Windows-1252, any case), else
// "Imported". The site's name is taken off the recipe's name ("Pancakes |
// Site"). Refused, with the reason, when the page holds no recipe, when
// the recipe has no name or neither ingredients nor a method, or when
// reading it takes longer than `time`.
//
// Takes any bytes whatever and touches nothing but memory: the entry point
// for fuzzing the reader.
Result<WebRecipe> ReadWebRecipe(std::string_view page, std::string_view address = {},
                                const std::vector<std::string>& dishTypes = {},
                                std::chrono::milliseconds time = kWebReadTime);

// A saved page: FileError when it cannot be read or is larger than
// kWebPageMaxBytes.
Result<std::string> ReadWebPageFile(const fs::path& file);

struct WebImportReport {
    std::string name;  // Windows-1252, as written
    std::size_t replaced = 0;
    std::size_t closest = 0;
    std::size_t skipped = 0;  // 1 when the cookbook held the recipe already: nothing was written
    std::string message;  // UTF-8: what the user is told
};

// The program folder's dish types for ReadWebRecipe; none when they cannot
// be read, which only makes every recipe "Imported".
std::vector<std::string> WebImportDishTypes(const fs::path& folder);

// Appends a recipe read from a page to `bookFile` and says so; a recipe
// that the cookbook holds already (see KnownRecords) is skipped and said so.
Result<WebImportReport> AppendWebRecipe(const fs::path& folder, std::string_view bookFile, const WebRecipe& read);

// The two in one: reads the recipe of a page with the program folder's dish
// types and appends it. Nothing is written unless the whole recipe is.
Result<WebImportReport> ImportWebRecipe(const fs::path& folder, std::string_view bookFile, std::string_view page,
                                        std::string_view address = {});

}  // namespace pottiva
