#include "kitchen/shopping.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "data/asciichars.h"
#include "data/codec.h"
#include "kitchen/arithmetic.h"
#include "kitchen/newingredients.h"

namespace pottiva::kitchen {
namespace {

std::string_view LastWord(std::string_view text)
{
    text = Trim(text, Blanks::SpaceTab);
    const std::size_t space = text.find_last_of(" \t");
    return space == std::string_view::npos ? text : text.substr(space + 1);
}

// A text compared as the fridge compares: small letters, and each word
// without its plural ending.
std::string Folded(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    text = Trim(text, Blanks::SpaceTab);
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && !IsBlank(text[j]))
            ++j;
        if (!out.empty())
            out += ' ';
        out += Singular(LowerCp1252(text.substr(i, j - i)));
        while (j < text.size() && IsBlank(text[j]))
            ++j;
        i = j;
    }
    return out;
}

bool IsHeading(std::string_view line, const Amount& a)
{
    const std::string_view t = TrimEnd(line, Blanks::SpaceTab);
    return !a.has() && (t.ends_with(':') || t.starts_with("MMMMM") || t.starts_with("-----"));
}

// Lines of one ingredient that add up: the same key and the same kind of
// measure (a volume, a mass, or the same count).
struct Group {
    std::string key;
    std::string name;  // the ingredient as the first line of it names it
    std::string pluralName;  // a name of it met with a plural ending, if any
    Dimension dimension = Dimension::Count;
    const Unit* countUnit = nullptr;  // the unit of a count; nullptr: pieces
    std::string countWord;  // that unit as the first line writes it ("tins")
    bool hasAmount = false;
    bool unusable = false;
    Quantity sum;  // in millilitres or grams; a count as it is
    std::vector<const Unit*> units;  // every unit the lines use, in order met
    double metricShare = 0;  // how much of the sum came in metric measures
    double usShare = 0;  // ... and in US ones
    std::vector<std::string> from;
    std::string asWritten;  // a line without an amount, or one that cannot be added
};

// The measure a sum of volumes or masses reads best in: of the units the
// lines used (those of the system most of the sum came in), the largest one
// the sum fills at least once; spoons that add up to a larger measure
// become it.
const Unit* BestUnit(const Group& g)
{
    const MeasureSystem system = g.usShare > g.metricShare ? MeasureSystem::Us : MeasureSystem::Metric;
    std::vector<const Unit*> candidates;
    for (const Unit* u : g.units) {
        if (u->system == system)
            candidates.push_back(u);
    }
    // Grams are always at hand for a metric mass: a third of a kilo reads
    // better as 335 g than as 0.3 kg.
    if (system == MeasureSystem::Metric && g.dimension == Dimension::Mass)
        candidates.push_back(FindUnit("g"));
    if (candidates.empty())
        candidates.push_back(FindUnit("ml"));
    const double total = g.sum.high;
    if (g.dimension == Dimension::Volume) {
        const bool us = system == MeasureSystem::Us;
        const char* const ladder[] = {us ? "tsp" : "krm", us ? "tbsp" : "tsk", us ? "cup" : "msk", us ? "" : "dl"};
        // A spoon sum climbs the ladder (three teaspoons make a tablespoon;
        // four tablespoons a quarter cup; a decilitre of tablespoons is a
        // decilitre); a larger unit of the lines' own is kept as it is.
        const Unit* best = nullptr;
        for (const Unit* u : candidates) {
            if (u->fractions && (best == nullptr || u->base > best->base))
                best = u;
        }
        if (best != nullptr) {
            for (const char* id : ladder) {
                const Unit* step = *id != '\0' ? FindUnit(id) : nullptr;
                if (step == nullptr || step->base <= best->base)
                    continue;
                const double threshold = step->id == "cup" ? step->base / 4 : step->base;
                if (total + 1e-9 >= threshold)
                    best = step;
            }
            candidates.push_back(best);
        }
    }
    const Unit* chosen = nullptr;
    for (const Unit* u : candidates) {
        if (total + 1e-9 >= u->base && (chosen == nullptr || u->base > chosen->base))
            chosen = u;
    }
    if (chosen == nullptr) {
        for (const Unit* u : candidates) {
            if (chosen == nullptr || u->base < chosen->base)
                chosen = u;
        }
    }
    return chosen;
}

