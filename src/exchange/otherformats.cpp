// The readers of the formats themselves: MasterCook's text and XML exports,
// RecipeML, Paprika's JSON and schema.org JSON. XML is read with pugixml,
// JSON with nlohmann's parser: the formats' own parsers, never patterns.

#include <algorithm>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "data/asciichars.h"
#include "exchange/otherprogramparts.h"
#include "exchange/webrecipe.h"
#include "exchange/webtext.h"

namespace pottiva::other {
namespace {

std::string_view TrimText(std::string_view s)
{
    return Trim(s, Blanks::SpaceTabLine);
}

// Joins the non-empty pieces with one space.
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    // Each piece is trimmed first: {"1", " ", "cup flour "} gives "1 cup flour".
    std::string out;
    for (std::string_view p : pieces) {
        p = TrimText(p);
        if (p.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += p;
    }
    return out;
}

// ---- MasterCook's text export ----

bool IsMasterCookHeader(std::string_view line)
{
    // The line must start with a star once trimmed. Both phrases may stand anywhere after it.
    const std::string_view t = TrimText(line);
    return t.starts_with('*') && t.find("Exported from") != std::string_view::npos
           && t.find("MasterCook") != std::string_view::npos;
}

// "1:30" (hours and minutes) or "45" as minutes.
std::string ClockMinutes(std::string_view text)
{
    text = TrimText(text);
    const std::size_t colon = text.find(':');
    // At most six digits, so hours * 60 + minutes stays far inside long. Signs, dots or blanks
    // inside the digits refuse the number.
    auto number = [](std::string_view s) -> std::optional<long> {
        s = TrimText(s);
        if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), IsDigit))
            return std::nullopt;
        long n = 0;
        for (char c : s)
            n = n * 10 + (c - '0');
        return n;
    };
    // With a colon, both sides must be plain digits: "1:30" gives "90". "1:x" gives "0" and does
    // not fall back to Minutes.
    if (colon != std::string_view::npos) {
        const auto h = number(text.substr(0, colon));
        const auto m = number(text.substr(colon + 1));
        if (h && m)
            return std::to_string(*h * 60 + *m);
        return "0";
    }
    if (auto m = number(text))
        return std::to_string(*m);
    // Text that is neither form, such as "45 min", is left for Minutes to read.
    return Minutes(text);
}

// The value after "Label :" on a line, or none.
std::optional<std::string_view> Field(std::string_view line, std::string_view label)
{
    const std::string_view t = TrimStart(line, Blanks::SpaceTab);
    if (!t.starts_with(label))
        return std::nullopt;
    // Only blanks may stand between the label and its colon. "Categories  : Soup" gives " Soup"
    // with its blank kept. "Serving Sizes: 4" gives none for the label "Serving Size".
    const std::size_t colon = t.find(':', label.size());
    if (colon == std::string_view::npos || !TrimText(t.substr(label.size(), colon - label.size())).empty())
        return std::nullopt;
    return t.substr(colon + 1);
}

// Categories stand in columns parted by two blanks or more.
std::vector<std::string> Columns(std::string_view text)
{
    // Two blanks in a row, or a tab, end a column; a single blank stays inside one: "Soups  Main
    // dish" gives "Soups" and "Main dish".
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !(IsBlank(text[j]) && j + 1 < text.size() && IsBlank(text[j + 1]))
               && !(text[j] == '\t'))
            ++j;
        if (j > i)
            out.emplace_back(TrimText(text.substr(i, j - i)));
        i = j;
    }
    return out;
}

