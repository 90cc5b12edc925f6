// The amounts of real ingredient lines: every Meal-Master file of the shared
// samples imported as the program imports it, each line read, doubled and
// read again. Skipped where the samples do not lie beside the project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/recipebook.h"
#include "exchange/mealmaster.h"
#include "kitchen/arithmetic.h"
#include "support/tempfolder.h"

namespace pottiva::kitchen {
namespace {

namespace fs = std::filesystem;

std::vector<Recipe> ImportedSamples()
{
    std::vector<Recipe> recipes;
    const fs::path root = fs::path(POTTIVA_SAMPLES_DIR) / "mealmaster";
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (e.is_regular_file() && (e.path().extension() == ".mmf" || e.path().extension() == ".txt"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        test::TempFolder dir;
        dir.write("IMP.TXT", "");
        if (!ImportMealMaster(dir.path(), "IMP.TXT", file))
            continue;
        std::ifstream f(dir.path() / "IMP.TXT", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        for (const std::size_t offset : book::Index(bytes).nameOffsets)
            recipes.push_back(book::ReadAt(bytes, offset));
    }
    return recipes;
}

TEST(KitchenOnSamples, EveryImportedLineDoublesAndKeepsItsText)
{
    const auto recipes = ImportedSamples();
    if (recipes.empty())
        GTEST_SKIP() << "no Meal-Master samples beside the project";
    std::size_t leadingDigit = 0;
    std::size_t read = 0;
    std::size_t servings = 0;
    for (const auto& r : recipes) {
        servings += ServingsNumber(r.servings) ? 1 : 0;
        for (const auto& line : r.ingredients) {
            const Amount a = ReadAmount(line);
            if (!line.empty() && (line[0] >= '0' && line[0] <= '9'))
                ++leadingDigit;
            if (!a.has() || !a.usable)
                continue;
            ++read;
            const LineResult doubled = ScaleLine(line, 2);
            ASSERT_EQ(doubled.change, LineChange::Changed) << line;
            // The ingredient and its note stay byte for byte.
            ASSERT_TRUE(doubled.text.ends_with(line.substr(a.unitEnd))) << line << " -> " << doubled.text;
            const Amount again = ReadAmount(doubled.text);
            ASSERT_TRUE(again.has()) << line << " -> " << doubled.text;
            EXPECT_EQ(again.unit, a.unit) << line << " -> " << doubled.text;
            const double want = 2 * a.quantity->high;
            // Within the rounding a cook's fractions or one decimal allow.
            EXPECT_NEAR(again.quantity->high, want, std::max(0.07, want * 0.05)) << line << " -> " << doubled.text;
        }
    }
    // Nearly every line that starts with a digit holds an amount; the rest
    // are sizes ("1/2 inch dice") and the like.
    EXPECT_GT(read * 100, leadingDigit * 95) << read << " of " << leadingDigit;
    EXPECT_GT(servings * 100, recipes.size() * 90) << servings << " of " << recipes.size();
}

}  // namespace
}  // namespace pottiva::kitchen
