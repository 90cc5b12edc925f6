#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nutrition/piechart.h"
#include "nutritionfixture.h"

using namespace pottiva;

namespace {

constexpr double kTop = -kPiePi / 2;
constexpr double kTurn = 2 * kPiePi;

NutritionRecord RecordOf(std::vector<std::string> values)
{
    return {"Food", std::move(values)};
}

std::vector<PieLine> LinesOf(const PieChart& chart, PieSlice slice)
{
    std::vector<PieLine> out;
    for (const auto& l : chart.lines) {
        if (l.slice == slice)
            out.push_back(l);
    }
    return out;
}

// What every chart must hold whatever its shares: sectors in order, each
// from its start in steps of 0.01 up to its end, every line ending on the
// circle round the centre.
void ExpectWellFormed(const PieChart& chart)
{
    ASSERT_FALSE(chart.allZero);
    EXPECT_DOUBLE_EQ(chart.boundaries[0], kTop);
    EXPECT_DOUBLE_EQ(chart.boundaries[4], kTop + kTurn);
    const PieSlice order[] = {PieSlice::Water, PieSlice::Protein, PieSlice::Fat, PieSlice::Carbohydrates};
    std::size_t next = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        const auto lines = LinesOf(chart, order[s]);
        ASSERT_FALSE(lines.empty());
        const double start = chart.boundaries[s];
        const double end = chart.boundaries[s + 1];
        EXPECT_DOUBLE_EQ(lines.front().angle, start);
        EXPECT_LE(lines.back().angle, std::max(start, end));
        EXPECT_LT(end - lines.back().angle, kPieStep + 1e-9);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].angle, start + i * kPieStep, 1e-12);
            EXPECT_NEAR(std::hypot(lines[i].x - kPieCentreX, lines[i].y - kPieCentreY), kPieRadius, 1e-9);
            EXPECT_EQ(chart.lines[next++].slice, order[s]);  // sectors do not interleave
        }
    }
    EXPECT_EQ(next, chart.lines.size());
}

}  // namespace

TEST(PieChart, KnownRecordStartsAtTwelveAndRunsClockwise)
{
    // Whole milk: water 88.13, protein 3.15, fat 3.25, carbohydrates 4.8 g.
    const PieChart chart =
        PieChartOf(RecordOf({"255", "61", "88.13", "3.15", "3.25", "4.8", "113", "0.03", "0.0456", "0"}));
    ExpectWellFormed(chart);
    const double total = 88.13 + 3.15 + 3.25 + 4.8;
    EXPECT_DOUBLE_EQ(chart.boundaries[1], kTop + 88.13 / total * kTurn);
    EXPECT_DOUBLE_EQ(chart.boundaries[2], kTop + (88.13 + 3.15) / total * kTurn);
    EXPECT_DOUBLE_EQ(chart.boundaries[3], kTop + (88.13 + 3.15 + 3.25) / total * kTurn);

    // The first line points up, at twelve o'clock; with π as 3.1415 it leans
    // a twentieth of a twip to the right.
    const PieLine& first = chart.lines.front();
    EXPECT_EQ(first.slice, PieSlice::Water);
    EXPECT_NEAR(first.x, 1380 + 1000 * std::cos(-3.1415 / 2), 1e-9);
    EXPECT_GT(first.x, 1380.04);
    EXPECT_NEAR(first.y, 1850, 1e-3);
    // A quarter of the way round (clockwise on screen) the water points to
    // three o'clock: x grows, y back at the centre.
    const PieLine& quarter = chart.lines[157];
    EXPECT_NEAR(quarter.x, 2380, 0.5);
    EXPECT_NEAR(quarter.y, 2850, 5);
    // Milk is mostly water: 88.13 / 99.33 of 628.3 steps, start included.
    EXPECT_EQ(LinesOf(chart, PieSlice::Water).size(), 558u);
    EXPECT_EQ(LinesOf(chart, PieSlice::Carbohydrates).size(), 31u);
    EXPECT_EQ(PieColourOf(PieSlice::Water), (PieColour{0, 0, 128}));
    EXPECT_EQ(PieColourOf(PieSlice::Protein), (PieColour{128, 0, 0}));
    EXPECT_EQ(PieColourOf(PieSlice::Fat), (PieColour{0, 128, 0}));
    EXPECT_EQ(PieColourOf(PieSlice::Carbohydrates), (PieColour{255, 255, 0}));
}