void ReadOneMasterCookText(const std::vector<std::string_view>& lines, std::size_t index, Collect& collect)
{
    Recipe r;
    // The time stays "0" unless the Serving Size line carries a preparation time.
    r.time = "0";
    std::vector<std::string> categories;
    std::size_t i = 0;
    while (i < lines.size() && TrimText(lines[i]).empty())
        ++i;
    // The first non-blank line of the block is taken as the recipe's name.
    if (i < lines.size())
        r.name = collect.text(TrimText(lines[i++]));
    // The heading's fields, down to the ingredients' rule of dashes.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string_view t = TrimText(line);
        // A rule counts only when it starts with eight dashes and holds a double space, that is,
        // several runs of dashes. A single long rule is passed over like an unknown field.
        if (t.starts_with("--------") && t.find("  ") != std::string_view::npos) {
            // The rule gives the columns: amount, measure, ingredient.
            std::size_t at = 0;
            // Each run of dashes becomes a span of offsets in the untrimmed line: "--------
            // ------------  ----" gives spans starting at 0, 10 and 24.
            while (at < line.size()) {
                while (at < line.size() && line[at] != '-')
                    ++at;
                const std::size_t from = at;
                while (at < line.size() && line[at] == '-')
                    ++at;
                if (at > from)
                    spans.emplace_back(from, at);
            }
            ++i;
            break;
        }
        if (auto v = Field(line, "Serving Size")) {
            const std::size_t prep = v->find("Preparation Time");
            const std::string_view serving = prep == std::string_view::npos ? *v : v->substr(0, prep);
            r.servings = collect.text(TrimText(serving));
            if (prep != std::string_view::npos) {
                // The servings end where "Preparation Time" begins. The 16 is that phrase's
                // length, and the minutes follow its own colon.
                std::string_view rest = v->substr(prep + 16);
                const std::size_t colon = rest.find(':');
                if (colon != std::string_view::npos)
                    r.time = ClockMinutes(rest.substr(colon + 1));
            }
        } else if (auto c = Field(line, "Categories")) {
            for (auto& col : Columns(*c))
                categories.push_back(std::move(col));
            // Further categories go on below, indented to the same column.
            while (i + 1 < lines.size() && lines[i + 1].starts_with("                ")
                   && !TrimText(lines[i + 1]).empty() && !TrimText(lines[i + 1]).starts_with("Amount"))
                for (auto& col : Columns(lines[++i]))
                    categories.push_back(std::move(col));
        }
    }
    // Column k runs from its span's start to the next span's start, not to its own end, so text
    // overhanging a dash run stays in its column. The last column runs to the line's end, and a
    // line too short for the column gives an empty cell.
    auto cell = [&](std::string_view line, std::size_t k) -> std::string_view {
        if (k >= spans.size() || spans[k].first >= line.size())
            return {};
        const std::size_t end = k + 1 < spans.size() ? spans[k + 1].first : line.size();
        return line.substr(spans[k].first, std::min(end, line.size()) - spans[k].first);
    };
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // The first blank line ends the ingredients.
        if (TrimText(line).empty())
            break;
        // With three columns or more, only the third is the ingredient. Otherwise the whole
        // trimmed line is kept as it stands.
        std::string ingredient(TrimText(spans.size() >= 3 ? cell(line, 2) : line));
        // "flour -- sifted": the preparation after the ingredient, as a note.
        if (const std::size_t dashes = ingredient.find(" -- "); dashes != std::string::npos)
            ingredient.replace(dashes, 4, ", ");
        // Empty cells are skipped: "1", "cup" and "flour, sifted" give "1 cup flour, sifted". Only
        // the first " -- " was replaced above.
        const std::string whole =
            spans.size() >= 3 ? Joined({cell(line, 0), cell(line, 1), ingredient}) : std::string(TrimText(line));
        if (!whole.empty())
            r.ingredients.push_back(collect.text(whole));
    }
    // The directions, down to the rule of spaced dashes or the notes.
    for (; i < lines.size(); ++i) {
        const std::string_view t = TrimText(lines[i]);
        // Nothing after these markers is read.
        if (t.starts_with("- - - -") || t.starts_with("Per Serving") || t.starts_with("NOTES"))
            break;
        if (t.empty()) {
            // A run of blank lines becomes one empty step, and none is put before the first step.
            // Trailing empty steps are removed after the loop.
            if (!r.method.empty() && !r.method.back().empty())
                r.method.emplace_back();
            continue;
        }
        r.method.push_back(collect.text(t));
    }
    while (!r.method.empty() && r.method.back().empty())
        r.method.pop_back();
    r.type = collect.dishType(categories);
    // Recipes are labelled by their 1-based position among the file's header lines.
    collect.add(std::move(r), std::nullopt, "recipe " + std::to_string(index + 1));
}

