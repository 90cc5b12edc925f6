#include <gtest/gtest.h>

#include <random>
#include <set>

#include "data/textfile.h"
#include "nutrition/calculator.h"
#include "nutrition/piechart.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

std::string ShippedBytes()
{
    auto bytes = ReadFileBytes(std::filesystem::path(POTTIVA_ASSETS_DIR) / "index.txt");
    return bytes ? *bytes : std::string();
}

// Everything the windows and the command line do with a table, on one table.
void UseEveryWay(const NutritionTable& table)
{
    std::vector<MealEntry> meal;
    for (const auto& record : table) {
        ASSERT_LE(record.values.size(), kNutritionValueCount);
        const PieChart chart = PieChartOf(record);
        EXPECT_LE(chart.lines.size(), 4u * 630u);
        if (!record.name.empty())
            FindIngredient(table, record.name.substr(0, 3));
        meal.push_back({record.name, "9999"});
    }
    auto count = CountMeal(table, meal);
    ASSERT_TRUE(count);
    for (long long total : count->totals)
        EXPECT_GE(total, 0);
}

}  // namespace

TEST(ShippedTable, EveryNameUniqueAndEveryValueANumber)
{
    const std::string bytes = ShippedBytes();
    ASSERT_FALSE(bytes.empty());
    auto read = ReadNutritionTable(POTTIVA_ASSETS_DIR);
    ASSERT_TRUE(read) << read.error().message;
    const NutritionTable& table = *read;
    ASSERT_GE(table.size(), 600u);

    // CR LF after every line, the last one too, and no other line break.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++lines;
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        } else if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_EQ(lines, table.size() * 11);

    std::set<std::string> names;
    std::set<std::string> valueLines;
    for (const auto& record : table) {
        EXPECT_TRUE(names.insert(record.name).second) << "repeated: " << record.name;
        ASSERT_EQ(record.values.size(), kNutritionValueCount) << record.name;
        for (const auto& v : record.values) {
            // Plain decimals: digits and at most one full stop, no blanks.
            EXPECT_TRUE(IsPlainNumber(v) && v.find_first_of(" \t") == std::string::npos) << record.name << ": " << v;
            valueLines.insert(v);
        }
        // The find turns any start of a name into the name's own form.
        EXPECT_EQ(FindKey(record.name), record.name);
        EXPECT_FALSE(PieChartOf(record).allZero) << record.name;
    }
    for (const auto& name : names)
        EXPECT_EQ(valueLines.count(name), 0u) << "a name equals a value line: " << name;
}

TEST(ShippedTable, KnownFoodsCountAsTheirFigures)
{
    auto table = ReadNutritionTable(POTTIVA_ASSETS_DIR);
    ASSERT_TRUE(table);
    auto count = CountMeal(*table, {{"Butter, salted", "100"}, {"Milk, whole", "1000"}});
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->missing.empty());
    // Milk's 31.5 g protein and 32.5 g fat both round to the even 32.
    EXPECT_EQ(count->totals,
              (MealTotals{3000 + 2550, 717 + 610, 16 + 881, 1 + 32, 81 + 32, 0 + 48, 24 + 1130, 0 + 0, 1 + 0, 0 + 0}));
    EXPECT_EQ(FindIngredient(*table, "MILK"), FindIngredient(*table, "Milk, whole"));
}

// What the help pages name and a cook looks up, typed as a cook types it,
// reaches the food it means through the index window's own find. The find
// example of the help page is the first case.
TEST(ShippedTable, AWordACookTypesFindsTheFoodItMeans)
{
    auto help = ReadFileBytes(std::filesystem::path(POTTIVA_ASSETS_DIR) / "help" / "kcal.html");
    ASSERT_TRUE(help);
    ASSERT_NE(help->find("for example <code>cheese</code>"), std::string::npos);

    auto table = ReadNutritionTable(POTTIVA_ASSETS_DIR);
    ASSERT_TRUE(table);
    const struct {
        const char* typed;
        const char* food;
    } cases[] = {
        {"cheese", "Cheese, cheddar"},
        {"flour", "Flour, wheat, all-purpose"},
        {"Milk", "Milk, whole"},
        {"butter", "Butter, salted"},
        {"eggs", "Eggs, whole, raw"},
        {"egg", "Eggs, whole, raw"},
        {"SUGAR", "Sugar, granulated"},
        {"rice", "Rice, white, long-grain, raw"},
        {"potatoes", "Potatoes, raw"},
        {"salt", "Salt"},
        {"oil", "Oil, vegetable (soybean)"},
        {"onion", "Onions, raw"},
        {"garlic", "Garlic, raw"},
        {"beef", "Beef, ground, 80% lean, raw"},
        {"chicken", "Chicken, whole, raw"},
        {"pepper", "Pepper, black"},
        {"tarragon", "Tarragon, dried"},
        {"salmon", "Salmon, wild, raw"},
        {"chocolate", "Chocolate, dark, 45-59% cacao"},
        // Foods named by their own word keep it.
        {"bread flour", "Bread flour"},
        {"brown rice", "Brown rice, raw"},
        {"olive oil", "Olive oil"},
        {"onion powder", "Onion powder"},
        {"brie", "Brie"},
    };
    for (const auto& c : cases) {
        const auto row = FindIngredient(*table, c.typed);
        ASSERT_TRUE(row) << c.typed << ": " << kIngredientNotFound;
        EXPECT_EQ((*table)[*row].name, c.food) << c.typed;
    }
}

TEST(TableBytes, TruncatedAnywhereOrRandomBytesNeverBreakTheReader)
{
    const std::string shipped = ShippedBytes();
    ASSERT_FALSE(shipped.empty());
    // The shipped table cut at many places: whole records before the cut
    // stay whole, the last keeps what it has.
    for (std::size_t cut = 0; cut <= 2000 && cut <= shipped.size(); cut += 7) {
        const NutritionTable table = ParseNutritionTable(shipped.substr(0, cut));
        for (std::size_t i = 0; i + 1 < table.size(); ++i)
            ASSERT_EQ(table[i].values.size(), kNutritionValueCount) << "cut " << cut;
        UseEveryWay(table);
    }

    std::mt19937 random(13);
    const std::string alphabet = std::string("0123456789.. ,-\r\n\r\nAbc\xC4\xE4\xFF\x80") + '\0';
    test::TempFolder dir;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const std::size_t length = random() % 600;
        for (std::size_t i = 0; i < length; ++i) {
            bytes += round % 3 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        UseEveryWay(ParseNutritionTable(bytes));
        if (round % 50 == 0) {
            dir.write("index.txt", bytes);
            auto fromFile = ReadNutritionTable(dir.path());
            ASSERT_TRUE(fromFile);
            EXPECT_EQ(fromFile->size(), ParseNutritionTable(bytes).size());
        }
    }
    // Very long lines and numbers.
    UseEveryWay(ParseNutritionTable(std::string(100000, '9') + "\r\n" + std::string(100000, '.') + "\n"));
}
