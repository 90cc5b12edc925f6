#include "exchange/webrecipe.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "data/asciichars.h"
#include "data/codec.h"
#include "data/knownrecords.h"
#include "data/sidefiles.h"
#include "edit/newingredients.h"
#include "exchange/mealmaster.h"
#include "exchange/webhtml.h"
#include "exchange/webtext.h"

namespace pottiva {

namespace {

using json = nlohmann::json;
using webhtml::ReadLimit;

// Values nested deeper than this are dropped as the JSON is read; no recipe
// needs a tenth of it, and every walk below stays shallow.
constexpr int kMaxJsonDepth = 64;
// Microdata items inside items, likewise.
constexpr int kMaxItemDepth = 32;
// An item is written out once for every property that names it, at every
// level: a small page whose elements each carry a few property names would
// make billions of copies. Past this many items written, nested items are
// left out, as too deep ones are.
constexpr std::size_t kMaxItemsWritten = 5000;
// A name longer than this is cut at a word.
constexpr std::size_t kMaxNameBytes = 250;
constexpr std::size_t kMaxAddressBytes = 2000;

const std::string kNoRecipe =
    "The page holds no recipe: it has no schema.org Recipe, neither as JSON-LD nor as Microdata.";

Error TooComplex()
{
    return Refused("The page could not be read: taking it apart took longer, or more memory, than any recipe page "
                   "needs.");
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::vector<std::string_view> Tokens(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
            ++i;
        const std::size_t start = i;
        while (i < s.size() && static_cast<unsigned char>(s[i]) > ' ')
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

// "Recipe", "schema:Recipe", "https://schema.org/Recipe": the last part.
std::string_view LastSegment(std::string_view s)
{
    const std::size_t cut = s.find_last_of("/#:");
    return cut == std::string_view::npos ? s : s.substr(cut + 1);
}

bool NamesType(std::string_view value, std::string_view type)
{
    return Lower(LastSegment(Trim(value, Blanks::Control))) == Lower(type);
}

// ---- JSON -----------------------------------------------------------------

// Values a page writes by hand often break JSON in the same few ways: line
// breaks and tabs inside strings, escapes JSON lacks ("\\'" from a PHP
// page), a comma before a closing bracket, two values one after the other,
// the block wrapped in an HTML comment or CDATA section.
std::string Mended(std::string_view text)
{
    text = Trim(text, Blanks::Control);
    for (std::string_view open : {"<!--", "//<![CDATA[", "<![CDATA["}) {
        if (text.starts_with(open)) {
            text.remove_prefix(open.size());
            break;
        }
    }
    text = Trim(text, Blanks::Control);
    for (std::string_view close : {"-->", "//]]>", "]]>"}) {
        if (text.ends_with(close)) {
            text.remove_suffix(close.size());
            break;
        }
    }
    std::string out;
    out.reserve(text.size() + 2);
    bool inString = false;
    long depth = 0;
    bool valueDone = false;
    bool several = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\' && i + 1 < text.size()) {
                if (std::string_view("\"\\/bfnrtu").find(text[i + 1]) != std::string_view::npos) {
                    out.push_back(c);
                    out.push_back(text[++i]);
                }
            } else if (c == '"') {
                inString = false;
                out.push_back(c);
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (static_cast<unsigned char>(c) < 0x20) {
                out.push_back(' ');
            } else {
                out.push_back(c);
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',') {
            std::size_t next = i + 1;
            while (next < text.size() && static_cast<unsigned char>(text[next]) <= ' ')
                ++next;
            if (next < text.size() && (text[next] == '}' || text[next] == ']'))
                continue;
        } else if (c == '{' || c == '[') {
            if (depth == 0 && valueDone) {
                out.push_back(',');
                several = true;
            }
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                valueDone = true;
        }
        out.push_back(c);
    }
    return several ? "[" + out + "]" : out;
}

std::optional<json> ParseOnce(std::string_view text)
{
    const json::parser_callback_t shallow = [](int depth, json::parse_event_t event, json&) {
        return !((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
                 && depth > kMaxJsonDepth);
    };
    json v = json::parse(text.begin(), text.end(), shallow, false, true);
    if (v.is_discarded())
        return std::nullopt;
    return v;
}

std::optional<json> ParseJson(std::string_view text)
{
    if (auto v = ParseOnce(text))
        return v;
    return ParseOnce(Mended(text));
}

const json* Field(const json& o, const char* key)
{
    if (!o.is_object())
        return nullptr;
    const auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

bool HasType(const json& o, std::string_view type)
{
    const json* t = Field(o, "@type");
    if (t == nullptr)
        return false;
    if (t->is_string())
        return NamesType(t->get_ref<const std::string&>(), type);
    if (t->is_array()) {
        for (const json& e : *t) {
            if (e.is_string() && NamesType(e.get_ref<const std::string&>(), type))
                return true;
        }
    }
    return false;
}

// Every Recipe in a value, in the order the page writes them, wherever it
// puts them: alone, in a list, in "@graph", under "mainEntity", in lists
// of lists.
void FindRecipes(const json& v, int depth, std::vector<const json*>& out)
{
    if (depth > kMaxJsonDepth)
        return;
    if (v.is_array()) {
        for (const json& e : v)
            FindRecipes(e, depth + 1, out);
    } else if (v.is_object()) {
        if (HasType(v, "Recipe")) {
            out.push_back(&v);
            return;
        }
        for (const auto& item : v.items())
            FindRecipes(item.value(), depth + 1, out);
    }
}

std::string NumberText(const json& v)
{
    if (v.is_number_unsigned())
        return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer())
        return std::to_string(v.get<std::int64_t>());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v.get<double>());
    return buf;
}

// The texts a value stands for: a text, a number, the texts of a list, or
// of an object its "@value", "text" or "name".
void Strings(const json& v, int depth, std::vector<std::string>& out)
{
    if (depth > kMaxJsonDepth)
        return;
    if (v.is_string()) {
        out.push_back(v.get<std::string>());
    } else if (v.is_number()) {
        out.push_back(NumberText(v));
    } else if (v.is_array()) {
        for (const json& e : v)
            Strings(e, depth + 1, out);
    } else if (v.is_object()) {
        for (const char* key : {"@value", "text", "name"}) {
            if (const json* f = Field(v, key)) {
                Strings(*f, depth + 1, out);
                return;
            }
        }
    }
}

std::vector<std::string> Strings(const json* v)
{
    std::vector<std::string> out;
    if (v != nullptr)
        Strings(*v, 0, out);
    return out;
}

// ---- The page -------------------------------------------------------------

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

bool IsJsonLd(const GumboNode* script)
{
    std::string_view type = webhtml::Attribute(script, "type");
    type = Trim(type.substr(0, type.find(';')), Blanks::Control);
    return Lower(type) == "application/ld+json";
}

std::string ScriptText(const GumboNode* script)
{
    std::string text;
    const GumboVector* children = webhtml::ChildrenOf(script);
    for (unsigned i = 0; children != nullptr && i < children->length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children->data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE || child->type == GUMBO_NODE_CDATA)
            text += child->v.text.text;
    }
    return text;
}

bool RelIs(const GumboNode* node, std::string_view rel)
{
    for (std::string_view token : Tokens(webhtml::Attribute(node, "rel"))) {
        if (Lower(token) == rel)
            return true;
    }
    return false;
}

// One walk over the page, without recursion however deep it is nested: the
// JSON-LD blocks, the canonical link and the Microdata items with their
// properties (an element's properties belong to the nearest item around it).
void Gather(const GumboNode* root, PageParts& parts, ReadLimit& limit)
{
    struct Step {
        const GumboNode* node;
        MicroItem* item;
        int depth;
    };
    std::vector<Step> stack{{root, nullptr, 0}};
    std::size_t steps = 0;
    while (!stack.empty()) {
        if (++steps % 4096 == 0 && limit.passed())
            return;
        const Step s = stack.back();
        stack.pop_back();
        const GumboNode* n = s.node;
        MicroItem* context = s.item;
        int depth = s.depth;
        if (webhtml::IsElement(n)) {
            const GumboTag tag = webhtml::TagOf(n);
            if (tag == GUMBO_TAG_SCRIPT) {
                if (IsJsonLd(n))
                    parts.scripts.push_back(ScriptText(n));
                continue;
            }
            if (tag == GUMBO_TAG_LINK && parts.canonical.empty() && RelIs(n, "canonical"))
                parts.canonical = Trim(webhtml::Attribute(n, "href"), Blanks::Control);
            // RDFa ("typeof", "property") says the same as Microdata in
            // other words; some sites write their recipes in it.
            MicroItem* own = nullptr;
            const bool scope = webhtml::HasAttribute(n, "itemscope") || webhtml::HasAttribute(n, "typeof");
            if (scope && depth < kMaxItemDepth) {
                own = &parts.items.emplace_back();
                for (const char* attribute : {"itemtype", "typeof"}) {
                    for (std::string_view t : Tokens(webhtml::Attribute(n, attribute)))
                        own->types.emplace_back(LastSegment(t));
                }
            }
            if (context != nullptr) {
                for (const char* attribute : {"itemprop", "property"}) {
                    for (std::string_view name : Tokens(webhtml::Attribute(n, attribute))) {
                        name = LastSegment(name);
                        if (!name.empty() && name.front() != '@')
                            context->values.push_back({std::string(name), n, own});
                    }
                }
            }
            if (scope) {
                context = own;  // too deep an item keeps its properties to itself
                ++depth;
            }
        }
        const GumboVector* children = webhtml::ChildrenOf(n);
        for (unsigned i = children != nullptr ? children->length : 0; i > 0; --i)
            stack.push_back({static_cast<const GumboNode*>(children->data[i - 1]), context, depth});
    }
}

bool IsRecipeItem(const MicroItem& item)
{
    for (const std::string& t : item.types) {
        if (Lower(t) == "recipe")
            return true;
    }
    return false;
}

// Decoded text becomes markup again for the one reading of values that
// follows, so a "<" or "&" in it is written as a reference.
std::string AsMarkup(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out.push_back(c);
    }
    return out;
}

// A Microdata property's value, by the element that holds it.
std::string PropertyText(const GumboNode* n, ReadLimit& limit)
{
    const char* attribute = nullptr;
    switch (webhtml::TagOf(n)) {
    case GUMBO_TAG_META: attribute = "content"; break;
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_VIDEO: attribute = "src"; break;
    // A link's address is its value by the rules, but a page that marks a
    // linked ingredient or step means the words.
    case GUMBO_TAG_LINK: attribute = "href"; break;
    case GUMBO_TAG_OBJECT: attribute = "data"; break;
    case GUMBO_TAG_DATA:
    case GUMBO_TAG_METER: attribute = "value"; break;
    case GUMBO_TAG_TIME:
        if (webhtml::HasAttribute(n, "datetime"))
            attribute = "datetime";
        break;
    default: break;
    }
    // A property also given as "content" says what it means in words a
    // program reads ("PT30M" beside "30 minutes").
    if (attribute == nullptr && webhtml::HasAttribute(n, "content"))
        attribute = "content";
    if (attribute != nullptr)
        return AsMarkup(webhtml::Attribute(n, attribute));
    std::string text;
    for (const std::string& line : webhtml::TextLines(n, false, limit)) {
        if (!text.empty())
            text.push_back('\n');
        text += line;
    }
    return AsMarkup(text);
}

// Whether `inner` lies within `outer` in the page.
bool Within(const MicroValue& inner, const MicroValue& outer)
{
    const GumboNode* up = inner.node->parent;
    for (int k = 0; up != nullptr && k < 64; ++k, up = up->parent) {
        if (up == outer.node)
            return true;
    }
    return false;
}

// A value given twice over, as a list marked "recipeInstructions" around
// steps marked so again: steps that are items of their own (HowToStep) are
// the values and the list is not; plain steps are text the list already
// holds.
bool GivenTwice(const MicroItem& item, const MicroValue& v)
{
    for (const MicroValue& other : item.values) {
        if (&other == &v || other.name != v.name)
            continue;
        if (other.item != nullptr && Within(other, v))
            return true;
        if (v.item == nullptr && Within(v, other))
            return true;
    }
    return false;
}

// `written` counts the items written so far for the page.
json ItemJson(const MicroItem& item, int depth, std::size_t& written, ReadLimit& limit)
{
    json o = json::object();
    o["@type"] = item.types;
    // Few properties hold many values; a page that gives one thousands is
    // not searched for values within values.
    const bool nested = item.values.size() <= 500;
    for (const MicroValue& v : item.values) {
        if (limit.passed())
            break;
        if (v.item != nullptr && (depth >= kMaxItemDepth || written >= kMaxItemsWritten))
            continue;
        if (nested && GivenTwice(item, v))
            continue;
        if (v.item != nullptr) {
            ++written;
            o[v.name].push_back(ItemJson(*v.item, depth + 1, written, limit));
        } else {
            o[v.name].push_back(PropertyText(v.node, limit));
        }
    }
    return o;
}

// ---- The recipe -----------------------------------------------------------

bool HasContent(const json* v)
{
    if (v == nullptr)
        return false;
    if (v->is_string())
        return !Trim(v->get_ref<const std::string&>(), Blanks::Control).empty();
    if (v->is_array() || v->is_object())
        return !v->empty();
    return true;
}

class Mapper {
public:
    // `rounds`: 2 for JSON-LD, whose values some pages encode twice; 1 for
    // Microdata, whose values the page's own markup encodes once.
    Mapper(ReadLimit& limit, int rounds) : m_limit(limit), m_rounds(rounds) { }

