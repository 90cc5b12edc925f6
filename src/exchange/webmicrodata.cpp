#include "exchange/webparts.h"

#include "data/asciichars.h"
#include "exchange/webtext.h"

namespace pottiva::webread {

namespace {

// Microdata items inside items deeper than this are dropped, as JSON values
// are.
constexpr int kMaxItemDepth = 32;
// An item is written out once for every property that names it, at every
// level: a small page whose elements each carry a few property names would
// make billions of copies. Past this many items written, nested items are
// left out, as too deep ones are.
constexpr std::size_t kMaxItemsWritten = 5000;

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

}  // namespace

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

}  // namespace pottiva::webread
