/*
 * Tests the nutrition calculator. It covers one entry's share from grams and a per-100 g value,
 * the text shown for each total, and the keys and texts an amount field refuses. It also covers
 * amount parsing, the Meal list, and CountMeal over a parsed table or over index.txt in a folder.
 * Each entry's share is rounded on its own, halves to even, and the totals are sums of those
 * rounded shares. Entries whose name is not in the table are listed by position in missing and
 * left out of the totals, without failing the count.
 */
#include <gtest/gtest.h>

#include <limits>

#include "nutrition/calculator.h"
#include "nutritionfixture.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// Values chosen for the rounding rules: Fat has 2 g fat and 3.5 kcal, Iron 1 mg iron.
const std::string kTable = test::NutritionBytes({
    {"Butter", "3000", "717", "15.87", "0.85", "81.11", "0.06", "24", "0.02", "0.6842", "0"},
    {"Fat", "15", "3.5", "90", "1", "2", "3", "4", "5", "6", "7"},
    {"Iron", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0"},
    {"Milk", "255", "61", "88.13", "3.15", "3.25", "4.8", "113", "0.03", "0.0456", "0"},
});

std::vector<std::string> EmptyTexts()
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kNutritionValueCount; ++i)
        texts.push_back(EmptyTotalText(i));
    return texts;
}

}  // namespace

TEST(Calculator, EachEntryIsRoundedOnItsOwnHalvesToEven)
{
    // share is grams × per100g / 100 after rounding; for example 150 × 2 / 100 = 3.
    struct Case {
        const char* grams;
        const char* per100g;
        long long share;
    };
    // The rounding uses the exact decimal product: 12.5 g × 8 / 100 = 1 shows fractional grams are
    // kept, and 9999 × 0.6842 / 100 = 68.41… rounds down.
    const Case cases[] = {
        {"150", "2", 3},  // 3.0
        {"10", "3.5", 0},  // 0.35
        {"50", "1", 0},  // 0.5 → even 0
        {"150", "1", 2},  // 1.5 → even 2
        {"250", "1", 2},  // 2.5 → even 2
        {"350", "1", 4},  // 3.5 → even 4
        {"30", "5", 2},  // 1.5, which binary fractions make 1.4999…
        {"70", "5", 4},  // 3.5, binary 3.4999…
        {"90", "5", 4},  // 4.5
        {"51", "1", 1},  // 0.51
        {"0", "3774", 0},        {"9999", "3774", 377362},  // 377362.26
        {"1000", "3277", 32770},  // one share past the 16-bit range
        {"12.5", "8", 1},        {"0.5", "0.0456", 0},     {"9999", "0.6842", 68},  // 68.413…
    };
    for (const auto& c : cases)
        EXPECT_EQ(Contribution(LeadingNumber(c.grams), LeadingNumber(c.per100g)), c.share)
            << c.grams << " g x " << c.per100g;

    // Thirty nines times thirty nines is far past long long, and Contribution must stop at its
    // maximum instead of wrapping.
    const Decimal most = LeadingNumber(std::string(30, '9'));
    EXPECT_EQ(Contribution(most, most), std::numeric_limits<long long>::max());
}

TEST(Calculator, TotalsShowTheirUnitsAndStartAtZero)
{
    // The two energy totals have no unit, the next four are in grams and the last four in
    // milligrams, each followed by a space.
    EXPECT_EQ(EmptyTexts(), (std::vector<std::string>{"0 ", "0 ", "0 g ", "0 g ", "0 g ", "0 g ", "0 mg ", "0 mg ",
                                                      "0 mg ", "0 mg "}));
    EXPECT_EQ(TotalText(kEnergyKj, 40000), "40000 ");
    EXPECT_EQ(TotalText(kFat, 3), "3 g ");
    EXPECT_EQ(TotalText(kVitaminC, 12), "12 mg ");
    EXPECT_EQ(kTotalLabels.front(), "Energy (kJ)");
    EXPECT_EQ(kTotalLabels[kCarbohydrates], "carbonhydrates:");
}

