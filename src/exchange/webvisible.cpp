/*
 * Reads the recipe a web page shows from its parsed HTML tree. ReadVisible walks the tree once
 * with Survey to gather the page's meta titles, h-recipe roots, headings and class-marked card
 * parts, each part tagged with its place in document order. It then fills a VisibleRecipe from
 * three sources in turn: h-recipe microformats, recipe-card classes, and the text under headings
 * that name the ingredients or the method. Each later source fills only the fields an earlier one
 * left at Shown::Nowhere, and the name falls back to the page's h1, og:title or title. The tree
 * walks use explicit stacks instead of recursion, and the long ones check the shared ReadLimit
 * every 4096 steps, so a huge page stops early with what has been read.
 */
#include "exchange/webparts.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "data/asciichars.h"
#include "exchange/webtext.h"
#include "kitchen/amount.h"

namespace pottiva::webread {

// Named, not anonymous: the sources of a unity build share one anonymous
// namespace, and these helpers' names are common ones.
namespace visible {

// No field of a recipe runs longer than this many lines.
constexpr std::size_t kMaxLines = 500;
// Elements marked as a part of a recipe card, of each kind, and headings
// weighed: a page with more is not made of recipes.
constexpr std::size_t kMaxCandidates = 2000;
constexpr std::size_t kMaxHeadings = 1000;
// Sections under a heading that names the ingredients or the method read,
// of each: the first with amounts wins, seldom past the second.
constexpr std::size_t kMaxSections = 16;
// A heading longer than this names no section.
constexpr std::size_t kMaxHeadingBytes = 80;
// How many parents ReadCard and SectionLines climb when they look for an enclosing list or for a
// heading's scope; anything nested deeper than this is not seen.
constexpr int kMaxClimb = 64;

// Casts one child slot of a Gumbo vector to a node; it does no bounds check, so each caller keeps
// i below v->length.
const GumboNode* At(const GumboVector* v, std::size_t i)
{
    return static_cast<const GumboNode*>(v->data[i]);
}

// Puts one space between lines, so a vector with a single line gives that line unchanged and an
// empty vector gives an empty string.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) {
        if (!out.empty())
            out.push_back(' ');
        out += l;
    }
    return out;
}

// The text of a node on a single line: webhtml::TextLines splits it, and Joined glues the parts
// back together with spaces.
std::string TextOf(const GumboNode* n, ReadLimit& limit)
{
    return Joined(webhtml::TextLines(n, false, limit));
}

// The class names of an element in small letters.
std::vector<std::string> Classes(const GumboNode* n)
{
    std::vector<std::string> out;
    const std::string_view s = webhtml::Attribute(n, "class");
    std::size_t i = 0;
    // Class names are split on any byte at or below a space, so tabs and newlines separate them
    // too. Splitting stops after 64 names, which keeps the work bounded on a huge attribute.
    // Example: " Recipe\tCard " gives "recipe" and "card".
    while (i < s.size() && out.size() < 64) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
            ++i;
        const std::size_t start = i;
        while (i < s.size() && static_cast<unsigned char>(s[i]) > ' ')
            ++i;
        if (i > start)
            out.push_back(Lower(s.substr(start, i - start)));
    }
    return out;
}

// Compares whole names exactly. Classes() lowers the case of each name, so the name passed in must
// be written in small letters.
bool Has(const std::vector<std::string>& classes, std::string_view name)
{
    return std::find(classes.begin(), classes.end(), name) != classes.end();
}

// Matches substrings, not whole names, so "wprm-recipe-ingredients-header" holds both "ingredien"
// and "header".
bool AnyHolds(const std::vector<std::string>& classes, std::initializer_list<std::string_view> parts)
{
    for (const std::string& c : classes) {
        for (std::string_view p : parts) {
            if (c.find(p) != std::string::npos)
                return true;
        }
    }
    return false;
}

// Returns 0 for any tag that is not h1 to h6, so callers also use it as a test for "is a heading".
int HeadingLevel(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_H1: return 1;
    case GUMBO_TAG_H2: return 2;
    case GUMBO_TAG_H3: return 3;
    case GUMBO_TAG_H4: return 4;
    case GUMBO_TAG_H5: return 5;
    case GUMBO_TAG_H6: return 6;
    default: return 0;
    }
}

// Elements whose text is no part of what a page shows as its recipe.
bool ShowsNoRecipe(GumboTag tag)
{
    // Survey still walks into a figure, because card parts and headings may sit inside one. The
    // readers of text (ListLines, SectionLines, ReadMicroformat) skip every tag listed here.
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_FIGURE: return true;
    default: return false;
    }
}

// Where a page keeps its navigation, its footer and the things beside it.
bool IsChrome(GumboTag tag)
{
    // Used both by Survey, to mark a subtree whose headings and parts are not collected, and by
    // EndsText, to stop the text under a heading.
    return tag == GUMBO_TAG_NAV || tag == GUMBO_TAG_FOOTER || tag == GUMBO_TAG_ASIDE;
}

// Decides where SectionLines breaks text into lines: a block tag starts a new line, while any
// other tag's text joins the line being built.
bool IsBlockTag(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL: return true;
    default: return false;
    }
}

// Looks only at direct children. A block that has no block child is read by SectionLines as one
// unit, without walking into it.
bool HasBlockChild(const GumboNode* n)
{
    const GumboVector* children = webhtml::ChildrenOf(n);
    for (std::size_t i = 0; children != nullptr && i < children->length; ++i) {
        if (IsBlockTag(webhtml::TagOf(At(children, i))))
            return true;
    }
    return false;
}

