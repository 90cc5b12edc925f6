/*
 * Checks how nutrition table bytes become records, how records are looked up by exact name or by
 * typed text, and how the index window sizes its columns, window and grid in twips. Test tables
 * are built with Record and test::NutritionBytes, or written as raw bytes, and passed to
 * ParseNutritionTable. Reading from a folder goes through ReadNutritionTable and
 * ReadNutritionRecord on "index.txt". Failures come back as an error with a code and a message
 * rather than as an empty table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "nutrition/indexgrid.h"
#include "nutrition/nutritiontable.h"
#include "nutritionfixture.h"
#include "support/tempfolder.h"

using namespace pottiva;
using Values = std::vector<std::string>;

namespace {

// Ten values per record, kept as strings because the parser keeps value lines exactly as written;
// the first is the kJ figure that number(kEnergyKj) reads further down.
const Values kButter = {"3000", "717", "15.87", "0.85", "81.11", "0.06", "24", "0.02", "0.6842", "0"};
const Values kMilk = {"255", "61", "88.13", "3.15", "3.25", "4.8", "113", "0.03", "0.0456", "0"};

// Gives one record's lines in the shape test::NutritionBytes takes: the name line first, then its
// value lines.
Values Record(const std::string& name, const Values& values)
{
    Values r{name};
    r.insert(r.end(), values.begin(), values.end());
    return r;
}

}  // namespace

TEST(NutritionTable, RecordsOfElevenLinesAndALastOneCutShort)
{
    // Two whole records ending in a line end; the cases below cut or extend these bytes, so
    // dropping the last two bytes removes only the final line end.
    const std::string whole = test::NutritionBytes({Record("Butter", kButter), Record("Milk", kMilk)});
    struct Case {
        std::string bytes;
        std::vector<std::pair<std::string, std::size_t>> records;  // name, number of values
    };
    // Empty input gives no records. A trailing name with no value lines still makes a record with
    // zero values. "\r\n\r\n" is an empty name line followed by one empty value line, so it gives
    // one record named "" holding one value.
    const Case cases[] = {
        {"", {}},
        {whole, {{"Butter", 10}, {"Milk", 10}}},
        {whole.substr(0, whole.size() - 2), {{"Butter", 10}, {"Milk", 10}}},  // no line end at the very end
        {whole + "Cream\r\n255\r\n61\r\n", {{"Butter", 10}, {"Milk", 10}, {"Cream", 2}}},
        {whole + "Cream", {{"Butter", 10}, {"Milk", 10}, {"Cream", 0}}},
        {"Tea\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\nCoffee\n1\n", {{"Tea", 10}, {"Coffee", 1}}},
        {"\r\n\r\n", {{"", 1}}},
    };
    for (const auto& c : cases) {
        const NutritionTable table = ParseNutritionTable(c.bytes);
        // ASSERT rather than EXPECT, so the loop never indexes past the shorter of the two lists.
        ASSERT_EQ(table.size(), c.records.size()) << testing::PrintToString(c.bytes);
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].name, c.records[i].first);
            EXPECT_EQ(table[i].values.size(), c.records[i].second) << table[i].name;
        }
    }
    // Values stay as written; a missing one counts as 0.
    const NutritionTable cut = ParseNutritionTable(whole + "Cream\r\n 255 kJ\r\n");
    // The leading blank and the unit stay in the stored text.
    EXPECT_EQ(cut[2].values[0], " 255 kJ");
    // number() still gets 255 out of " 255 kJ".
    EXPECT_DOUBLE_EQ(cut[2].number(kEnergyKj).toDouble(), 255);
    // Cream has a single value, so fat lies past its end and reads as zero rather than failing.
    EXPECT_TRUE(cut[2].number(kFat).isZero());
    EXPECT_EQ(cut[0].values, kButter);
}

// The message must quote the file's name so the user can tell which file is missing.
TEST(NutritionTable, MissingFileIsAFileErrorNamingIt)
{
    test::TempFolder dir;
    auto missing = ReadNutritionTable(dir.path());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::FileError);
    EXPECT_NE(missing.error().message.find("\"index.txt\""), std::string::npos) << missing.error().message;

    // A folder in the file's place also fails, with a message naming the file.
    std::filesystem::create_directory(dir / "index.txt");
    auto folder = ReadNutritionTable(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().message.find("index.txt"), std::string::npos);
}

TEST(NutritionTable, LooksUpNamesNotValueLines)
{
    // "0" is a value line of Water before it is the name of a record: the
    // lookup must give the record so named, not the line after Water's "0".
    const NutritionTable table = ParseNutritionTable(test::NutritionBytes({
        Record("Water", {"0", "0", "100", "0", "0", "0", "3", "0", "0", "0"}),
        Record("0", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}),
        Record("Water", kMilk),
    }));
    // The record found must be the one whose name line is "0", whose first value is "1", not the
    // one reached through Water's "0" value line.
    const NutritionRecord* zero = FindNutritionRecord(table, "0");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->values[0], "1");
    // Matching is exact and case-sensitive, a value line such as "100" is never a name, and of two
    // records with the same name the first in file order wins.
    EXPECT_EQ(FindNutritionRecord(table, "Water"), &table[0]);  // the first of two
    EXPECT_EQ(FindNutritionRecord(table, "water"), nullptr);  // case counts
    EXPECT_EQ(FindNutritionRecord(table, "100"), nullptr);
}

// Each call reads the file again, so rewriting "index.txt" between calls changes the answer: Milk
// is found, then NotFound once it is dropped, then FileError once the file is gone.
TEST(NutritionTable, ARecordIsReadAfreshForTheChart)
{
    test::TempFolder dir;
    dir.write("index.txt", test::NutritionBytes({Record("Butter", kButter), Record("Milk", kMilk)}));
    auto milk = ReadNutritionRecord(dir.path(), "Milk");
    ASSERT_TRUE(milk);
    EXPECT_EQ(milk->values, kMilk);
    // Names come back in file order.
    EXPECT_EQ(NutritionNames(*ReadNutritionTable(dir.path())), (Values{"Butter", "Milk"}));

    dir.write("index.txt", test::NutritionBytes({Record("Butter", kButter)}));
    auto gone = ReadNutritionRecord(dir.path(), "Milk");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, ErrorCode::NotFound);
    EXPECT_NE(gone.error().message.find("\"Milk\""), std::string::npos);

    std::filesystem::remove(dir / "index.txt");
    EXPECT_EQ(ReadNutritionRecord(dir.path(), "Butter").error().code, ErrorCode::FileError);
}

// Each case maps single bytes to single bytes: the first byte is raised to its capital, the others
// are lowered, and a byte with no capital stays as it is. Digits, blanks and punctuation pass
// through unchanged, and the empty text gives the empty key.
TEST(NutritionFind, KeyIsFirstCharacterUpperRestLower)
{
    struct Case {
        std::string text;
        std::string key;
    };
    const Case cases[] = {
        {"mj\xD6LK", "Mj\xF6lk"},  // mjÖLK → Mjölk
        {"\xE4gg", "\xC4gg"},  // ägg → Ägg
        {"COCA-COLA", "Coca-cola"},
        {"\xFF\xDF\x9A", "\x9F\xDF\x9A"},  // ÿßš → Ÿßš: ß has no capital
        {"\x9C"
         "UF",
         "\x8C"
         "uf"},  // œ → Œ
        {"1 KG", "1 kg"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindKey(c.text), c.key) << testing::PrintToString(c.text);
}

// The typed text becomes a key through FindKey, and the first name in file order that starts with
// that key byte for byte is the answer. A name with a capital after its first letter therefore
// stops matching once the key reaches that letter, as "coca-c" shows.
TEST(NutritionFind, FirstNameInFileOrderThatStartsWithTheKey)
{
    const NutritionTable table = ParseNutritionTable(test::NutritionBytes({
        Record("Milk, whole", kMilk),
        Record("Butter, salted", kButter),
        Record("Coca-Cola", kMilk),
        Record("\xC4gg, r\xE5", kMilk),  // Ägg, rå
        Record("Milk powder", kMilk),
        Record("Mj\xF6lk", kMilk),
        Record("Bread", kMilk),
    }));
    struct Case {
        std::string text;
        std::optional<std::size_t> row;
    };
    const Case cases[] = {
        {"milk", 0},
        {"MILK P", 4},
        {"b", 1},  // the first of several matches
        {"br", 6},
        {"coca", 2},
        {"coca-", 2},
        {"coca-c", std::nullopt},  // the key has "c" where the name has "C"
        {"Coca-Cola", std::nullopt},  // ... so the whole name is not found either
        {"\xE4gg", 3},  // ägg
        {"\xC4GG, R\xC5", 3},  // ÄGG, RÅ
        {"mj\xD6LK", 5},
        {"Milk, whole and then some", std::nullopt},  // longer than every name
        {"xylophone", std::nullopt},
        {" milk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindIngredient(table, c.text), c.row) << testing::PrintToString(c.text);
    // An empty table finds nothing.
    EXPECT_EQ(FindIngredient({}, "milk"), std::nullopt);
}

// For size 8: 8 × 2 × 0.06 × 2300 = 2208 for the name column and 8 × 2 × 0.09 × 800 = 1152 for
// each value column, so both widths grow in step with the font size.
TEST(IndexGrid, ColumnWidthsFollowTheFontSize)
{
    struct Case {
        int size;
        int name;
        int value;
    };
    const Case cases[] = {{6, 1656, 864}, {8, 2208, 1152}, {24, 6624, 3456}};
    for (const auto& c : cases) {
        EXPECT_EQ(IndexNameColumnWidth(c.size), c.name) << c.size;
        EXPECT_EQ(IndexValueColumnWidth(c.size), c.value) << c.size;
    }
    // The long form the widths come from, for every size offered.
    for (int size : kIndexFontSizes) {
        EXPECT_EQ(IndexNameColumnWidth(size), static_cast<int>(std::lround(size * 2 * 0.06 * 2300)));
        EXPECT_EQ(IndexValueColumnWidth(size), static_cast<int>(std::lround(size * 2 * 0.09 * 800)));
    }
    // The second size offered is the default one.
    EXPECT_EQ(kIndexFontSizes[1], kIndexDefaultFontSize);
    EXPECT_EQ(kNutritionHeadings.front(), "kJ");
    EXPECT_EQ(kNutritionHeadings[kCarbohydrates], "Carb.-hydrates g");
    EXPECT_EQ(kNutritionHeadings.back(), "Vitamine C");
}

TEST(IndexGrid, WindowAndGridSizes)
{
    // A 1280 × 1024 pixel screen.
    EXPECT_EQ(IndexWindowRect(19200, 15360), (TwipRect{50, 50, 19100, 14260}));
    // Here the grid is 3350 twips narrower and 950 lower than the window, so a window of exactly
    // 3350 × 950 leaves a grid of 0 × 0.
    EXPECT_EQ(IndexGridSize(19100, 14260, 3000), (TwipSize{15750, 13310}));
    EXPECT_EQ(IndexGridSize(3350, 950, 3000), (TwipSize{0, 0}));
    // A minimised window leaves the grid as it is.
    EXPECT_EQ(IndexGridSize(2000, 14260, 3000), std::nullopt);
    EXPECT_EQ(IndexGridSize(19100, 500, 3000), std::nullopt);
}