// ---- XML ----

std::string NodeText(const pugi::xml_node& node)
{
    std::string out;
    // Text and CDATA of the node and of every element below it are joined in document order with
    // nothing between: <a>x<b>y</b></a> gives "xy". Comments and instructions add nothing.
    for (const pugi::xml_node& n : node.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += n.value();
        else if (n.type() == pugi::node_element)
            out += NodeText(n);
    }
    return out;
}

bool ParseXml(std::string_view bytes, pugi::xml_document& doc, Collect& collect)
{
    // Entities of a file's own are how XML is made to blow up; no recipe
    // program's export declares any.
    if (bytes.find("<!ENTITY") != std::string_view::npos) {
        collect.unreadable("the file", "it declares entities of its own, which are not expanded");
        return false;
    }
    // No document type is read: no entity of the file's own is ever
    // expanded.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed) {
        // The whole file is reported, with pugixml's own description of what broke.
        collect.unreadable("the file", std::string("its XML is broken (") + parsed.description() + ")");
        return false;
    }
    return true;
}

void ReadMx2Recipe(const pugi::xml_node& rcp, std::size_t index, Collect& collect)
{
    Recipe r;
    // A missing attribute or child reads as an empty string in pugixml, so a sparse RcpE still
    // gives a recipe with empty fields.
    r.name = collect.text(TrimText(rcp.attribute("name").value()));
    r.servings = collect.text(TrimText(rcp.child("Serv").attribute("qty").value()));
    r.time = "0";
    // The first of these elements present gives the time, and the later ones are not looked at.
    for (const char* t : {"TTim", "PrpT", "CTim"}) {
        if (const auto node = rcp.child(t); node) {
            r.time = ClockMinutes(node.attribute("elapsed").value());
            break;
        }
    }
    std::vector<std::string> categories;
    for (const auto& cat : rcp.child("CatS").children("CatT"))
        categories.emplace_back(TrimText(NodeText(cat)));
    for (const auto& ing : rcp.children("IngR")) {
        // qty "2", unit "cups", name "milk" and an IPrp of "warm" give "2 cups milk, warm".
        std::string line =
            Joined({ing.attribute("qty").value(), ing.attribute("unit").value(), ing.attribute("name").value()});
        const std::string prep(TrimText(NodeText(ing.child("IPrp"))));
        if (!prep.empty())
            line += ", " + prep;
        if (!line.empty())
            r.ingredients.push_back(collect.text(line));
    }
    for (const auto& dirs : rcp.children("DirS")) {
        for (const auto& step : dirs.children("DirT")) {
            for (auto& l : TextLines(NodeText(step)))
                r.method.push_back(collect.text(l));
        }
    }
    r.type = collect.dishType(categories);
    collect.add(std::move(r), std::nullopt, "recipe " + std::to_string(index + 1));
}