    // The lines of one text of the page.
    std::vector<std::string> lines(std::string_view text) { return webhtml::MarkupLines(text, m_limit, m_rounds); }

    // A text of the page on one line.
    std::string line(std::string_view text)
    {
        std::string joined;
        for (const std::string& l : lines(text)) {
            if (!joined.empty())
                joined.push_back(' ');
            joined += l;
        }
        return joined;
    }

    std::string firstLine(const json* v)
    {
        for (const std::string& s : Strings(v)) {
            std::string l = line(s);
            if (!l.empty())
                return l;
        }
        return {};
    }

    std::vector<std::string> allLines(const json* v)
    {
        std::vector<std::string> out;
        for (const std::string& s : Strings(v)) {
            for (std::string& l : lines(s))
                out.push_back(std::move(l));
        }
        return out;
    }

    std::optional<long> minutes(const json* v)
    {
        for (const std::string& s : Strings(v)) {
            if (auto m = DurationMinutes(line(s)))
                return m;
        }
        return std::nullopt;
    }

    // A text, a list of texts, HowToStep (its text, else its name),
    // HowToSection (its name, then its steps), lists within lists.
    void instructions(const json& v, int depth, std::vector<std::string>& out)
    {
        if (depth > kMaxJsonDepth || m_limit.passed())
            return;
        if (v.is_string() || v.is_number()) {
            std::vector<std::string> texts;
            Strings(v, depth, texts);
            for (const std::string& t : texts) {
                for (std::string& l : lines(t))
                    out.push_back(std::move(l));
            }
            return;
        }
        if (v.is_array()) {
            for (const json& e : v)
                instructions(e, depth + 1, out);
            return;
        }
        if (!v.is_object())
            return;
        const json* steps = Field(v, "itemListElement");
        if (HasType(v, "HowToSection") || (steps != nullptr && !HasType(v, "HowToStep"))) {
            if (std::string name = firstLine(Field(v, "name")); !name.empty())
                out.push_back(std::move(name));
            if (steps != nullptr)
                instructions(*steps, depth + 1, out);
            else if (const json* text = Field(v, "text"))
                instructions(*text, depth + 1, out);
            return;
        }
        for (const char* key : {"text", "itemListElement", "item", "name", "@value"}) {
            if (const json* f = Field(v, key); HasContent(f)) {
                instructions(*f, depth + 1, out);
                return;
            }
        }
    }

private:
    ReadLimit& m_limit;
    int m_rounds;
};

const json* Ingredients(const json& r)
{
    const json* v = Field(r, "recipeIngredient");
    return HasContent(v) ? v : Field(r, "ingredients");
}

// The recipe to take when a page holds several: the first that has
// ingredients or a method; a page's "related recipes" are mere names.
const json* WithContent(const std::vector<const json*>& found)
{
    for (const json* r : found) {
        if (HasContent(Ingredients(*r)) || HasContent(Field(*r, "recipeInstructions")))
            return r;
    }
    return nullptr;
}

// A line that reads like a tag would end its block; in round brackets it
// says the same and breaks nothing.
void Mend(std::string& line)
{
    if (tag::IsTag(line)) {
        line.front() = '(';
        line.back() = ')';
    }
}

// A web address as one line of plain ASCII: what a page or a user wrote
// outside ASCII is percent-encoded, as a browser sends it.
std::string AddressLine(std::string_view utf8)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : Trim(utf8, Blanks::Control)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F) {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

std::string DishType(const std::vector<std::string>& categories, const std::vector<std::string>& dishTypes)
{
    for (const std::string& category : categories) {
        std::size_t ignored = 0;
        if (std::string type = DishTypeNamed(ToCookbookText(category, ignored), dishTypes); !type.empty())
            return type;
    }
    return std::string(kImportedDishType);
}

// "1.", "2)", "Step 3": the number a page sets before a step, on a line
// of its own; it says nothing the order of the lines does not.
bool IsStepNumber(const std::string& line)
{
    std::string_view rest = Trim(line, Blanks::Control);
    if (Lower(rest.substr(0, 4)) == "step")
        rest = Trim(rest.substr(4), Blanks::Control);
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 3)
        return false;
    rest.remove_prefix(digits);
    return rest.empty() || (rest.size() == 1 && (rest[0] == '.' || rest[0] == ')' || rest[0] == ':'));
}