std::string GroupText(const Group& g, char mark)
{
    if (!g.hasAmount || g.unusable)
        return g.asWritten;
    const Unit* unit = g.dimension == Dimension::Count ? g.countUnit : BestUnit(g);
    Quantity q = g.sum;
    if (g.dimension != Dimension::Count)
        q = {q.low / unit->base, q.high / unit->base};
    const std::string amount = FormatQuantity(q, unit, DecimalMarkFor(unit, mark));
    if (amount.empty())
        return g.asWritten;
    const bool plural = Plural(amount);
    std::string out = amount + ' ';
    if (g.dimension == Dimension::Count && unit != nullptr)
        out += UnitWordFor(g.countWord, plural) + ' ';
    else if (unit != nullptr)
        out += std::string(plural ? unit->plural : unit->singular) + ' ';
    out += plural && !g.pluralName.empty() ? g.pluralName : g.name;
    return out;
}

using VocabularyOrder = std::unordered_map<std::string, std::size_t>;

// The vocabulary folded once, each entry with its place: its order is the
// list's order.
VocabularyOrder FoldedVocabulary(const std::vector<std::string>& vocabulary)
{
    VocabularyOrder order;
    for (std::size_t i = 0; i < vocabulary.size(); ++i) {
        if (!vocabulary[i].empty())
            order.emplace(Folded(vocabulary[i]), i);
    }
    return order;
}

// The same readings the fridge tries, in its order: the line's last word,
// then (ReadIngredient) its ingredient's name and that name's last word.
std::string KeyOf(std::string_view line, const VocabularyOrder& vocabulary)
{
    const IngredientReading read = ReadIngredient(line);
    for (const std::string_view c : {LastWord(line), std::string_view(read.name), std::string_view(read.word)}) {
        if (c.empty())
            continue;
        if (auto it = vocabulary.find(Folded(c)); it != vocabulary.end())
            return it->first;
    }
    return Folded(read.name.empty() ? Trim(line, Blanks::SpaceTab) : std::string_view(read.name));
}

}  // namespace

std::string Singular(std::string_view w)
{
    if (w.size() > 4 && w.ends_with("ies"))
        return std::string(w.substr(0, w.size() - 3)) + 'y';
    if (w.size() > 3 && w.ends_with("es")) {
        const std::string_view stem = w.substr(0, w.size() - 2);
        if (stem.ends_with('s') || stem.ends_with('x') || stem.ends_with('z') || stem.ends_with("ch")
            || stem.ends_with("sh") || stem.ends_with('o'))
            return std::string(stem);
    }
    if (w.size() > 2 && w.ends_with('s') && !w.ends_with("ss") && !w.ends_with("us") && !w.ends_with("is"))
        return std::string(w.substr(0, w.size() - 1));
    return std::string(w);
}

std::string IngredientKey(std::string_view line, const std::vector<std::string>& vocabulary)
{
    return KeyOf(line, FoldedVocabulary(vocabulary));
}