void ReadRecipeMlRecipe(const pugi::xml_node& recipe, std::size_t index, Collect& collect)
{
    Recipe r;
    const pugi::xml_node head = recipe.child("head");
    r.name = collect.text(TrimText(NodeText(head.child("title"))));
    r.time = "0";
    const pugi::xml_node yield = head.child("yield");
    // A qty child gives the yield; without one, the yield's whole text is handed to YieldNumber.
    const std::string yieldText = yield.child("qty") ? NodeText(yield.child("qty")) : NodeText(yield);
    r.servings = collect.text(YieldNumber(yieldText));
    if (const pugi::xml_node time = head.child("preptime").child("time"); time) {
        const std::string unit(TrimText(NodeText(time.child("timeunit"))));
        const std::string qty(TrimText(NodeText(time.child("qty"))));
        // A missing unit is read as minutes: qty "20" alone becomes Minutes("20 minutes").
        r.time = Minutes(qty + " " + (unit.empty() ? "minutes" : unit));
    }
    std::vector<std::string> categories;
    for (const auto& cat : head.child("categories").children("cat"))
        categories.emplace_back(TrimText(NodeText(cat)));
    auto addIng = [&](const pugi::xml_node& ing) {
        const pugi::xml_node amt = ing.child("amt");
        std::string line =
            Joined({NodeText(amt.child("qty")), NodeText(amt.child("unit")), NodeText(ing.child("item"))});
        const std::string prep(TrimText(NodeText(ing.child("prep"))));
        if (!prep.empty())
            line += ", " + prep;
        if (!line.empty())
            r.ingredients.push_back(collect.text(line));
    };
    // Ingredients keep document order. Each ing-div adds its non-empty title with a colon as a
    // heading line before its own ing children. Children of other names are ignored.
    for (const auto& node : recipe.child("ingredients").children()) {
        const std::string_view name = node.name();
        if (name == "ing") {
            addIng(node);
        } else if (name == "ing-div") {
            const std::string title(TrimText(NodeText(node.child("title"))));
            if (!title.empty())
                r.ingredients.push_back(collect.text(title + ":"));
            for (const auto& ing : node.children("ing"))
                addIng(ing);
        }
    }
    const pugi::xml_node directions = recipe.child("directions");
    bool steps = false;
    for (const auto& step : directions.children("step")) {
        steps = true;
        for (auto& l : TextLines(NodeText(step)))
            r.method.push_back(collect.text(l));
    }
    // Step elements come first. Only when there are none is the whole directions text split into
    // lines.
    if (!steps) {
        for (auto& l : TextLines(NodeText(directions)))
            r.method.push_back(collect.text(l));
    }
    r.type = collect.dishType(categories);
    collect.add(std::move(r), std::nullopt, "recipe " + std::to_string(index + 1));
}

// ---- Base64, for Paprika's pictures ----

std::optional<std::string> Base64(std::string_view text, std::size_t limit)
{
    // Both the standard and the URL-safe alphabet are accepted. '=' and blanks are skipped
    // wherever they stand, and any other character refuses the whole text.
    std::string out;
    out.reserve(std::min(text.size() / 4 * 3, limit));
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+' || c == '-')
            v = 62;
        else if (c == '/' || c == '_')
            v = 63;
        else if (c == '=' || IsIn(Blanks::SpaceTabLine, c))
            continue;
        else
            return std::nullopt;
        // Six bits go in per character, and a byte comes out whenever eight are held: "TWFu" gives
        // "Man". Only the low bits matter, since & 0xFF drops the rest, and fewer than eight bits
        // left at the end are dropped.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
            // The limit is checked as bytes come out, so an oversized picture stops decoding early
            // and gives none, never a cut picture.
            if (out.size() > limit)
                return std::nullopt;
        }
    }
    return out;
}

std::string JsonString(const nlohmann::json& j, const char* key)
{
    // Strings come back as they are and integers in decimal. Other numbers go through
    // std::to_string's six decimals: 2.5 gives "2.500000". A missing key, null, boolean, array or
    // object gives empty.
    const auto it = j.find(key);
    if (it == j.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<long long>());
    if (it->is_number())
        return std::to_string(it->get<double>());
    return {};
}

}  // namespace

void ReadMasterCookText(std::string_view bytes, Collect& collect)
{
    // The text is split at LF, with a CR before it removed. The loop's <= adds an empty last line
    // after a final LF, and empty text gives one empty line.
    const std::string text = WebPageText(bytes);
    std::vector<std::string_view> all;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + from, end - from);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        all.push_back(line);
        from = end + 1;
    }
    std::vector<std::string_view> block;
    std::size_t index = 0;
    bool inside = false;
    for (const auto line : all) {
        // Each header starts a new block, which holds the lines up to the next header. Lines
        // before the first header are ignored, and the last block is read after the loop.
        if (IsMasterCookHeader(line)) {
            if (inside)
                ReadOneMasterCookText(block, index++, collect);
            block.clear();
            inside = true;
            continue;
        }
        if (inside)
            block.push_back(line);
    }
    if (inside)
        ReadOneMasterCookText(block, index, collect);
}