std::string CutName(std::string name)
{
    if (name.size() <= kMaxNameBytes)
        return name;
    const std::size_t space = name.rfind(' ', kMaxNameBytes);
    name.resize(space != std::string::npos && space > kMaxNameBytes / 2 ? space : kMaxNameBytes);
    return name;
}

Result<WebRecipe> MapRecipe(const json& r, int rounds, std::string_view address,
                            const std::vector<std::string>& dishTypes, ReadLimit& limit)
{
    Mapper m(limit, rounds);
    std::string name = m.firstLine(Field(r, "name"));
    if (name.empty())
        name = m.firstLine(Field(r, "headline"));
    if (name.empty())
        return Refused("The recipe in the page has no name.");

    // A yield that counts servings gives the servings; one that counts or
    // measures something else ("750 grams", "1 loaf") is no number of
    // servings and is kept in words at the head of the method.
    std::string servings;
    std::string yieldLine;
    const json* yield = Field(r, "recipeYield");
    for (const std::string& s : Strings(yield != nullptr ? yield : Field(r, "yield"))) {
        const std::string text = m.line(s);
        if (text.empty())
            continue;
        servings = YieldServings(text);
        if (!servings.empty())
            break;
        if (yieldLine.empty())
            yieldLine = "Yield: " + text;
        else if (yieldLine.find(text) == std::string::npos)
            yieldLine += ", " + text;
    }
    if (!servings.empty())
        yieldLine.clear();

    std::string time;
    auto total = m.minutes(Field(r, "totalTime"));
    if (!total || *total <= 0) {
        const auto prep = m.minutes(Field(r, "prepTime"));
        const auto cook = m.minutes(Field(r, "cookTime"));
        total = prep.value_or(0) + cook.value_or(0);
    }
    if (*total > 0)
        time = std::to_string(*total);

    std::vector<std::string> ingredients = m.allLines(Ingredients(r));
    std::vector<std::string> method;
    if (const json* steps = Field(r, "recipeInstructions"))
        m.instructions(*steps, 0, method);
    std::erase_if(method, IsStepNumber);
    if (limit.passed())
        return TooComplex();
    if (ingredients.empty() && method.empty())
        return Refused("The recipe \"" + name + "\" in the page lists neither ingredients nor a method.");

    if (!yieldLine.empty())
        method.insert(method.begin(), yieldLine);
    if (!address.empty() && address.size() <= kMaxAddressBytes)
        method.push_back(AddressLine(address));

    std::vector<std::string> categories;
    for (const std::string& s : Strings(Field(r, "recipeCategory")))
        categories.push_back(m.line(s));

    WebRecipe out;
    std::size_t& replaced = out.replaced;
    std::size_t& closest = out.closest;
    Recipe& recipe = out.recipe;
    recipe.name = CutName(ToCookbookText(name, replaced, closest));
    recipe.servings = servings;
    recipe.time = time;
    for (const std::string& l : ingredients)
        recipe.ingredients.push_back(ToCookbookText(l, replaced, closest));
    for (const std::string& l : method)
        recipe.method.push_back(ToCookbookText(l, replaced, closest));
    recipe.type = DishType(categories, dishTypes);
    // An empty block is one empty line, as the recipe windows write it.
    if (recipe.ingredients.empty())
        recipe.ingredients.emplace_back();
    if (recipe.method.empty())
        recipe.method.emplace_back();
    Mend(recipe.name);
    for (auto* block : {&recipe.ingredients, &recipe.method}) {
        for (std::string& l : *block)
            Mend(l);
    }
    if (auto ok = CheckRecipe(recipe); !ok)
        return ok.error();
    return out;
}

