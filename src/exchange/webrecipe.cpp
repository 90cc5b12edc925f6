#include "exchange/webrecipe.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "data/asciichars.h"
#include "data/codec.h"
#include "data/knownrecords.h"
#include "data/sidefiles.h"
#include "exchange/mealmaster.h"
#include "exchange/webhtml.h"
#include "exchange/webparts.h"
#include "exchange/webtext.h"
#include "kitchen/newingredients.h"

namespace pottiva {

// The mapping of a recipe found in the page to a cookbook record.
namespace webread {
namespace {

// A name longer than this is cut at a word.
constexpr std::size_t kMaxNameBytes = 250;
constexpr std::size_t kMaxAddressBytes = 2000;
// A method in the data shorter than this may be a page's first words only.
constexpr std::size_t kShortMethodBytes = 300;

const std::string kNoRecipe =
    "The page holds no recipe: it has no schema.org Recipe, neither as JSON-LD nor as Microdata.";

Error TooComplex()
{
    return Refused("The page could not be read: taking it apart took longer, or more memory, than any recipe page "
                   "needs.");
}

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

// The fields of a schema.org Recipe, in the page's text.
RecipeParts SchemaParts(const json& r, int rounds, ReadLimit& limit)
{
    Mapper m(limit, rounds);
    RecipeParts parts;
    parts.name = m.firstLine(Field(r, "name"));
    if (parts.name.empty())
        parts.name = m.firstLine(Field(r, "headline"));
    const json* yield = Field(r, "recipeYield");
    for (const std::string& s : Strings(yield != nullptr ? yield : Field(r, "yield"))) {
        if (std::string text = m.line(s); !text.empty())
            parts.yields.push_back(std::move(text));
    }
    auto total = m.minutes(Field(r, "totalTime"));
    if (!total || *total <= 0) {
        const auto prep = m.minutes(Field(r, "prepTime"));
        const auto cook = m.minutes(Field(r, "cookTime"));
        total = prep.value_or(0) + cook.value_or(0);
    }
    if (*total > 0)
        parts.minutes = total;
    parts.ingredients = m.allLines(Ingredients(r));
    if (const json* steps = Field(r, "recipeInstructions"))
        m.instructions(*steps, 0, parts.method);
    for (const std::string& s : Strings(Field(r, "recipeCategory")))
        parts.categories.push_back(m.line(s));
    return parts;
}

std::size_t TextBytes(const std::vector<std::string>& lines)
{
    std::size_t n = 0;
    for (const std::string& l : lines)
        n += l.size();
    return n;
}

const char* ShownWhere(Shown where)
{
    switch (where) {
    case Shown::Microformat: return "read from the page's h-recipe";
    case Shown::Card: return "read from the page's recipe card";
    default: return "read from the page";
    }
}

std::string Listed(const std::vector<const char*>& words)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += i + 1 == words.size() ? " and " : ", ";
        out += words[i];
    }
    return out;
}

// What was read from the visible page, by where: "method read from the
// page", "ingredients read from the page's recipe card; method read from
// the page".
std::string ShownNote(const std::vector<std::pair<const char*, Shown>>& taken)
{
    std::string note;
    for (Shown where : {Shown::Microformat, Shown::Card, Shown::Page}) {
        std::vector<const char*> fields;
        for (const auto& [field, from] : taken) {
            if (from == where)
                fields.push_back(field);
        }
        if (fields.empty())
            continue;
        if (!note.empty())
            note += "; ";
        note += Listed(fields) + " " + ShownWhere(where);
    }
    return note;
}

// The schema.org data mended, field by field, from what the page shows
// where they lack a field or say plainly less: ingredients without any
// amount beside a list with amounts, or one or two lines ("Chicken")
// beside a list three times as long; no method, or a line or two a third as
// long as the page's. Data that say less than a long page in many lines are
// kept: the page's text under a heading may hold tips and stories too.
std::string MendFromPage(RecipeParts& parts, VisibleRecipe& shown)
{
    std::vector<std::pair<const char*, Shown>> taken;
    RecipeParts& page = shown.parts;
    if (parts.name.empty() && !page.name.empty()) {
        parts.name = std::move(page.name);
        taken.emplace_back("name", shown.name);
    }
    if (!page.ingredients.empty()
        && (parts.ingredients.empty()
            || (parts.ingredients.size() <= 2 && parts.ingredients.size() * 3 <= page.ingredients.size())
            || (!AnyAmount(parts.ingredients) && AnyAmount(page.ingredients)))) {
        parts.ingredients = std::move(page.ingredients);
        taken.emplace_back("ingredients", shown.ingredients);
    }
    const std::size_t methodBytes = TextBytes(parts.method);
    if (!page.method.empty() && methodBytes * 3 < TextBytes(page.method)
        && (parts.method.size() <= 2 || methodBytes < kShortMethodBytes)) {
        parts.method = std::move(page.method);
        taken.emplace_back("method", shown.method);
    }
    if (parts.yields.empty() && !page.yields.empty()) {
        parts.yields = std::move(page.yields);
        taken.emplace_back("servings", shown.yield);
    }
    if (!parts.minutes && page.minutes) {
        parts.minutes = page.minutes;
        taken.emplace_back("time", shown.time);
    }
    return ShownNote(taken);
}

// Whether the schema.org data may say less than the page (see
// MendFromPage), or carry the site's name in the recipe's: whole data spare
// the page a second reading.
bool NeedsPage(const RecipeParts& parts)
{
    const bool separated = parts.name.find(" | ") != std::string::npos || parts.name.find(" - ") != std::string::npos
                           || parts.name.find(" \xE2\x80") != std::string::npos;
    return parts.name.empty() || separated || parts.ingredients.size() <= 2 || !AnyAmount(parts.ingredients)
           || parts.method.size() <= 2 || TextBytes(parts.method) < kShortMethodBytes || parts.yields.empty()
           || !parts.minutes;
}

// What the page shows when it holds no schema.org data: a recipe when it
// lists ingredients, or gives a method in h-recipe markup that says it is
// one. A method alone under a class or heading could be anything's.
bool ShowsRecipe(const VisibleRecipe& shown)
{
    return !shown.parts.ingredients.empty() || (shown.method == Shown::Microformat && !shown.parts.method.empty());
}

std::string WholeNote(const VisibleRecipe& shown)
{
    if (shown.method == Shown::Nowhere || shown.method == shown.ingredients)
        return ShownWhere(shown.ingredients);
    if (shown.ingredients == Shown::Nowhere)
        return ShownWhere(shown.method);
    return ShownNote({{"ingredients", shown.ingredients}, {"method", shown.method}});
}

// The host of a web address: "https://www.site.example:8080/a" ->
// "www.site.example".
std::string_view HostOf(std::string_view address)
{
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return {};
    address.remove_prefix(scheme + 3);
    address = address.substr(0, address.find_first_of("/?#"));
    if (const std::size_t at = address.rfind('@'); at != std::string_view::npos)
        address.remove_prefix(at + 1);
    return address.substr(0, address.find(':'));
}

Result<WebRecipe> MapRecipe(RecipeParts parts, std::string_view address, const std::vector<std::string>& dishTypes,
                            ReadLimit& limit)
{
    const std::string& name = parts.name;
    if (name.empty())
        return Refused("The recipe in the page has no name.");

    // A yield that counts servings gives the servings; one that counts or
    // measures something else ("750 grams", "1 loaf") is no number of
    // servings and is kept in words at the head of the method.
    std::string servings;
    std::string yieldLine;
    for (const std::string& text : parts.yields) {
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
    if (parts.minutes && *parts.minutes > 0)
        time = std::to_string(*parts.minutes);

    const std::vector<std::string>& ingredients = parts.ingredients;
    std::vector<std::string>& method = parts.method;
    std::erase_if(method, IsStepNumber);
    if (limit.passed())
        return TooComplex();
    if (ingredients.empty() && method.empty())
        return Refused("The recipe \"" + name + "\" in the page lists neither ingredients nor a method.");

    if (!yieldLine.empty())
        method.insert(method.begin(), yieldLine);
    if (!address.empty() && address.size() <= kMaxAddressBytes)
        method.push_back(AddressLine(address));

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
    recipe.type = DishType(parts.categories, dishTypes);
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
}  // namespace webread

Result<WebRecipe> ReadWebRecipe(std::string_view page, std::string_view address,
                                const std::vector<std::string>& dishTypes, std::chrono::milliseconds time)
{
    using namespace webread;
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
    // What the page shows a person: the whole recipe when it carries no
    // schema.org data, the fields those data lack or say less of otherwise.
    RecipeParts fields;
    if (recipe != nullptr)
        fields = SchemaParts(*recipe, rounds, limit);
    std::optional<VisibleRecipe> shown;
    if (doc && !limit.passed() && (recipe == nullptr || NeedsPage(fields)))
        shown = ReadVisible(doc->root(), limit);
    if (limit.passed())
        return TooComplex();
    std::string note;
    if (recipe != nullptr) {
        if (shown)
            note = MendFromPage(fields, *shown);
    } else if (shown && ShowsRecipe(*shown)) {
        fields = std::move(shown->parts);
        note = WholeNote(*shown);
    } else if (broken == 0) {
        return Refused(kNoRecipe);
    } else {
        return Refused(kNoRecipe + " " + WebCounted(broken, "block", "blocks") + " of JSON-LD data in it "
                       + (broken == 1 ? "is" : "are") + " not valid JSON.");
    }
    std::string link = std::string(address);
    if (Trim(link, Blanks::Control).empty() && IsWebAddress(canonical))
        link = canonical;
    std::string_view host = HostOf(link);
    if (host.empty() && shown)
        host = HostOf(shown->address);
    fields.name = WithoutSiteName(std::move(fields.name), shown ? shown->siteName : std::string(), host);
    auto read = MapRecipe(std::move(fields), link, dishTypes, limit);
    if (read)
        read->note = std::move(note);
    return read;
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
    report.message = "1 recipe imported: \"" + Cp1252ToUtf8(report.name) + "\""
                     + (read.note.empty() ? std::string() : " (" + read.note + ")") + ".";
    if (report.closest > 0) {
        report.message += " " + webread::WebCounted(report.closest, "letter", "letters")
                          + " that a cookbook cannot hold " + (report.closest == 1 ? "was" : "were")
                          + " replaced by the closest letter.";
    }
    if (report.replaced > 0) {
        report.message += " " + webread::WebCounted(report.replaced, "character", "characters")
                          + " that a cookbook cannot hold " + (report.replaced == 1 ? "was" : "were")
                          + " replaced by \"?\".";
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