// Small letters for comparing a heading's words: ASCII and the Latin-1
// capitals ("INGRÉDIENTS").
std::string Folded(std::string_view utf8)
{
    // Lowers ASCII capitals, and also the two-byte UTF-8 letters that start with 0xC3 and whose
    // second byte lies in 0x80..0x9E. For those letters, adding 0x20 to the second byte gives the
    // small letter: "É" (C3 89) becomes "é" (C3 A9). The byte 0x97, the multiplication sign ×, is
    // left alone. The ++i skips the second byte so it is not read again as a lead byte. Every
    // other byte is copied unchanged.
    std::string out(utf8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return out;
}

// Marks which part of a recipe a heading names. kNoSection is 0, so a zeroed Named in ReadHeadings
// starts with no section.
enum Section { kNoSection = 0, kIngredients = 1, kMethod = 2 };

// What a heading over a recipe's ingredients or method says, in the
// languages of the pages people cook from.
constexpr std::string_view kIngredientWords[] = {
    "ingredients", "ingredient list", "you will need", "you'll need",  "what you need", "zutaten",
    "ingrédients", "ingrediënten",    "ingredienten",  "ingredientes", "ingredienser",  "ingredienti",
    "hozzávalók",  "ainekset",        "składniki",     "suroviny",     "sastojci",      "ingrediente",
    "malzemeler",  "ingrediencie",    "sestavine",     "koostisosad",  "ingredientai",
};
constexpr std::string_view kMethodWords[] = {
    "method",        "instructions",    "directions",
    "preparation",   "steps",           "how to make it",
    "how to make",   "zubereitung",     "anleitung",
    "préparation",   "bereiding",       "bereidingswijze",
    "werkwijze",     "preparación",     "instrucciones",
    "elaboración",   "modo de preparo", "modo de preparação",
    "preparação",    "gör så här",      "tillagning",
    "instruktioner", "gjør slik",       "fremgangsmåte",
    "fremgangsmåde", "sådan gør du",    "procedimento",
    "preparazione",  "elkészítés",      "valmistus",
    "valmistusohje", "przygotowanie",   "sposób przygotowania",
    "postup",        "priprema",        "hazırlanışı",
    "yapılışı",
};
// What may follow the word in a heading: "Ingredients (for 4)",
// "Zutaten für 4 Personen".
constexpr std::string_view kAfterWord[] = {" (",     ": ",     " - ",   " for ",  " für ", " för ",
                                           " pour ", " para ", " per ", " voor ", " til ", " till "};

Section SectionNamed(std::string_view text)
{
    // The length is checked on the raw bytes, before folding, so a long paragraph in bold never
    // costs a fold or a word search.
    if (text.size() > kMaxHeadingBytes)
        return kNoSection;
    std::string f = Folded(text);
    // Drops trailing colons and spaces, so "Ingredients:" and "Ingredients :" both end at the
    // word.
    while (!f.empty() && (f.back() == ':' || f.back() == ' '))
        f.pop_back();
    // Numbers, signs and pictures before the word: "1. Ingredients",
    // "\u2022 Method", an emoji. A letter past ASCII starts at 0xC3 to 0xC5.
    std::size_t start = 0;
    while (start < f.size()) {
        const auto c = static_cast<unsigned char>(f[start]);
        if ((c >= 'a' && c <= 'z') || (c >= 0xC3 && c <= 0xC5))
            break;
        ++start;
    }
    f.erase(0, start);
    // A word matches only at the start of the heading, and only if the heading ends there or goes
    // on with one of kAfterWord. Example: "1. Ingredients for 4:" folds to "1. ingredients for
    // 4:". The colon is dropped, then "1. " is skipped, leaving "ingredients for 4". The rest
    // after "ingredients" is " for 4", which starts with " for ", so the heading is kIngredients.
    // "Steps to follow" names nothing, because " to follow" is not in kAfterWord.
    const auto matches = [&](std::string_view word) {
        if (!f.starts_with(word))
            return false;
        const std::string_view rest = std::string_view(f).substr(word.size());
        if (rest.empty())
            return true;
        return std::any_of(std::begin(kAfterWord), std::end(kAfterWord),
                           [&](std::string_view a) { return rest.starts_with(a); });
    };
    // Ingredient words are tried first, so a heading that would match both lists counts as
    // ingredients.
    if (std::any_of(std::begin(kIngredientWords), std::end(kIngredientWords), matches))
        return kIngredients;
    if (std::any_of(std::begin(kMethodWords), std::end(kMethodWords), matches))
        return kMethod;
    return kNoSection;
}

// A paragraph in bold alone stands for a heading on many a page:
// "<p><strong>Ingredients:</strong></p>".
bool IsBoldLine(const GumboNode* n)
{
    // True only for a p or div whose sole child, ignoring whitespace and comments, is one strong
    // or b element. A second bold element, or any other child whose tag is not strong or b, makes
    // it false.
    const GumboTag tag = webhtml::TagOf(n);
    if (tag != GUMBO_TAG_P && tag != GUMBO_TAG_DIV)
        return false;
    const GumboVector* children = webhtml::ChildrenOf(n);
    const GumboNode* bold = nullptr;
    for (std::size_t i = 0; children != nullptr && i < children->length; ++i) {
        const GumboNode* c = At(children, i);
        if (c->type == GUMBO_NODE_WHITESPACE || c->type == GUMBO_NODE_COMMENT)
            continue;
        const GumboTag t = webhtml::TagOf(c);
        if (bold != nullptr || (t != GUMBO_TAG_STRONG && t != GUMBO_TAG_B))
            return false;
        bold = c;
    }
    return bold != nullptr;
}

// The level of a heading, h1 to h6, or 7 for a bold line that names a
// section; 0 for anything else.
int LevelOf(const GumboNode* n, ReadLimit& limit, Section* section = nullptr)
{
    int level = HeadingLevel(webhtml::TagOf(n));
    if (level == 0 && !IsBoldLine(n))
        return 0;
    // Text is read only for headings and bold lines, so ordinary elements cost no text extraction.
    // An h1 to h6 keeps its level even when it names no section, while a bold line counts only
    // when it names one. *section is written only when the level is above 0; otherwise the
    // caller's value is left as it was.
    const Section named = SectionNamed(TextOf(n, limit));
    if (level == 0) {
        if (named == kNoSection)
            return 0;
        level = 7;
    }
    if (section != nullptr)
        *section = named;
    return level;
}

// Elements that the markup of recipe cards marks by class: WP Recipe
// Maker's "wprm-recipe-ingredient", Tasty Recipes' "tasty-recipes-
// ingredients", Mediavine's "mv-create-instructions", and the plain
// "ingredients", "directions", "recipe-method" of hand-made ones.
enum class Part { None, Name, Ingredients, Method, Yield, TotalTime, PrepTime, CookTime };

Part PartOf(const GumboNode* n)
{
    switch (webhtml::TagOf(n)) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_LABEL:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_HTML: return Part::None;
    default: break;
    }
    // An element with no class attribute, or an empty one, is never a part.
    const std::vector<std::string> classes = Classes(n);
    if (classes.empty())
        return Part::None;
    // Headers, buttons and links of a card name its parts without being them.
    if (AnyHolds(classes, {"header", "heading", "toggle", "button", "btn", "jump", "link", "nav", "icon", "image",
                           "img", "video", "print", "rating", "payment", "shipping", "checkout", "comment"}))
        return Part::None;
    // Example: "wprm-recipe-ingredients" holds "ingredien" and no method word, so it is
    // Ingredients. "mv-create-instructions" is Method. An element with both "recipe-ingredients"
    // and "recipe-instructions" classes holds both kinds of word, so it is None.
    const bool ingredients = AnyHolds(classes, {"ingredien", "zutat"});
    const bool method = AnyHolds(classes, {"instruction", "direction", "method", "step", "preparation", "zubereitung"});
    if (ingredients != method)
        return ingredients ? Part::Ingredients : Part::Method;
    if (ingredients)
        return Part::None;  // a card around both
    if (AnyHolds(classes, {"yield", "servings", "serves"}))
        return Part::Yield;
    // "time" and the kind word may sit in different classes of the same element. The kinds are
    // tried in the order total, prep, cook. An element with "time" but none of the three falls
    // through to the name test.
    if (AnyHolds(classes, {"time"})) {
        if (AnyHolds(classes, {"total"}))
            return Part::TotalTime;
        if (AnyHolds(classes, {"prep"}))
            return Part::PrepTime;
        if (AnyHolds(classes, {"cook"}))
            return Part::CookTime;
    }
    // A single class must hold both "recipe" (or start with "mv-create") and "name" or "title". So
    // "wprm-recipe-name" is a Name, while "wprm-recipe-author-name" is excluded by "author".
    for (const std::string& c : classes) {
        const bool recipe = c.find("recipe") != std::string::npos || c.starts_with("mv-create");
        const bool name = c.find("name") != std::string::npos || c.find("title") != std::string::npos;
        if (recipe && name
            && !AnyHolds({c}, {"group", "section", "author", "nutrition", "unit", "note", "equipment", "site"}))
            return Part::Name;
    }
    return Part::None;
}