std::string WebCounted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Result<WebRecipe> ReadWebRecipe(std::string_view page, std::string_view address,
                                const std::vector<std::string>& dishTypes, std::chrono::milliseconds time)
{
    ReadLimit limit(time);
    const std::string text = WebPageText(page);
    std::vector<json> blocks;
    std::size_t broken = 0;
    std::vector<json> microdata;
    std::string canonical;
    const auto readBlock = [&](std::string_view block) {
        if (auto v = ParseJson(block))
            blocks.push_back(std::move(*v));
        else
            ++broken;
    };

    const std::string_view trimmed = Trim(text, Blanks::Control);
    std::unique_ptr<webhtml::Document> doc;
    PageParts parts;
    if (!trimmed.empty() && (trimmed.front() == '{' || trimmed.front() == '[')) {
        readBlock(trimmed);  // a JSON-LD file of its own
    } else {
        doc = webhtml::Document::parse(text, limit);
        if (!doc)
            return TooComplex();
        Gather(doc->root(), parts, limit);
        canonical = parts.canonical;
        for (const std::string& script : parts.scripts)
            readBlock(script);
    }
    std::vector<const json*> inBlocks;
    for (const json& b : blocks)
        FindRecipes(b, 0, inBlocks);
    // JSON-LD first; Microdata (and RDFa) when it has no recipe with content.
    const json* recipe = WithContent(inBlocks);
    int rounds = 2;
    if (recipe == nullptr && doc) {
        std::size_t written = 0;
        for (const MicroItem& item : parts.items) {
            if (IsRecipeItem(item))
                microdata.push_back(ItemJson(item, 0, written, limit));
        }
        std::vector<const json*> items;
        for (const json& item : microdata)
            items.push_back(&item);
        recipe = WithContent(items);
        if (recipe == nullptr && inBlocks.empty() && !items.empty())
            recipe = items.front();
        if (recipe != nullptr)
            rounds = 1;
    }
    if (recipe == nullptr && !inBlocks.empty())
        recipe = inBlocks.front();
    if (limit.passed())
        return TooComplex();
    if (recipe == nullptr) {
        if (broken == 0)
            return Refused(kNoRecipe);
        return Refused(kNoRecipe + " " + WebCounted(broken, "block", "blocks") + " of JSON-LD data in it "
                       + (broken == 1 ? "is" : "are") + " not valid JSON.");
    }
    std::string link = std::string(address);
    if (Trim(link, Blanks::Control).empty() && IsWebAddress(canonical))
        link = canonical;
    return MapRecipe(*recipe, rounds, link, dishTypes, limit);
}