TEST(Calculator, AmountKeysRefuseLettersAndWhatLiesBetween)
{
    // The codes sit on the boundaries: '@', just below 'A', passes; 'A' through '{', 127 and 0x80
    // are refused; 247 and 255 pass.
    for (int code : std::initializer_list<int>{'0', '5', '9', ' ', '.', ',', '-', '@', 13, 8, 0, 247, 255})
        EXPECT_FALSE(IsRefusedAmountKey(static_cast<unsigned char>(code))) << code;
    for (int code : std::initializer_list<int>{'A', 'Z', '[', '_', 'a', 'z', '{', 127, 0x80, 0xC4, 0xD6, 0xE4, 0xF6})
        EXPECT_TRUE(IsRefusedAmountKey(static_cast<unsigned char>(code))) << code;

    // As the window receives keys, in UTF-8.
    for (const char* text : {"", "5", "12.5", " ", "\xC3\xB7", "\xC3\xBF"})  // ÷ ÿ
        EXPECT_FALSE(IsRefusedAmountText(text)) << text;
    for (const char* text :
         {"A", "\xC3\xB6", "\xC3\x96", "12g", "\xE2\x82\xAC", "\xCE\xA9", "\xFF"})  // ö Ö € Ω, bad UTF-8
        EXPECT_TRUE(IsRefusedAmountText(text)) << text;
}

TEST(Calculator, AnAmountMustBeANumber)
{
    // Spaces around the digits and a leading point are allowed.
    for (const char* ok : {"150", "0", " 12 ", "12.5", ".5", "9999"})
        EXPECT_TRUE(ParseAmount(ok)) << ok;
    // Signs, a comma, two points, an inner space and an over-long number are refused, and each
    // message quotes the input.
    const std::string bads[] = {"", " ", ".", "..", "1,5", "-5", "+5", "1.2.3", "1 2", "#", std::string(30, '9')};
    for (const auto& bad : bads) {
        auto r = ParseAmount(bad);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().code, ErrorCode::Refused);
        EXPECT_NE(r.error().message.find("\"" + bad + "\""), std::string::npos) << r.error().message;
    }
    Meal meal;
    // A refused add leaves the list as it was.
    ASSERT_TRUE(meal.add("Milk", "100"));
    EXPECT_FALSE(meal.add("Milk", "1,5"));
    EXPECT_EQ(meal.entries(), (std::vector<MealEntry>{{"Milk", "100"}}));
}

TEST(Calculator, TotalsOfAMeal)
{
    const NutritionTable table = ParseNutritionTable(kTable);
    Meal meal;
    ASSERT_TRUE(meal.add("Fat", "150"));
    ASSERT_TRUE(meal.add("Fat", "10"));
    auto count = CountMeal(table, meal.entries());
    ASSERT_TRUE(count);
    // kJ 22.5 → 22 plus 1.5 → 2; kcal 5.25 → 5 plus 0.35 → 0; fat 3 plus 0.2 → 0;
    // iron 7.5 → 8 plus 0.5 → 0; vitamin C 10.5 → 10 plus 0.7 → 1.
    EXPECT_EQ(count->totals, (MealTotals{24, 5, 144, 2, 3, 4, 6, 8, 10, 11}));
    EXPECT_TRUE(count->missing.empty());

    // Two halves of iron round to 0 each: the sum of rounded shares, not the
    // rounded sum.
    EXPECT_EQ(CountMeal(table, {{"Iron", "50"}, {"Iron", "50"}})->totals[kIron], 0);
    EXPECT_EQ(CountMeal(table, {{"Iron", "150"}})->totals[kIron], 2);
    EXPECT_EQ(CountMeal(table, {{"Iron", "0"}})->totals, MealTotals{});

    // Past 32,767 without wrapping round to negative numbers.
    auto big = CountMeal(table, {{"Butter", "9999"}, {"Butter", "9999"}, {"Milk", "9999"}});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->totals[kEnergyKj], 299970 + 299970 + 25497);
    EXPECT_EQ(TotalTexts(big->totals)[kEnergyKj], "625437 ");
    // Butter fat is 9999 × 81.11 / 100 = 8110.19, which rounds to 8110, and milk fat is 9999 ×
    // 3.25 / 100 = 324.97, which rounds to 325.
    EXPECT_EQ(big->totals[kFat], 8110 + 8110 + 325);
}