// One class-marked element found by Survey. order is Survey's visit counter when the node was
// popped; it grows in document order and also counts text nodes, so it is useful only for
// comparing positions.
struct Candidate {
    const GumboNode* node;
    Part part;
    std::size_t order;
};

struct Page {
    // The og:title, og:site_name and og:url fields each keep the first meta value that is not
    // empty after whitespace is collapsed; title keeps the first title element's text.
    std::string ogTitle;
    std::string siteName;
    std::string ogUrl;
    std::string title;
    // h1 elements outside chrome whose classes hold no logo or site-title mark, at most 16, in
    // document order; ReadVisible takes the first one with text as the name.
    std::vector<const GumboNode*> mainHeadings;
    std::vector<const GumboNode*> recipes;  // h-recipe roots
    // Card parts of every kind, in document order, with at most kMaxCandidates of each kind.
    std::vector<Candidate> parts;
    // h1 to h6 and paragraphs in bold outside chrome, in document order, up to kMaxHeadings.
    // ReadHeadings keeps its own results index-aligned with this list.
    std::vector<const GumboNode*> headings;
};

// Accepts both the microformats-2 root class and the older one.
bool IsRecipeRoot(const std::vector<std::string>& classes)
{
    return Has(classes, "h-recipe") || Has(classes, "hrecipe");
}

