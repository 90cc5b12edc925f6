#include "planning/compose.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <random>
#include <unordered_map>

#include "data/leadingnumber.h"
#include "data/recipebook.h"

namespace pottiva {

namespace {

// Whether a cooking time is at most `minutes`, exactly, whatever its decimals.
bool AtMost(const Decimal& time, std::uint64_t minutes)
{
    std::uint64_t whole = time.units;
    bool fraction = false;
    for (int i = 0; i < time.places; ++i) {
        fraction = fraction || whole % 10 != 0;
        whole /= 10;
    }
    return whole < minutes || (whole == minutes && !fraction);
}

bool KindFits(MealKind meal, std::string_view type, const Decimal& time)
{
    switch (meal) {
    case MealKind::Light: return type == kLightDishType;
    case MealKind::Casual: return type == kMainDishType && AtMost(time, kCasualMaxMinutes);
    case MealKind::Special: return type == kMainDishType && !AtMost(time, kCasualMaxMinutes);
    }
    return false;
}

// Every ticked entry is a plain, case-sensitive substring of the block; an
// empty entry is found in any block.
bool HasIngredients(std::string_view block, const std::vector<std::string>& ingredients)
{
    for (const std::string& i : ingredients) {
        if (block.find(i) == std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::size_t> DayIndex(std::string_view dayName)
{
    for (std::size_t i = 0; i < kDayNames.size(); ++i) {
        if (kDayNames[i] == dayName)
            return i;
    }
    return std::nullopt;
}

Draw SeededDraw(std::uint32_t seed)
{
    auto generator = std::make_shared<std::mt19937>(seed);
    // 32 random bits over 2^32: exactly representable and always below 1.
    return [generator] { return static_cast<double>((*generator)()) / 4294967296.0; };
}

Draw TimeOfDayDraw()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const auto sinceMidnight = ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + ms;
    return SeededDraw(static_cast<std::uint32_t>(sinceMidnight));
}

std::size_t PickIndex(double r, std::size_t count)
{
    if (count == 0 || !(r > 0))
        return 0;
    const auto index = static_cast<std::size_t>(r * static_cast<double>(count));
    return index < count ? index : count - 1;
}

Composition ComposeBook(std::string_view bytes, const MenuWish& wish, const Draw& draw)
{
    Composition c;
    // The accumulator: what has been read of the record so far. A time of
    // zero is an unknown time.
    std::string_view name;
    std::string_view type;
    Decimal time;
    // The ingredient block of the record: its lines after "[IND]" up to and
    // including "[GÖRA]", each with CR LF, as the substring test sees them.
    std::string block;
    // Records of each name so far: a candidate is the record that fits,
    // which need not be the first of its name.
    std::unordered_map<std::string_view, std::size_t> seen;
    std::size_t occurrence = 0;

    LineCursor cur(bytes);
    while (!cur.atEnd()) {
        std::string_view last = cur.next();
        if (last == tag::kIngredients) {
            block.clear();
            while (!cur.atEnd()) {
                last = cur.next();
                block.append(last);
                block.append(kCrLf);
                if (last == tag::kMethod)
                    break;
            }
        }
        if (last == tag::kName) {
            if (cur.atEnd())
                break;
            // A new record starts from nothing. Without this, a record that
            // is never judged (an empty time) would lend its type and its
            // ingredients to the next one, which would be judged as soon as
            // its "[TID]" is read, and each record after it would be judged
            // with the type of the one before.
            type = {};
            time = {};
            block.clear();
            name = cur.next();
            occurrence = seen[name]++;
        } else if (last == tag::kType) {
            type = cur.atEnd() ? std::string_view() : cur.next();
        } else if (last == tag::kTime) {
            time = cur.atEnd() ? Decimal{} : LeadingNumber(cur.next());
        }
        if (!name.empty() && !type.empty() && !time.isZero()) {
            if (KindFits(wish.meal, type, time) && HasIngredients(block, wish.ingredients)) {
                c.candidates.emplace_back(name);
                c.occurrences.push_back(occurrence);
            }
            name = {};
            type = {};
            time = {};
        }
    }

    if (c.candidates.empty()) {
        c.suggestion = kNoSuggestion;
    } else {
        const std::size_t pick = PickIndex(draw(), c.candidates.size());
        c.suggestion = c.candidates[pick];
        c.suggestionOccurrence = c.occurrences[pick];
    }
    return c;
}

Result<Composition> Compose(const fs::path& folder, std::string_view file, const MenuWish& wish, const Draw& draw)
{
    auto mapped = MappedFile::open(FileIn(folder, file));
    if (!mapped)
        return mapped.error();
    return ComposeBook(mapped->bytes(), wish, draw);
}

}  // namespace pottiva
