/*
 * Reads the JSON-LD blocks of web pages and finds recipes and their texts in them. ParseJson
 * parses strictly first and only on failure parses a mended copy; both parses discard objects and
 * arrays nested beyond kMaxJsonDepth and signal failure by returning nothing rather than throwing.
 * FindRecipes and Strings walk a parsed value under the same depth bound. Field treats a JSON null
 * like a missing key, so callers test only for nullptr.
 */
#include "exchange/webparts.h"

#include "data/asciichars.h"

namespace pottiva::webread {

namespace {

bool NamesType(std::string_view value, std::string_view type)
{
    // Case-insensitive after trimming and taking the last segment: " schema:recipe" names
    // "Recipe".
    return Lower(LastSegment(Trim(value, Blanks::Control))) == Lower(type);
}

// Values a page writes by hand often break JSON in the same few ways: line
// breaks and tabs inside strings, escapes JSON lacks ("\\'" from a PHP
// page), a comma before a closing bracket, two values one after the other,
// the block wrapped in an HTML comment or CDATA section.
std::string Mended(std::string_view text)
{
    text = Trim(text, Blanks::Control);
    // At most one wrapper is taken off each end.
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
                // Escapes JSON knows are copied; for any other one only the backslash is dropped,
                // so "\'" leaves the quote to be copied on the next pass.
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
                // Other control characters, invalid inside a JSON string, become spaces.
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
            // A comma followed only by blanks and a closing bracket is dropped: "[1, 2,\n]"
            // becomes "[1, 2\n]".
            if (next < text.size() && (text[next] == '}' || text[next] == ']'))
                continue;
        } else if (c == '{' || c == '[') {
            // A second top-level object or array gets a comma before it, and the whole is wrapped
            // in brackets: "{..}{..}" becomes "[{..},{..}]".
            if (depth == 0 && valueDone) {
                out.push_back(',');
                several = true;
            }
            ++depth;
        } else if (c == '}' || c == ']') {
            // Depth returning to zero marks the first top-level value complete.
            if (--depth == 0)
                valueDone = true;
        }
        out.push_back(c);
    }
    return several ? "[" + out + "]" : out;
}

std::optional<json> ParseOnce(std::string_view text)
{
    // Returning false discards a container that opens below the depth limit.
    const json::parser_callback_t shallow = [](int depth, json::parse_event_t event, json&) {
        return !((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
                 && depth > kMaxJsonDepth);
    };
    // Exceptions are off, so a parse error yields a discarded value; comments are ignored.
    json v = json::parse(text.begin(), text.end(), shallow, false, true);
    if (v.is_discarded())
        return std::nullopt;
    return v;
}

std::string NumberText(const json& v)
{
    // Integers keep all their digits; other numbers print with up to 15 significant digits, so 2.0
    // gives "2" and 0.5 gives "0.5".
    if (v.is_number_unsigned())
        return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer())
        return std::to_string(v.get<std::int64_t>());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v.get<double>());
    return buf;
}

}  // namespace

std::string Lower(std::string_view s)
{
    std::string out(s);
    // ASCII only; bytes of UTF-8 sequences pass unchanged.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "Recipe", "schema:Recipe", "https://schema.org/Recipe": the last part.
std::string_view LastSegment(std::string_view s)
{
    const std::size_t cut = s.find_last_of("/#:");
    return cut == std::string_view::npos ? s : s.substr(cut + 1);
}

std::optional<json> ParseJson(std::string_view text)
{
    if (auto v = ParseOnce(text))
        return v;
    // Mended only on failure, so JSON that is already valid is never altered.
    return ParseOnce(Mended(text));
}

const json* Field(const json& o, const char* key)
{
    if (!o.is_object())
        return nullptr;
    const auto it = o.find(key);
    // A key holding null counts as absent.
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

bool HasType(const json& o, std::string_view type)
{
    const json* t = Field(o, "@type");
    if (t == nullptr)
        return false;
    if (t->is_string())
        return NamesType(t->get_ref<const std::string&>(), type);
    // "@type" may be a single type or a list of them; any match counts.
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
            // A Recipe is taken whole; recipes nested inside it are not searched.
            out.push_back(&v);
            return;
        }
        for (const auto& item : v.items())
            FindRecipes(item.value(), depth + 1, out);
    }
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
        // The first of these keys present decides; the others are ignored.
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
    // A missing field gives no texts.
    if (v != nullptr)
        Strings(*v, 0, out);
    return out;
}

}  // namespace pottiva::webread