// One walk over the page, without recursion.
void Survey(const GumboNode* root, Page& page, ReadLimit& limit)
{
    // chrome and main are copied from parent to child, so a flag set at an element holds for its
    // whole subtree.
    struct Step {
        const GumboNode* node;
        bool chrome;
        bool main;
    };
    // Children are pushed last-first, so they pop first-first and the walk visits nodes in
    // document order. That order is what gives Candidate::order its meaning.
    std::vector<Step> stack{{root, false, false}};
    std::size_t order = 0;
    std::unordered_map<int, std::size_t> counts;
    while (!stack.empty()) {
        // On a passed limit Survey stops early, and the Page keeps what was gathered up to then.
        if (++order % 4096 == 0 && limit.passed())
            return;
        Step s = stack.back();
        stack.pop_back();
        const GumboNode* n = s.node;
        if (webhtml::IsElement(n)) {
            const GumboTag tag = webhtml::TagOf(n);
            // Reads the property attribute, or falls back to the name attribute when there is
            // none, and lowers its case so "OG:Title" also matches.
            if (tag == GUMBO_TAG_META) {
                const std::string property =
                    Lower(webhtml::HasAttribute(n, "property") ? webhtml::Attribute(n, "property")
                                                               : webhtml::Attribute(n, "name"));
                std::string* into = property == "og:title"       ? &page.ogTitle
                                    : property == "og:site_name" ? &page.siteName
                                    : property == "og:url"       ? &page.ogUrl
                                                                 : nullptr;
                if (into != nullptr && into->empty())
                    *into = CollapseWhiteSpace(webhtml::Attribute(n, "content"));
                // A meta element's children are not walked.
                continue;
            }
            // The title's subtree is not walked, so its text is never taken as a heading or part.
            if (tag == GUMBO_TAG_TITLE) {
                if (page.title.empty())
                    page.title = TextOf(n, limit);
                continue;
            }
            if (ShowsNoRecipe(tag) && tag != GUMBO_TAG_FIGURE)
                continue;
            // A header is chrome only when no article or main element lies above it. Chrome set
            // higher up, such as a header inside a nav, stays set, because the flag is only ever
            // turned on.
            if (tag == GUMBO_TAG_ARTICLE || tag == GUMBO_TAG_MAIN)
                s.main = true;
            // A header in the article heads the recipe; one outside it, the site.
            if (IsChrome(tag) || (tag == GUMBO_TAG_HEADER && !s.main))
                s.chrome = true;
            const std::vector<std::string> classes = Classes(n);
            // h-recipe roots are collected even inside chrome; headings, h1 elements and parts
            // below are not.
            if (IsRecipeRoot(classes) && page.recipes.size() < kMaxCandidates)
                page.recipes.push_back(n);
            if (!s.chrome) {
                const int level = HeadingLevel(tag);
                if ((level > 0 || IsBoldLine(n)) && page.headings.size() < kMaxHeadings)
                    page.headings.push_back(n);
                if (level == 1 && page.mainHeadings.size() < 16
                    && !AnyHolds(classes, {"logo", "site-title", "site-name", "sitename"}))
                    page.mainHeadings.push_back(n);
                const Part part = PartOf(n);
                // counts is keyed by Part kind, and its post-increment keeps the first
                // kMaxCandidates of each kind while later ones are dropped.
                if (part != Part::None && counts[static_cast<int>(part)]++ < kMaxCandidates)
                    page.parts.push_back({n, part, order});
            }
        }
        const GumboVector* children = webhtml::ChildrenOf(n);
        for (std::size_t i = children != nullptr ? children->length : 0; i > 0; --i)
            stack.push_back({At(children, i - 1), s.chrome, s.main});
    }
}

// The lines of a list of ingredients or steps: one for each item, the
// headings of its groups between them ("For the sauce"), and none of the
// buttons and labels around them; the text as it stands when it has no
// items.
std::vector<std::string> ListLines(const GumboNode* node, bool itemPerLine, ReadLimit& limit)
{
    std::vector<std::string> out;
    bool items = false;
    std::vector<const GumboNode*> stack{node};
    std::size_t steps = 0;
    // A depth-first walk. Each li becomes lines from its own text, and its subtree is not walked
    // further, so a list nested in an item belongs to that item. A heading becomes a line unless
    // it names a section: "For the sauce" is kept, "Ingredients" is dropped. ReadCard passes
    // itemPerLine for ingredients, joining each item into one line, and not for the method.
    while (!stack.empty() && out.size() < kMaxLines) {
        if (++steps % 4096 == 0 && limit.passed())
            break;
        const GumboNode* n = stack.back();
        stack.pop_back();
        const GumboTag tag = webhtml::TagOf(n);
        if (ShowsNoRecipe(tag))
            continue;
        if (tag == GUMBO_TAG_LI) {
            items = true;
            std::vector<std::string> lines = webhtml::TextLines(n, false, limit);
            if (itemPerLine && !lines.empty())
                out.push_back(Joined(lines));
            else
                out.insert(out.end(), lines.begin(), lines.end());
            continue;
        }
        if (HeadingLevel(tag) > 0) {
            std::string text = TextOf(n, limit);
            if (!text.empty() && SectionNamed(text) == kNoSection)
                out.push_back(std::move(text));
            continue;
        }
        const GumboVector* children = webhtml::ChildrenOf(n);
        for (std::size_t i = children != nullptr ? children->length : 0; i > 0; --i)
            stack.push_back(At(children, i - 1));
    }
    // Without any li, the heading lines gathered so far are thrown away, and the whole node's text
    // lines are read instead, minus any line that names a section.
    if (items)
        return out;
    out.clear();
    for (std::string& l : webhtml::TextLines(node, false, limit)) {
        if (SectionNamed(l) == kNoSection && out.size() < kMaxLines)
            out.push_back(std::move(l));
    }
    return out;
}

// Minutes from a time in a card: its "datetime" ("PT30M") where it gives
// one, else its text without the label before the number ("Total Time: 1
// hour 30 minutes").
std::optional<long> MinutesOf(const GumboNode* n, ReadLimit& limit)
{
    std::vector<const GumboNode*> stack{n};
    // Looks through up to 256 nodes, in document order, for a datetime attribute that
    // DurationMinutes can read. Only when none is found does it fall back to the text.
    for (std::size_t steps = 0; !stack.empty() && steps < 256; ++steps) {
        const GumboNode* e = stack.back();
        stack.pop_back();
        if (webhtml::HasAttribute(e, "datetime")) {
            if (auto m = DurationMinutes(webhtml::Attribute(e, "datetime")))
                return m;
        }
        const GumboVector* children = webhtml::ChildrenOf(e);
        for (std::size_t i = children != nullptr ? children->length : 0; i > 0; --i)
            stack.push_back(At(children, i - 1));
    }
    const std::string text = TextOf(n, limit);
    if (auto m = DurationMinutes(text))
        return m;
    // Example: "Total Time: 1 hour 30 minutes" has its first digit at index 12, so DurationMinutes
    // is given "1 hour 30 minutes".
    const std::size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos)
        return std::nullopt;
    return DurationMinutes(std::string_view(text).substr(digit));
}

// ---- h-recipe ---------------------------------------------------------------