ShoppingList MergeShopping(const std::vector<ListedRecipe>& recipes, const std::vector<std::string>& vocabulary,
                           const std::vector<std::string>& atHome, const GramsPerMl& density)
{
    const VocabularyOrder vocabularyOrder = FoldedVocabulary(vocabulary);
    std::vector<std::string> home;
    for (const auto& w : atHome)
        home.push_back(Folded(w));

    std::vector<std::string> allLines;
    for (const auto& r : recipes)
        allLines.insert(allLines.end(), r.recipe.ingredients.begin(), r.recipe.ingredients.end());
    const char mark = DecimalMarkOf(allLines);

    std::vector<Group> groups;
    for (const auto& listed : recipes) {
        for (const auto& line : listed.recipe.ingredients) {
            if (Trim(line, Blanks::SpaceTab).empty())
                continue;
            const Amount a = ReadAmount(line);
            if (IsHeading(line, a))
                continue;
            const std::string key = KeyOf(line, vocabularyOrder);
            const std::string_view rawName = IngredientName(line);
            const std::string name(rawName.empty() ? Trim(line, Blanks::SpaceTab) : rawName);
            const bool usable = a.has() && a.usable && std::isfinite(listed.factor) && listed.factor > 0;
            Dimension dim = Dimension::Count;
            const Unit* countUnit = nullptr;
            if (a.has() && a.unit != nullptr) {
                dim = a.unit->dimension;
                if (dim == Dimension::Count)
                    countUnit = a.unit;
            }
            Group* g = nullptr;
            if (usable) {
                for (auto& other : groups) {
                    if (other.key == key && other.hasAmount && !other.unusable && other.dimension == dim
                        && (dim != Dimension::Count || other.countUnit == countUnit)) {
                        g = &other;
                        break;
                    }
                }
            } else if (!a.has()) {
                // Without an amount: once, and only where the ingredient has
                // no line of its own yet.
                bool listed_ = false;
                for (auto& other : groups) {
                    if (other.key == key) {
                        other.from.push_back(line);
                        listed_ = true;
                        break;
                    }
                }
                if (listed_)
                    continue;
            }
            if (g == nullptr) {
                groups.push_back({});
                g = &groups.back();
                g->key = key;
                g->name = name;
                g->dimension = dim;
                g->countUnit = countUnit;
                if (countUnit != nullptr)
                    g->countWord = std::string(line.substr(a.unitBegin, a.unitEnd - a.unitBegin));
                g->hasAmount = a.has();
                g->unusable = a.has() && !usable;
                g->asWritten = std::string(Trim(line, Blanks::SpaceTab));
            }
            g->from.push_back(line);
            if (!usable)
                continue;
            double base = 1;
            if (dim != Dimension::Count)
                base = a.unit->base;
            g->sum.low += a.quantity->low * listed.factor * base;
            g->sum.high += a.quantity->high * listed.factor * base;
            if (a.unit != nullptr && dim != Dimension::Count) {
                g->units.push_back(a.unit);
                (a.unit->system == MeasureSystem::Us ? g->usShare : g->metricShare) +=
                    a.quantity->high * listed.factor * base;
            }
            if (g->pluralName.empty() && Folded(LastWord(name)) != LowerCp1252(LastWord(name)))
                g->pluralName = name;
        }
    }
    // A volume of a food whose weight is known joins its mass: a cup of
    // flour and 200 g of flour are bought as one bag.
    if (density) {
        for (auto& v : groups) {
            if (!v.hasAmount || v.unusable || v.dimension != Dimension::Volume || v.from.empty())
                continue;
            for (auto& m : groups) {
                if (&m == &v || m.key != v.key || !m.hasAmount || m.unusable || m.dimension != Dimension::Mass)
                    continue;
                const auto d = density(v.name);
                if (!d || !(*d > 0) || !std::isfinite(*d))
                    break;
                m.sum.low += v.sum.low * *d;
                m.sum.high += v.sum.high * *d;
                m.metricShare += v.metricShare * *d;
                m.usShare += v.usShare * *d;
                m.from.insert(m.from.end(), v.from.begin(), v.from.end());
                v.from.clear();
                break;
            }
        }
        std::erase_if(groups, [](const Group& g) { return g.from.empty(); });
    }
    // A line without an amount that came before the ingredient's first line
    // with one gives way to it.
    std::vector<Group> kept;
    for (auto& g : groups) {
        if (!g.hasAmount) {
            const bool withAmount = std::any_of(groups.begin(), groups.end(),
                                                [&](const Group& o) { return o.key == g.key && o.hasAmount; });
            if (withAmount) {
                for (auto& o : groups) {
                    if (o.key == g.key && o.hasAmount) {
                        o.from.insert(o.from.end(), g.from.begin(), g.from.end());
                        break;
                    }
                }
                continue;
            }
        }
        kept.push_back(std::move(g));
    }

    // Vocabulary order, then the rest alphabetically; the lines of one
    // ingredient next to each other, in the order they were met.
    std::vector<std::size_t> order(kept.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto rank = [&](const Group& g) {
        auto it = vocabularyOrder.find(g.key);
        return it == vocabularyOrder.end() ? vocabulary.size() : it->second;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const Group& a = kept[x];
        const Group& b = kept[y];
        const std::size_t ra = rank(a);
        const std::size_t rb = rank(b);
        if (ra != rb)
            return ra < rb;
        if (a.key != b.key)
            return a.key < b.key;
        return x < y;
    });

    ShoppingList list;
    for (const std::size_t i : order) {
        const Group& g = kept[i];
        ShoppingLine line{GroupText(g, mark), g.key, g.from};
        if (std::find(home.begin(), home.end(), g.key) != home.end()) {
            list.leftOut.push_back(std::move(line.text));
            continue;
        }
        list.lines.push_back(std::move(line));
    }
    return list;
}

std::vector<std::string> ShoppingText(const ShoppingList& list)
{
    std::vector<std::string> out;
    for (const auto& l : list.lines)
        out.push_back(l.text);
    if (!list.leftOut.empty()) {
        out.emplace_back();
        out.emplace_back("Left out, at home:");
        for (const auto& l : list.leftOut)
            out.push_back(l);
    }
    return out;
}

}  // namespace pottiva::kitchen
