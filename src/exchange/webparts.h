#pragma once

// The parts of the web reader that webrecipe.cpp puts together: a page's
// JSON-LD mended and walked (webjson.cpp), its Microdata gathered
// (webmicrodata.cpp) and the recipe the page shows a person
// (webvisible.cpp). For the reader alone.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "exchange/webhtml.h"

namespace pottiva::webread {

using json = nlohmann::json;
using webhtml::ReadLimit;

// Values nested deeper than this are dropped as the JSON is read; no recipe
// needs a tenth of it, and every walk below stays shallow.
inline constexpr int kMaxJsonDepth = 64;

std::string Lower(std::string_view s);
// "Recipe", "schema:Recipe", "https://schema.org/Recipe": the last part.
std::string_view LastSegment(std::string_view s);

// ---- JSON -----------------------------------------------------------------

// A block of JSON-LD, mended where a page broke it; none when even the
// mended text is no JSON.
std::optional<json> ParseJson(std::string_view text);
const json* Field(const json& o, const char* key);
bool HasType(const json& o, std::string_view type);
// Every Recipe in a value, in the order the page writes them, wherever it
// puts them: alone, in a list, in "@graph", under "mainEntity", in lists
// of lists.
void FindRecipes(const json& v, int depth, std::vector<const json*>& out);
// The texts a value stands for: a text, a number, the texts of a list, or
// of an object its "@value", "text" or "name".
void Strings(const json& v, int depth, std::vector<std::string>& out);
std::vector<std::string> Strings(const json* v);

// ---- Microdata ------------------------------------------------------------

struct MicroItem;

struct MicroValue {
    std::string name;
    const GumboNode* node;
    const MicroItem* item;  // for a value that is an item of its own
};

struct MicroItem {
    std::vector<std::string> types;
    std::vector<MicroValue> values;
};

struct PageParts {
    std::vector<std::string> scripts;  // the JSON-LD blocks
    std::string canonical;
    std::deque<MicroItem> items;  // every Microdata item, in page order
};

// One walk over the page, without recursion however deep it is nested: the
// JSON-LD blocks, the canonical link and the Microdata items with their
// properties (an element's properties belong to the nearest item around it).
void Gather(const GumboNode* root, PageParts& parts, ReadLimit& limit);
bool IsRecipeItem(const MicroItem& item);
// An item as JSON-LD would give it; `written` counts the items written so
// far for the page.
json ItemJson(const MicroItem& item, int depth, std::size_t& written, ReadLimit& limit);

// ---- The recipe as a page shows it ----------------------------------------

// A recipe's fields in the page's own text (UTF-8, one line each), before
// they become a record: what the schema.org data say, or what the page
// shows.
struct RecipeParts {
    std::string name;
    std::vector<std::string> yields;
    std::optional<long> minutes;  // the whole time
    std::vector<std::string> ingredients;
    std::vector<std::string> method;
    std::vector<std::string> categories;
};

// Where the visible page's reader found a field.
enum class Shown { Nowhere, Microformat, Card, Page };

struct VisibleRecipe {
    RecipeParts parts;
    Shown name = Shown::Nowhere;
    Shown ingredients = Shown::Nowhere;
    Shown method = Shown::Nowhere;
    Shown yield = Shown::Nowhere;
    Shown time = Shown::Nowhere;
    // The site's own name (og:site_name), for taking it off a recipe's name.
    std::string siteName;
    std::string address;  // og:url, when the page gives one
};

// The recipe a person sees on the page, whether or not it carries
// schema.org data: the h-recipe microformat, else the markup of the
// recipe cards that blog plugins write, else the list or paragraphs under a
// heading that names the ingredients or the method; the name from the
// main heading or og:title. What none of these shows stays empty.
VisibleRecipe ReadVisible(const GumboNode* root, ReadLimit& limit);

// Whether any of the lines starts with an amount ("1 cup", "2 eggs").
bool AnyAmount(const std::vector<std::string>& lines);

// A recipe's name without the site's name or a word like "Recipe" that a
// page sets after it ("Pancakes - Recept", "Pancakes | Site") or before it
// ("Site | Pancakes"). `host` is the page's host ("www.site.example").
std::string WithoutSiteName(std::string name, std::string_view siteName, std::string_view host);

}  // namespace pottiva::webread