void ReadMicroformat(const GumboNode* root, VisibleRecipe& out, ReadLimit& limit)
{
    RecipeParts parts;
    std::vector<const GumboNode*> stack;
    // The walk starts at the root's children. The root is itself an h-recipe, so the IsRecipeRoot
    // test below skips only nested recipes, together with their subtrees.
    const GumboVector* top = webhtml::ChildrenOf(root);
    for (std::size_t i = top != nullptr ? top->length : 0; i > 0; --i)
        stack.push_back(At(top, i - 1));
    std::size_t steps = 0;
    while (!stack.empty()) {
        if (++steps % 4096 == 0 && limit.passed())
            return;
        const GumboNode* n = stack.back();
        stack.pop_back();
        if (!webhtml::IsElement(n) || ShowsNoRecipe(webhtml::TagOf(n)))
            continue;
        const std::vector<std::string> classes = Classes(n);
        if (IsRecipeRoot(classes))
            continue;  // a recipe of its own, with its own properties
        // Only the first name is kept, and its subtree is not walked. The same holds for each
        // ingredient element, so an ingredient nested in another is not counted twice.
        if ((Has(classes, "p-name") || Has(classes, "fn")) && parts.name.empty()) {
            parts.name = TextOf(n, limit);
            continue;
        }
        if (Has(classes, "p-ingredient") || Has(classes, "ingredient")) {
            if (std::string line = TextOf(n, limit); !line.empty() && parts.ingredients.size() < kMaxLines)
                parts.ingredients.push_back(std::move(line));
            continue;
        }
        // Every instructions element adds its lines, in order, up to kMaxLines in all.
        if (Has(classes, "e-instructions") || Has(classes, "instructions")) {
            for (std::string& l : ListLines(n, false, limit)) {
                if (parts.method.size() < kMaxLines)
                    parts.method.push_back(std::move(l));
            }
            continue;
        }
        if ((Has(classes, "p-yield") || Has(classes, "yield")) && parts.yields.empty()) {
            if (std::string text = TextOf(n, limit); !text.empty())
                parts.yields.push_back(std::move(text));
            continue;
        }
        // Tested as an optional, so a duration that MinutesOf cannot read leaves later duration
        // elements free to try.
        if ((Has(classes, "dt-duration") || Has(classes, "duration")) && !parts.minutes) {
            parts.minutes = MinutesOf(n, limit);
            continue;
        }
        const GumboVector* children = webhtml::ChildrenOf(n);
        for (std::size_t i = children != nullptr ? children->length : 0; i > 0; --i)
            stack.push_back(At(children, i - 1));
    }
    // A root with neither ingredients nor method writes nothing, so ReadVisible goes on to the
    // next root.
    if (parts.ingredients.empty() && parts.method.empty())
        return;
    // Overwrites a field, and marks it as shown by the microformat, only when this root found
    // something for it; fields this root did not find keep what out held.
    const auto take = [&](auto& into, auto& from, Shown& shown) {
        if (!from.empty()) {
            into = std::move(from);
            shown = Shown::Microformat;
        }
    };
    take(out.parts.name, parts.name, out.name);
    take(out.parts.ingredients, parts.ingredients, out.ingredients);
    take(out.parts.method, parts.method, out.method);
    take(out.parts.yields, parts.yields, out.yield);
    // A duration of zero or less is not kept.
    if (parts.minutes && *parts.minutes > 0) {
        out.parts.minutes = parts.minutes;
        out.time = Shown::Microformat;
    }
}

// ---- Recipe cards -----------------------------------------------------------

