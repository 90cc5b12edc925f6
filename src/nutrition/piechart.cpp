#include "nutrition/piechart.h"

#include <cmath>

#include "data/codec.h"

namespace pottiva {

namespace {

// A whole turn in steps of 0.01 is 629 lines; no sector needs more, whatever
// odd numbers it is given.
constexpr int kMaxSectorLines = 630;

void AddSector(PieChart& chart, PieSlice slice, double start, double end)
{
    // The angle is worked out from the start each time rather than summed,
    // so a long sector does not drift past its end.
    for (int i = 0; i < kMaxSectorLines; ++i) {
        const double t = start + i * kPieStep;
        if (i > 0 && t > end)
            break;
        chart.lines.push_back(
            {slice, t, kPieCentreX + kPieRadius * std::cos(t), kPieCentreY + kPieRadius * std::sin(t)});
    }
}

}  // namespace

PieChart MakePieChart(double water, double protein, double fat, double carbohydrates)
{
    PieChart chart;
    const double total = water + protein + fat + carbohydrates;
    if (!(total > 0)) {
        chart.allZero = true;
        return chart;
    }
    const double twoPi = 2 * kPiePi;
    const double top = -kPiePi / 2;
    chart.boundaries = {
        top,
        top + (water / total) * twoPi,
        top + ((water + protein) / total) * twoPi,
        top + ((water + protein + fat) / total) * twoPi,
        top + twoPi,
    };
    const PieSlice slices[] = {PieSlice::Water, PieSlice::Protein, PieSlice::Fat, PieSlice::Carbohydrates};
    for (std::size_t s = 0; s < 4; ++s)
        AddSector(chart, slices[s], chart.boundaries[s], chart.boundaries[s + 1]);
    return chart;
}

PieChart PieChartOf(const NutritionRecord& record)
{
    auto held = [&](std::size_t index) { return record.number(index).roundedTo(4); };
    return MakePieChart(held(kWater), held(kProtein), held(kFat), held(kCarbohydrates));
}

std::string PieAllZeroMessage(std::string_view cp1252Name)
{
    return "Water, protein, fat and carbohydrates of \"" + Cp1252ToUtf8(cp1252Name)
           + "\" are all 0, so there is no chart to draw.";
}

}  // namespace pottiva