bool IsWebAddress(std::string_view text)
{
    const std::string start = Lower(text.substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

Result<std::string> ReadWebPageFile(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec)
        return FileError("The file " + QuotedPath(file) + " cannot be read: " + ec.message() + ".");
    if (size > kWebPageMaxBytes)
        return FileError("The file " + QuotedPath(file)
                         + " is larger than 10 MB, more than any recipe page; it was not read.");
    auto bytes = ReadFileBytes(file);
    if (bytes && bytes->size() > kWebPageMaxBytes)
        return FileError("The file " + QuotedPath(file) + " grew past 10 MB while it was read.");
    return bytes;
}

std::vector<std::string> WebImportDishTypes(const fs::path& folder)
{
    auto read = ReadDishTypes(folder);
    return read ? std::move(*read) : std::vector<std::string>();
}

Result<WebImportReport> AppendWebRecipe(const fs::path& folder, std::string_view bookFile, const WebRecipe& read)
{
    auto known = KnownRecords::Of(folder, bookFile);
    if (!known)
        return known.error();
    WebImportReport report;
    report.name = read.recipe.name;
    if (known->contains(read.recipe)) {
        report.skipped = 1;
        report.message =
            "0 recipes imported. 1 recipe already in the cookbook was skipped: \"" + Cp1252ToUtf8(report.name) + "\".";
        return report;
    }
    if (auto done = AppendRecipe(folder, bookFile, read.recipe); !done)
        return done.error();
    report.replaced = read.replaced;
    report.closest = read.closest;
    report.message = "1 recipe imported: \"" + Cp1252ToUtf8(report.name) + "\".";
    if (report.closest > 0) {
        report.message += " " + WebCounted(report.closest, "letter", "letters") + " that a cookbook cannot hold "
                          + (report.closest == 1 ? "was" : "were") + " replaced by the closest letter.";
    }
    if (report.replaced > 0) {
        report.message += " " + WebCounted(report.replaced, "character", "characters") + " that a cookbook cannot hold "
                          + (report.replaced == 1 ? "was" : "were") + " replaced by \"?\".";
    }
    return report;
}

Result<WebImportReport> ImportWebRecipe(const fs::path& folder, std::string_view bookFile, std::string_view page,
                                        std::string_view address)
{
    auto read = ReadWebRecipe(page, address, WebImportDishTypes(folder));
    if (!read)
        return read.error();
    return AppendWebRecipe(folder, bookFile, *read);
}

}  // namespace pottiva