void ReadCard(const Page& page, VisibleRecipe& out, ReadLimit& limit)
{
    // A card's part holds the same part marked again ("wprm-recipe-
    // ingredients" around each "wprm-recipe-ingredient"): the outermost is
    // read. One that holds a part of the other list is the card around
    // both, and its own inner parts are read instead.
    std::unordered_set<const GumboNode*> lists[2];
    // lists[0] holds the Ingredients candidates and lists[1] the Method ones, since the index is
    // c.part == Part::Method. mixed collects list nodes that have a list of the other kind
    // somewhere below them.
    std::unordered_set<const GumboNode*> mixed;
    for (const Candidate& c : page.parts) {
        if (c.part == Part::Ingredients || c.part == Part::Method)
            lists[c.part == Part::Method].insert(c.node);
    }
    for (const Candidate& c : page.parts) {
        if (c.part != Part::Ingredients && c.part != Part::Method)
            continue;
        // Climbs from each list node and marks every ancestor that is a list of the other kind.
        // Example: a "recipe-ingredients" div that holds a "recipe-instructions" ol becomes mixed.
        const auto& other = lists[c.part == Part::Ingredients];
        const GumboNode* up = c.node->parent;
        for (int k = 0; up != nullptr && k < kMaxClimb; ++k, up = up->parent) {
            if (other.contains(up))
                mixed.insert(up);
        }
        if (limit.passed())
            return;
    }
    std::vector<const GumboNode*> taken[2];
    std::size_t first = 0;
    bool any = false;
    for (const Candidate& c : page.parts) {
        // A mixed node is never read itself. A node is skipped when an ancestor of the same kind,
        // one that is not mixed, lies within kMaxClimb, so only the outermost mark is read.
        // Example: the "wprm-recipe-ingredients" list is taken, and each "wprm-recipe-ingredient"
        // item inside it is skipped.
        if ((c.part != Part::Ingredients && c.part != Part::Method) || mixed.contains(c.node))
            continue;
        const auto& same = lists[c.part == Part::Method];
        bool inner = false;
        const GumboNode* up = c.node->parent;
        for (int k = 0; up != nullptr && k < kMaxClimb && !inner; ++k, up = up->parent)
            inner = same.contains(up) && !mixed.contains(up);
        if (inner)
            continue;
        taken[c.part == Part::Method].push_back(c.node);
        // page.parts is in document order, so first ends up as the position of the earliest list
        // taken, of either kind.
        if (!any)
            first = c.order;
        any = true;
    }
    if (!any)
        return;

    std::vector<std::string> lines[2];
    for (int k = 0; k < 2; ++k) {
        std::vector<std::vector<std::string>> seen;
        for (const GumboNode* n : taken[k]) {
            // A list counts as a repeat only when its lines equal those of an earlier list of the
            // same kind, line for line.
            std::vector<std::string> more = ListLines(n, k == 0, limit);
            // Some pages show the card twice, once for print.
            if (more.empty() || std::find(seen.begin(), seen.end(), more) != seen.end())
                continue;
            for (const std::string& l : more) {
                if (lines[k].size() < kMaxLines)
                    lines[k].push_back(l);
            }
            seen.push_back(std::move(more));
        }
    }
    // Lists found by the microformat reader stand, and the card fills only what is still missing.
    if (out.ingredients == Shown::Nowhere && !lines[0].empty()) {
        out.parts.ingredients = std::move(lines[0]);
        out.ingredients = Shown::Card;
    }
    if (out.method == Shown::Nowhere && !lines[1].empty()) {
        out.parts.method = std::move(lines[1]);
        out.method = Shown::Card;
    }
    // A card that gave neither list also gives no name, yield or time, because these parts might
    // belong to some other element of the page.
    if (out.ingredients != Shown::Card && out.method != Shown::Card)
        return;

    // The card's name is the last before its lists: a list of other
    // recipes' names may stand anywhere else on the page.
    if (out.name == Shown::Nowhere) {
        const GumboNode* name = nullptr;
        for (const Candidate& c : page.parts) {
            // The loop keeps overwriting name, so it ends with the last Name candidate before
            // first. If that name's text is empty, the name stays Nowhere.
            if (c.part == Part::Name && c.order < first)
                name = c.node;
        }
        if (name != nullptr) {
            out.parts.name = TextOf(name, limit);
            if (!out.parts.name.empty())
                out.name = Shown::Card;
        }
    }
    std::optional<long> total;
    std::optional<long> prep;
    std::optional<long> cook;
    for (const Candidate& c : page.parts) {
        // Yields are searched over the whole page, not only before first. The first text where
        // YieldNumber finds a number wins.
        if (c.part == Part::Yield && out.yield == Shown::Nowhere) {
            // The first that has a number: "Servings:" may stand apart from its "4".
            std::string text = TextOf(c.node, limit);
            if (!YieldNumber(text).empty()) {
                out.parts.yields = {std::move(text)};
                out.yield = Shown::Card;
            }
        }
        std::optional<long>* into = c.part == Part::TotalTime  ? &total
                                    : c.part == Part::PrepTime ? &prep
                                    : c.part == Part::CookTime ? &cook
                                                               : nullptr;
        // Each kind of time keeps the first value MinutesOf can read; a candidate it cannot read
        // leaves that slot open for a later one.
        if (into != nullptr && !*into)
            *into = MinutesOf(c.node, limit);
    }
    if (out.time == Shown::Nowhere) {
        // A total above zero wins. Otherwise prep and cook are added, each taken as 0 when
        // missing. Example: no total, prep 15 and cook 30 give 45. A total of 0 with prep 10 gives
        // 10.
        long minutes = total.value_or(0);
        if (minutes <= 0)
            minutes = prep.value_or(0) + cook.value_or(0);
        if (minutes > 0) {
            out.parts.minutes = minutes;
            out.time = Shown::Card;
        }
    }
}

// ---- Headings ---------------------------------------------------------------

// Whether an element ends the text a heading stands over: the page's
// navigation, footer, side bar or comments.
bool EndsText(const GumboNode* n)
{
    if (IsChrome(webhtml::TagOf(n)) || webhtml::TagOf(n) == GUMBO_TAG_FORM)
        return true;
    const std::string id = Lower(webhtml::Attribute(n, "id"));
    // The test is a substring match on the lowered id, or on any class, so id="Comments-Area" also
    // ends the text.
    return id.find("comment") != std::string::npos || AnyHolds(Classes(n), {"comment"});
}

