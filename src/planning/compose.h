#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// What a day's dish label shows before its first composition, and after one
// that found nothing.
inline constexpr std::string_view kNothingYet = "(Nothing yet)";
inline constexpr std::string_view kNoSuggestion = "(No suggestion)";

inline constexpr std::array<std::string_view, 7> kDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                              "Friday", "Saturday", "Sunday"};
// Monday 0 … Sunday 6; nothing for any other text.
std::optional<std::size_t> DayIndex(std::string_view dayName);

// The kind of meal the weekly menu asks for.
enum class MealKind { Light, Casual, Special };

// The dish types the menu proposes, and where a casual dish ends.
inline constexpr std::string_view kLightDishType = "First Course";
inline constexpr std::string_view kMainDishType = "Hot dish";
inline constexpr int kCasualMaxMinutes = 50;

struct MenuWish {
    MealKind meal = MealKind::Casual;
    // Vocabulary entries (Windows-1252) that must all occur in the recipe's
    // ingredient block.
    std::vector<std::string> ingredients;
};

// A number drawn uniformly from [0, 1).
using Draw = std::function<double()>;
// A generator seeded from the time of day, as every composition of the
// window starts one. Seeded to the millisecond, so two searches within one
// second may still pick differently.
Draw TimeOfDayDraw();
// A generator with a fixed seed: the same seed draws the same numbers.
Draw SeededDraw(std::uint32_t seed);
// floor(r × count), kept within the list for any r.
std::size_t PickIndex(double r, std::size_t count);

struct Composition {
    // Every name that qualified, in cookbook order (Windows-1252).
    std::vector<std::string> candidates;
    // For each candidate, which record of its name it is (see RecipeRef).
    std::vector<std::size_t> occurrences;
    // One of them, or "(No suggestion)", and which record of its name.
    std::string suggestion;
    std::size_t suggestionOccurrence = 0;
    // The day's "+" marker: more than one candidate.
    bool more() const { return candidates.size() > 1; }
};

// Walks the cookbook's lines, collects the recipes that fit the wish and
// picks one of them with `draw`.
Composition ComposeBook(std::string_view bytes, const MenuWish& wish, const Draw& draw);
// The same on a cookbook file of the folder. A missing or unreadable file is
// an error; a zero-byte one has no recipes.
Result<Composition> Compose(const fs::path& folder, std::string_view file, const MenuWish& wish, const Draw& draw);

}  // namespace pottiva
