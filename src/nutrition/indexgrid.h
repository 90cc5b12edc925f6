#pragma once

// The numbers of the nutrition index window, in twips: its size on the
// screen, the grid's headings, font sizes and column widths, and the grid's
// size after a resize. No Qt: the window measures and draws, these decide.

#include <array>
#include <optional>
#include <string_view>

#include "data/placement.h"
#include "nutrition/nutritiontable.h"

namespace pottiva {

// Row 0 of the grid, columns 1 to 10, in the order of a record's values.
// The name column has no heading.
inline constexpr std::array<std::string_view, kNutritionValueCount> kNutritionHeadings = {
    "kJ",         "kcal",    "Water g",       "Protein g",  "Fat g", "Carb.-hydrates g",
    "Kalcium mg", "Iron mg", "Vitamine A mg", "Vitamine C",
};

// The font sizes offered, and the one chosen when the window opens.
inline constexpr std::array<int, 10> kIndexFontSizes = {6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
inline constexpr int kIndexDefaultFontSize = 8;

// size × 2 × 0.06 × 2300 and size × 2 × 0.09 × 800, each rounded to a whole
// twip: the products are whole already.
constexpr int IndexNameColumnWidth(int fontSize)
{
    return fontSize * 276;
}
constexpr int IndexValueColumnWidth(int fontSize)
{
    return fontSize * 144;
}

// The window as it opens: the screen less 100 twips across and 1100 down,
// centred across, its top 500 twips above the vertical centre.
constexpr TwipRect IndexWindowRect(int screenWidth, int screenHeight)
{
    const int width = screenWidth - 100;
    const int height = screenHeight - 1100;
    return {(screenWidth - width) / 2, (screenHeight - height) / 2 - 500, width, height};
}

struct TwipSize {
    int width = 0;
    int height = 0;
    bool operator==(const TwipSize&) const = default;
};

// The grid's size for the window's outer size, its left and top edges staying
// where they are. Nothing when the window is too small for a grid (a
// minimised window): the grid then keeps its size.
constexpr std::optional<TwipSize> IndexGridSize(int windowWidth, int windowHeight, int gridLeft)
{
    const TwipSize size{windowWidth - 350 - gridLeft, windowHeight - 950};
    if (size.width < 0 || size.height < 0)
        return std::nullopt;
    return size;
}

}  // namespace pottiva