// The lines under a heading, up to the next heading of its level or a
// higher one, or the next that names a section: its list items (one line
// each for ingredients), paragraphs and table rows. The text under it is
// what follows it inside the nearest element that holds more than the
// heading.
std::vector<std::string> SectionLines(const GumboNode* heading, int level, bool itemPerLine, ReadLimit& limit)
{
    std::vector<std::string> out;
    std::string pending;
    // Collapses the text built from inline pieces into one line. The line is kept only when it is
    // not empty, there is room under kMaxLines, and limit.spend accepts its size.
    const auto flush = [&] {
        std::string line = CollapseWhiteSpace(pending);
        pending.clear();
        if (!line.empty() && out.size() < kMaxLines && limit.spend(line.size()))
            out.push_back(std::move(line));
    };
    // With itemPerLine, all the lines of one element become a single line, so a multi-line
    // ingredient item stays one entry.
    const auto add = [&](std::vector<std::string> lines) {
        if (itemPerLine && lines.size() > 1)
            lines = {Joined(lines)};
        for (std::string& l : lines) {
            if (out.size() < kMaxLines)
                out.push_back(std::move(l));
        }
    };
    // False at the end of the section.
    std::size_t steps = 0;
    const auto visit = [&](const GumboNode* top) {
        struct Visit {
            const GumboNode* node;
            bool leaving;
        };
        // An element is pushed a second time, marked leaving, before its children. It pops after
        // them, and its flush ends the line that the element's inline text built up.
        std::vector<Visit> stack{{top, false}};
        while (!stack.empty()) {
            if (++steps % 4096 == 0 && limit.passed())
                return false;
            if (out.size() >= kMaxLines)
                return false;
            const Visit v = stack.back();
            stack.pop_back();
            const GumboNode* n = v.node;
            // Text nodes are appended raw, and whitespace nodes add a single space. flush later
            // collapses the runs of spaces.
            if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_CDATA) {
                pending += n->v.text.text;
                continue;
            }
            if (n->type == GUMBO_NODE_WHITESPACE) {
                pending.push_back(' ');
                continue;
            }
            if (!webhtml::IsElement(n))
                continue;
            const GumboTag tag = webhtml::TagOf(n);
            if (v.leaving) {
                flush();
                continue;
            }
            if (tag == GUMBO_TAG_BR) {
                flush();
                continue;
            }
            if (ShowsNoRecipe(tag))
                continue;
            if (EndsText(n))
                return false;
            Section named = kNoSection;
            // A heading at this heading's level or higher ends the section, and so does any
            // heading or bold line that names a section. Since a bold line has a level only when
            // it names one, a bold line always ends the section. A deeper heading that names
            // nothing becomes a line. Example: under an h2 "Ingredients", an h3 "For the dough" is
            // kept, while an h4 "Method" ends the section.
            if (const int l = LevelOf(n, limit, &named); l > 0) {
                if (l <= level || named != kNoSection)
                    return false;
                flush();
                add(webhtml::TextLines(n, false, limit));
                continue;
            }
            // A list item, or a block with no block child, is read whole; its subtree is not
            // walked again. The text of an li can be joined into one line, while each line of any
            // other block is added on its own.
            if (tag == GUMBO_TAG_LI || (IsBlockTag(tag) && !HasBlockChild(n))) {
                flush();
                std::vector<std::string> lines = webhtml::TextLines(n, false, limit);
                if (tag == GUMBO_TAG_LI)
                    add(std::move(lines));
                else
                    for (std::string& l : lines)
                        add({std::move(l)});
                continue;
            }
            // Inline elements such as span, a or strong add their whole text to the pending line.
            // The spaces around it are there so the text does not run into the words beside it.
            if (!IsBlockTag(tag)) {
                pending += " " + TextOf(n, limit) + " ";
                continue;
            }
            flush();
            stack.push_back({n, true});
            const GumboVector* children = webhtml::ChildrenOf(n);
            for (std::size_t i = children != nullptr ? children->length : 0; i > 0; --i)
                stack.push_back({At(children, i - 1), false});
        }
        return true;
    };

    // The element that holds the heading and more.
    const GumboNode* scope = heading;
    // Climbs while the current node is the last meaningful child of its parent, and stops at the
    // first parent that has something after it. Example: section > div > h2 "Ingredients", then
    // the ul after the div. The h2 has nothing after it in the div, so the climb moves up; the div
    // has the ul after it, so scope becomes the section.
    for (int k = 0; k < kMaxClimb; ++k) {
        const GumboNode* parent = scope->parent;
        if (parent == nullptr)
            break;
        const GumboVector* siblings = webhtml::ChildrenOf(parent);
        bool more = false;
        for (std::size_t i = scope->index_within_parent + 1; siblings != nullptr && i < siblings->length && !more; ++i)
            more = At(siblings, i)->type != GUMBO_NODE_WHITESPACE && At(siblings, i)->type != GUMBO_NODE_COMMENT;
        scope = parent;
        if (more)
            break;
    }
    // Visits, in order, what follows the heading in its parent, then what follows each ancestor
    // below scope. In the example above, the h2 has no siblings after it, and the div has the ul
    // after it, so the ul is read.
    for (const GumboNode* at = heading; at != scope && at->parent != nullptr; at = at->parent) {
        const GumboVector* siblings = webhtml::ChildrenOf(at->parent);
        for (std::size_t i = at->index_within_parent + 1; siblings != nullptr && i < siblings->length; ++i) {
            if (!visit(At(siblings, i))) {
                flush();
                return out;
            }
        }
    }
    flush();
    return out;
}

void ReadHeadings(const Page& page, VisibleRecipe& out, ReadLimit& limit)
{
    struct Named {
        int level = 0;
        Section section = kNoSection;
    };
    // Holds one entry for each heading, aligned by index with page.headings. If the limit passes,
    // the entries not yet read keep level 0 and kNoSection, so they are never tried.
    std::vector<Named> named(page.headings.size());
    for (std::size_t i = 0; i < page.headings.size() && !limit.passed(); ++i)
        named[i].level = LevelOf(page.headings[i], limit, &named[i].section);
    // The first list under an ingredients heading that has amounts, else
    // the first at all: a blog may talk of its ingredients before it lists
    // them.
    std::size_t after = 0;
    if (out.ingredients == Shown::Nowhere) {
        std::optional<std::size_t> first;
        std::vector<std::string> firstLines;
        std::size_t tried = 0;
        // At most kMaxSections ingredients headings are read. The first list that AnyAmount
        // accepts wins at once; if no list has amounts, the first list that is not empty is kept.
        for (std::size_t i = 0; i < named.size() && tried < kMaxSections && !limit.passed(); ++i) {
            if (named[i].section != kIngredients)
                continue;
            ++tried;
            std::vector<std::string> lines = SectionLines(page.headings[i], named[i].level, true, limit);
            if (lines.empty())
                continue;
            if (AnyAmount(lines)) {
                first = i;
                firstLines = std::move(lines);
                break;
            }
            if (!first) {
                first = i;
                firstLines = std::move(lines);
            }
        }
        if (first) {
            // The method search below starts at this index. It stays 0 when the ingredients were
            // found elsewhere or not at all.
            after = *first;
            out.parts.ingredients = std::move(firstLines);
            out.ingredients = Shown::Page;
        }
    }
    if (out.method != Shown::Nowhere)
        return;
    // The method after the ingredients, else the first anywhere.
    for (const std::size_t from : {after, std::size_t(0)}) {
        std::size_t tried = 0;
        for (std::size_t i = from; i < named.size() && tried < kMaxSections && !limit.passed(); ++i) {
            if (named[i].section != kMethod)
                continue;
            ++tried;
            std::vector<std::string> lines = SectionLines(page.headings[i], named[i].level, false, limit);
            if (!lines.empty()) {
                out.parts.method = std::move(lines);
                out.method = Shown::Page;
                return;
            }
        }
        // When after is 0, the first pass already searched from the start, and this break keeps
        // the same headings from being read twice.
        if (from == 0)
            break;
    }
}

// ---- The name ---------------------------------------------------------------