void ReadMasterCookXml(std::string_view bytes, Collect& collect)
{
    pugi::xml_document doc;
    if (!ParseXml(bytes, doc, collect))
        return;
    std::size_t index = 0;
    // Only RcpE elements directly under an mx2 root are read; any other root gives no recipes and
    // no error.
    for (const auto& rcp : doc.child("mx2").children("RcpE"))
        ReadMx2Recipe(rcp, index++, collect);
}

void ReadRecipeMl(std::string_view bytes, Collect& collect)
{
    pugi::xml_document doc;
    if (!ParseXml(bytes, doc, collect))
        return;
    std::size_t index = 0;
    // Recipes stand under the root, or in a menu.
    for (const pugi::xpath_node& found : doc.select_nodes("//recipe"))
        ReadRecipeMlRecipe(found.node(), index++, collect);
}

void ReadPaprikaJson(std::string_view json, std::string_view where, Collect& collect)
{
    // Parsing without exceptions: broken JSON becomes a discarded value, checked here together
    // with a top level that is no object.
    nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        collect.unreadable(where, "it is no Paprika recipe (its JSON is broken)");
        return;
    }
    Recipe r;
    r.name = collect.text(CollapseWhiteSpace(JsonString(j, "name")));
    r.servings = collect.text(YieldNumber(JsonString(j, "servings")));
    r.time = "0";
    // The first of these times that Minutes reads as other than "0" wins.
    for (const char* key : {"total_time", "cook_time", "prep_time"}) {
        const std::string minutes = Minutes(JsonString(j, key));
        if (minutes != "0") {
            r.time = minutes;
            break;
        }
    }
    // Ingredients and directions are each one string, split into lines by TextLines.
    for (auto& l : TextLines(JsonString(j, "ingredients")))
        r.ingredients.push_back(collect.text(l));
    for (auto& l : TextLines(JsonString(j, "directions")))
        r.method.push_back(collect.text(l));
    std::vector<std::string> categories;
    // Only string entries of a categories array count.
    if (const auto it = j.find("categories"); it != j.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (c.is_string())
                categories.push_back(c.get<std::string>());
        }
    }
    r.type = collect.dishType(categories);
    std::optional<RecipePicture> picture;
    // A picture is kept only when the photo decodes within kUnpackedPieceMaxBytes and
    // PictureExtension knows its bytes. Otherwise the recipe is added without one.
    if (auto data = Base64(JsonString(j, "photo_data"), kUnpackedPieceMaxBytes)) {
        if (auto ext = PictureExtension(*data))
            picture = RecipePicture{*ext, std::move(*data)};
    }
    collect.add(std::move(r), std::move(picture), where);
}

void ReadSchemaJson(std::string_view json, std::string_view where, std::optional<RecipePicture> picture,
                    Collect& collect)
{
    auto read = ReadWebRecipe(json, {}, {});
    if (!read) {
        collect.unreadable(where, read.error().message);
        return;
    }
    // The web reader chose the type against no dish types; choose again
    // against the program's, from the categories the JSON names.
    std::vector<std::string> categories;
    // The JSON is parsed again, for the categories alone. A top level that is no object just
    // leaves them empty.
    nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_object()) {
        // Each key may hold one string or an array whose string entries count. A keywords string
        // is taken whole, not split at commas.
        for (const char* key : {"recipeCategory", "keywords"}) {
            const auto it = j.find(key);
            if (it == j.end())
                continue;
            if (it->is_string())
                categories.push_back(it->get<std::string>());
            else if (it->is_array())
                for (const auto& c : *it)
                    if (c.is_string())
                        categories.push_back(c.get<std::string>());
        }
    }
    read->recipe.type = collect.dishType(categories);
    // The web reader's counts are passed on before the recipe is added.
    collect.count(read->replaced, read->closest);
    collect.add(std::move(read->recipe), std::move(picture), where);
}

}  // namespace pottiva::other