TEST(Calculator, DeletingTheLastEntryLeavesTheEmptyTotals)
{
    const NutritionTable table = ParseNutritionTable(kTable);
    Meal meal;
    ASSERT_TRUE(meal.add("Milk", "200"));
    ASSERT_TRUE(meal.add("Butter", "10"));
    // An index past the end is ignored.
    meal.remove(5);  // nothing there: nothing removed
    EXPECT_EQ(meal.size(), 2u);
    meal.remove(0);
    EXPECT_EQ(meal.entries(), (std::vector<MealEntry>{{"Butter", "10"}}));
    // 10 g × 3000 / 100 = 300.
    EXPECT_EQ(CountMeal(table, meal.entries())->totals[kEnergyKj], 300);
    meal.remove(0);
    EXPECT_TRUE(meal.empty());
    auto none = CountMeal(table, meal.entries());
    ASSERT_TRUE(none);
    const auto texts = TotalTexts(none->totals);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), EmptyTexts());
}

TEST(Calculator, EntriesNoLongerInTheTableAreReported)
{
    const NutritionTable table = ParseNutritionTable(kTable);
    // Positions 1 and 3 share a name the table lacks, and "milk" at 2 is missing because names are
    // matched case for case. The message names each missing name once and shows the name's
    // non-ASCII byte re-encoded as two bytes.
    const std::vector<MealEntry> entries = {{"Milk", "100"},
                                            {"Gr\xE4"
                                             "dde",
                                             "50"},
                                            {"milk", "100"},
                                            {"Gr\xE4"
                                             "dde",
                                             "20"}};
    auto count = CountMeal(table, entries);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->missing, (std::vector<std::size_t>{1, 2, 3}));
    // Only Milk counts: 100 g × 255 / 100 = 255.
    EXPECT_EQ(count->totals[kEnergyKj], 255);  // the entries found still count
    const std::string message = MissingEntriesMessage(entries, count->missing);
    EXPECT_EQ(message, "\"Gr\xC3\xA4"
                       "dde\" and \"milk\" are no longer in the nutrition table \"index.txt\" "
                       "and are not counted in the totals.");
    EXPECT_EQ(MissingEntriesMessage(entries, {}), "");

    // An amount that is not a number, handed over without Meal::add.
    auto refused = CountMeal(table, {{"Milk", "1,5"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::Refused);
}

TEST(Calculator, ReadsTheTableFromTheProgramFolderEveryTime)
{
    test::TempFolder dir;
    // This overload reads index.txt from the folder, and when the file is absent it reports a
    // FileError naming index.txt.
    auto missing = CountMeal(dir.path(), {{"Milk", "100"}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::FileError);
    EXPECT_NE(missing.error().message.find("index.txt"), std::string::npos);

    dir.write("index.txt", kTable);
    EXPECT_EQ(CountMeal(dir.path(), {{"Milk", "100"}})->totals[kEnergyKcal], 61);
    // The table changed under an open window: the entry is reported, not
    // counted with stale values.
    dir.write("index.txt", test::NutritionBytes({{"Butter", "3000", "717"}}));
    auto changed = CountMeal(dir.path(), {{"Milk", "100"}, {"Butter", "100"}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->missing, std::vector<std::size_t>{0});
    EXPECT_EQ(changed->totals, (MealTotals{3000, 717, 0, 0, 0, 0, 0, 0, 0, 0}));
}