// A part of a title in a form to compare with a site's name or host:
// letters and digits alone, in small letters.
std::string Key(std::string_view s)
{
    // Keeps ASCII letters in small case, digits, and every byte at or above 0x80 unchanged, and
    // drops the rest. So "Kitchen Stories" and "kitchen-stories" both give "kitchenstories".
    std::string out;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80)
            out.push_back(ch);
    }
    return out;
}

bool NamesSite(std::string_view part, std::string_view siteName, std::string_view host)
{
    const std::string key = Key(part);
    // Without this check, a part made only of punctuation would match a site name that is empty or
    // has no letters.
    if (key.empty())
        return false;
    if (key == Key(siteName))
        return true;
    std::string h = Lower(Trim(host, Blanks::Control));
    if (h.starts_with("www."))
        h.erase(0, 4);
    if (h.empty())
        return false;
    if (key == Key(h))
        return true;
    // "kitchen-stories.com" for "Kitchen Stories", "godt.no" for "Godt".
    const std::size_t last = h.rfind('.');
    const std::size_t first = h.find('.');
    return (last != std::string::npos && key == Key(h.substr(0, last)))
           || (first != std::string::npos && key == Key(h.substr(0, first)));
}

// Words a page sets after a recipe's name to say what the page is.
constexpr std::string_view kGenericWords[] = {
    "recipe",  "recipes", "recept",   "recepten",  "rezept",  "rezepte",     "recette", "recettes",
    "receta",  "recetas", "ricetta",  "ricette",   "receita", "receitas",    "recepty", "recepte",
    "przepis", "resepti", "opskrift", "oppskrift", "recepti", "recipe card",
};

// Separators between the parts of a title. Each has a space on both sides, so a hyphen inside a
// word never splits the title.
constexpr std::string_view kSeparators[] = {" | ", " - ", " \xE2\x80\x93 ", " \xE2\x80\x94 ", " :: ", " \xC2\xBB "};

}  // namespace visible

bool AnyAmount(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines) {
        std::size_t replaced = 0;
        std::size_t closest = 0;
        // The replaced and closest counts from ToCookbookText are not used. A line counts as soon
        // as kitchen::ReadAmount finds an amount in its cookbook form.
        if (kitchen::ReadAmount(ToCookbookText(l, replaced, closest)).has())
            return true;
    }
    return false;
}

std::string WithoutSiteName(std::string name, std::string_view siteName, std::string_view host)
{
    using namespace visible;
    // Each round finds the rightmost separator of any kind. It cuts the tail off when the tail
    // names the site, or when the folded tail is exactly a generic word such as "recipe";
    // otherwise it stops. Example: "Banana Bread - Recipe | Kitchen Stories", with site name
    // "Kitchen Stories", loses " | Kitchen Stories" and then " - Recipe", ending as "Banana
    // Bread".
    for (int round = 0; round < 4; ++round) {
        std::size_t at = std::string::npos;
        std::size_t length = 0;
        for (std::string_view sep : kSeparators) {
            const std::size_t pos = name.rfind(sep);
            if (pos != std::string::npos && (at == std::string::npos || pos > at)) {
                at = pos;
                length = sep.size();
            }
        }
        // A separator at position 0 is not cut, because cutting it would leave an empty name.
        if (at == std::string::npos || at == 0)
            break;
        const std::string_view tail = Trim(std::string_view(name).substr(at + length), Blanks::Control);
        const std::string folded = Folded(tail);
        if (!NamesSite(tail, siteName, host)
            && std::find(std::begin(kGenericWords), std::end(kGenericWords), folded) == std::end(kGenericWords))
            break;
        name.resize(at);
    }
    // After the tails are gone, the leading part is dropped once, if it names the site and text
    // follows the separator. Example: "Godt - Pancakes" on host "godt.no" becomes "Pancakes".
    std::size_t at = std::string::npos;
    std::size_t length = 0;
    for (std::string_view sep : kSeparators) {
        const std::size_t pos = name.find(sep);
        if (pos != std::string::npos && pos < at) {
            at = pos;
            length = sep.size();
        }
    }
    if (at != std::string::npos && at + length < name.size() && NamesSite(name.substr(0, at), siteName, host))
        name.erase(0, at + length);
    return std::string(Trim(name, Blanks::Control));
}

VisibleRecipe ReadVisible(const GumboNode* root, ReadLimit& limit)
{
    using namespace visible;
    VisibleRecipe out;
    Page page;
    // Everything below reads from the Page gathered here, except that the name falls back to the
    // og:title and title text gathered by Survey.
    Survey(root, page, limit);
    out.siteName = page.siteName;
    out.address = page.ogUrl;
    // Roots are tried in document order. The first one that yields ingredients or a method ends
    // the loop, so one page's microformat fields never come from two recipes.
    for (const GumboNode* r : page.recipes) {
        if (limit.passed())
            return out;
        ReadMicroformat(r, out, limit);
        if (out.ingredients != Shown::Nowhere || out.method != Shown::Nowhere)
            break;
    }
    // The card and heading readers run only while a list is still missing, and each fills only
    // what is still Nowhere.
    if (out.ingredients == Shown::Nowhere || out.method == Shown::Nowhere)
        ReadCard(page, out, limit);
    if (out.ingredients == Shown::Nowhere || out.method == Shown::Nowhere)
        ReadHeadings(page, out, limit);
    if (out.name == Shown::Nowhere) {
        // The name comes from the first main h1 with text, then og:title, then the title element.
        // A name found any of these ways is marked Shown::Page.
        for (const GumboNode* h : page.mainHeadings) {
            if (std::string text = TextOf(h, limit); !text.empty()) {
                out.parts.name = std::move(text);
                break;
            }
        }
        if (out.parts.name.empty())
            out.parts.name = !page.ogTitle.empty() ? page.ogTitle : page.title;
        if (!out.parts.name.empty())
            out.name = Shown::Page;
    }
    return out;
}

}  // namespace pottiva::webread