TEST(PieChart, AZeroShareIsOneLineAtItsStart)
{
    // No fat: one dark green line where protein ends and carbohydrates begin.
    const PieChart noFat = MakePieChart(50, 25, 0, 25);
    ExpectWellFormed(noFat);
    const auto fat = LinesOf(noFat, PieSlice::Fat);
    ASSERT_EQ(fat.size(), 1u);
    EXPECT_EQ(fat[0].angle, noFat.boundaries[2]);
    EXPECT_EQ(noFat.boundaries[2], noFat.boundaries[3]);
    EXPECT_DOUBLE_EQ(noFat.boundaries[2], kTop + 0.75 * kTurn);
    // Half the turn is water: from twelve to six o'clock.
    EXPECT_DOUBLE_EQ(noFat.boundaries[1], kTop + kPiePi);

    // Only water: the other three are single lines at the end of the turn.
    const PieChart water = MakePieChart(100, 0, 0, 0);
    ExpectWellFormed(water);
    EXPECT_EQ(LinesOf(water, PieSlice::Water).size(), 629u);
    for (PieSlice s : {PieSlice::Protein, PieSlice::Fat, PieSlice::Carbohydrates}) {
        ASSERT_EQ(LinesOf(water, s).size(), 1u);
        EXPECT_DOUBLE_EQ(LinesOf(water, s)[0].angle, kTop + kTurn);
    }
}

TEST(PieChart, RecordValuesAreReadAsLeadingNumbersHeldToFourDecimals)
{
    // Water below half a ten-thousandth is held as 0; "25 g" reads as 25; a
    // comma ends the number; a record cut short lacks its carbohydrates.
    const PieChart chart = PieChartOf(RecordOf({"1", "1", "0.00004", "25 g", "25,9"}));
    ExpectWellFormed(chart);
    EXPECT_EQ(LinesOf(chart, PieSlice::Water).size(), 1u);
    EXPECT_EQ(LinesOf(chart, PieSlice::Carbohydrates).size(), 1u);
    EXPECT_DOUBLE_EQ(chart.boundaries[2], kTop + 0.5 * kTurn);
}

TEST(PieChart, NothingToShareDrawsNothingAndSaysSo)
{
    for (const auto& values : std::vector<std::vector<std::string>>{
             {"0", "0", "0", "0", "0", "0"}, {"40", "10"}, {}, {"1", "1", "x", "-5", ",5", ""}}) {
        const PieChart chart = PieChartOf(RecordOf(values));
        EXPECT_TRUE(chart.allZero) << testing::PrintToString(values);
        EXPECT_TRUE(chart.lines.empty());
    }
    const std::string message = PieAllZeroMessage("Salt, r\xE5");
    EXPECT_NE(message.find("\"Salt, r\xC3\xA5\""), std::string::npos) << message;
}

TEST(PieChart, OddNumbersStayBounded)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(MakePieChart(nan, 1, 1, 1).allZero);
    EXPECT_LE(MakePieChart(inf, 1, 1, 1).lines.size(), 4u * 630u);
    EXPECT_LE(MakePieChart(1e300, 1e300, 1e-300, 0).lines.size(), 4u * 630u);
    // Huge but finite values from a table still share out the turn.
    ExpectWellFormed(PieChartOf(RecordOf({"0", "0", std::string(60, '9'), "1", "0", "1"})));
}
