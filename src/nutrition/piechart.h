#pragma once

// The index window's pie chart of what an ingredient is made of, as a list
// of radial lines: the window draws exactly these, 2 pixels wide, over what
// the surface shows (nothing is erased first).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/nutritiontable.h"

namespace pottiva {

// The sectors in drawing order, from twelve o'clock clockwise.
enum class PieSlice { Water, Protein, Fat, Carbohydrates };

struct PieColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const PieColour&) const = default;
};

// Indexed by PieSlice; the legend uses the same colours.
inline constexpr std::array<PieColour, 4> kPieColours = {{
    {0, 0, 128},  // water, dark blue
    {128, 0, 0},  // protein, dark red
    {0, 128, 0},  // fat, dark green
    {255, 255, 0},  // carbohydrates, yellow
}};

constexpr PieColour PieColourOf(PieSlice slice)
{
    return kPieColours[static_cast<std::size_t>(slice)];
}

// The chart's own π and step, in radians; the centre and radius in twips on
// the window's surface; the width of a line in pixels.
inline constexpr double kPiePi = 3.1415;
inline constexpr double kPieStep = 0.01;
inline constexpr double kPieCentreX = 1380;
inline constexpr double kPieCentreY = 2850;
inline constexpr double kPieRadius = 1000;
inline constexpr int kPieLineWidthPixels = 2;

// One line from the centre to (x, y), in twips; the angle in radians, 0 at
// three o'clock and growing clockwise (screen y grows downwards).
struct PieLine {
    PieSlice slice;
    double angle;
    double x;
    double y;
};

struct PieChart {
    // The four values add up to 0: there is nothing to share out and nothing
    // is drawn.
    bool allZero = false;
    // Where each sector starts, and where the last one ends: −π÷2, b1, b2, b3, b4.
    std::array<double, 5> boundaries{};
    // In drawing order: each sector's lines from its start angle in steps of
    // 0.01 up to its end, start included; a sector with no share still gets
    // the one line at its start.
    std::vector<PieLine> lines;
};

// The chart of four non-negative amounts.
PieChart MakePieChart(double water, double protein, double fat, double carbohydrates);

// The chart of a record: its water, protein, fat and carbohydrates read as
// leading numbers and held to four decimals; a value the record lacks is 0.
PieChart PieChartOf(const NutritionRecord& record);

// What the window says instead of a chart when the four values add up to 0.
// UTF-8.
std::string PieAllZeroMessage(std::string_view cp1252Name);

}  // namespace pottiva
