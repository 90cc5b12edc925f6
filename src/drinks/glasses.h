#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "data/textfile.h"

namespace pottiva {

inline constexpr int kGlassCount = 15;

// One glass type. Its name is spelt differently in different places of the
// program, and each place compares exactly, so every spelling is kept.
struct GlassType {
    std::string_view menuName;  // the filter item's caption; what the new and edit windows write
    std::string_view viewName;  // the glass line the drink card recognises
    std::string_view editName;  // the glass line the edit window recognises when it opens
    std::string_view picture;  // shown by the card and by the edit window as it opens
    std::string_view choicePicture;  // shown when the glass is chosen in a glass list
};

// In the order of the filter menu's items, which is also the alphabetical
// order of the glass lists.
extern const std::array<GlassType, kGlassCount> kGlassTypes;

// The row whose name matches a drink's glass line exactly, in the place
// that asks; nothing for any other line.
std::optional<int> GlassForMenu(std::string_view glassLine);
std::optional<int> GlassForView(std::string_view glassLine);
std::optional<int> GlassForEdit(std::string_view glassLine);

// The glass filter of the drink list: "No filter", or the checked glasses.
struct GlassFilter {
    bool noFilter = true;
    std::array<bool, kGlassCount> checked{};

    // A drink is listed when there is no filter, or when the filter item
    // whose caption equals its glass line is checked. A glass line that
    // equals no caption is never listed through a filter.
    bool lists(std::string_view glassLine) const;
};

// A file in `folder` whose name equals `name` without regard to ASCII case:
// the windows ask for "beer.bmp" and "Beer.bmp" alike. The exact name wins
// when it is there. Nothing when no file matches.
std::optional<fs::path> FindFileIgnoringCase(const fs::path& folder, std::string_view name);

}  // namespace pottiva
