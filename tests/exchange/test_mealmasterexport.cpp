// The Meal-Master export: the file as readers expect it, and what our own
// import makes of it again, over every sample archive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "data/codec.h"
#include "data/recipebook.h"
#include "exchange/mealmaster.h"
#include "exchange/mealmasterexport.h"
#include "kitchen/amount.h"
#include "support/tempfolder.h"

using namespace pottiva;
namespace fs = std::filesystem;

namespace {

Recipe Sample()
{
    Recipe r;
    r.name = "Pannkakor med sylt";
    r.servings = "4";
    r.time = "30";
    r.ingredients = {"3 dl vetemj\xF6l",
                     "1\xBD tsp salt",
                     "2 msk sm\xF6r",
                     "a pinch of sugar",
                     "",
                     "For the jam:",
                     "1 lb strawberries, hulled and cut into quarters if large",
                     "sugar to taste"};
    r.method = {"Vispa ihop mj\xF6l och salt.", "Stek i het panna \x96 g\xE4rna i sm\xF6r."};
    r.type = "Desserts";
    return r;
}

// The sample recipe goes through the layout line by line: "1\xBD tsp" becomes "  1 1/2 ts", with
// the amount right-aligned in seven columns and the unit cut to two letters. "msk" does not become
// a unit and moves into the text. "a pinch of" becomes "1 pn of". The blank ingredient line is
// dropped and "For the jam:" becomes a group heading. The long strawberry line wraps onto a line
// that starts with "-" in the text column. Method paragraphs are separated by blank lines, and
// "MMMMM" closes the recipe.
TEST(MealMasterExport, TheLayoutReadersExpect)
{
    const std::vector<std::string> expected = {
        "MMMMM----- Recipe via Meal-Master (tm) v8.05",
        "",
        "      Title: Pannkakor med sylt",
        " Categories: Desserts",
        "      Yield: 4 servings",
        "",
        "      3 dl vetemj\xF6l",
        "  1 1/2 ts salt",
        "      2    msk sm\xF6r",
        "      1 pn of sugar",
        "MMMMM-----For the jam-----",
        "      1 lb strawberries, hulled and cut",
        "           -into quarters if large",
        "           sugar to taste",
        "",
        "Vispa ihop mj\xF6l och salt.",
        "",
        "Stek i het panna \x96 g\xE4rna i sm\xF6r.",
        "",
        "MMMMM",
    };
    // MealMasterLines returns the lines without line endings and without any code page conversion;
    // both happen in ExportMealMaster.
    EXPECT_EQ(MealMasterLines(Sample()), expected);

    // Code page 437 holds "ö" and "ä" (0x94, 0x84) but no en dash.
    const MealMasterExport dos = ExportMealMaster({Sample()}, MealMasterEncoding::Dos437);
    EXPECT_EQ(dos.recipes, 1u);
    EXPECT_EQ(dos.transliterated, 1u);
    EXPECT_NE(dos.bytes.find("      3 dl vetemj\x94l\r\n"), std::string::npos);
    EXPECT_NE(dos.bytes.find("Stek i het panna - g\x84rna i sm\x94r.\r\n"), std::string::npos);
    // The exported bytes use CRLF line ends, and after the closing "MMMMM" line comes one more
    // empty line.
    EXPECT_TRUE(dos.bytes.ends_with("MMMMM\r\n\r\n"));

    const MealMasterExport windows = ExportMealMaster({Sample()}, MealMasterEncoding::Windows1252);
    // Windows-1252 holds every character of the sample, so nothing is replaced and the dash stays
    // 0x96.
    EXPECT_EQ(windows.transliterated, 0u);
    EXPECT_NE(windows.bytes.find("Stek i het panna \x96 g\xE4rna i sm\xF6r.\r\n"), std::string::npos);

    // With no servings the yield line falls back to one, in the singular: "1 serving".
    Recipe bare = Sample();
    bare.servings = "";
    EXPECT_EQ(MealMasterLines(bare)[4], "      Yield: 1 serving");
}

// The write goes to a folder that does not exist, so it must fail and leave no partial file
// behind. A write into an existing folder then succeeds and returns the summary, which counts the
// recipe and the one replaced character.
TEST(MealMasterExport, AFailedWriteLeavesNoFile)
{
    test::TempFolder dir;
    const fs::path target = dir.path() / "missing-folder" / "out.mmf";
    EXPECT_FALSE(WriteMealMasterFile(target, ExportMealMaster({Sample()}, MealMasterEncoding::Dos437)));
    EXPECT_FALSE(fs::exists(target));
    const fs::path good = dir.path() / "out.mmf";
    auto message = WriteMealMasterFile(good, ExportMealMaster({Sample()}, MealMasterEncoding::Dos437));
    ASSERT_TRUE(message) << message.error().message;
    EXPECT_EQ(*message, "1 recipe exported. 1 character the file's code page lacks written as the nearest letters "
                        "or signs.");
}

// Reads every record of a cookbook's bytes, in the order of the name offsets that book::Index
// finds.
std::vector<Recipe> Records(const std::string& bytes)
{
    std::vector<Recipe> out;
    for (const std::size_t offset : book::Index(bytes).nameOffsets)
        out.push_back(book::ReadAt(bytes, offset));
    return out;
}

// Trims the text and squeezes each run of whitespace to one space, so "  a   b " gives "a b".
// Comparisons then ignore column padding and how the export wraps a line.
std::string Collapsed(std::string_view s)
{
    std::string out;
    std::istringstream words{std::string(s)};
    for (std::string w; words >> w;)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// The words of the method, but for a stray "MMMMM" that a file of the
// samples leaves in some methods: written out, it would end the recipe, so
// the export cannot keep it.
std::vector<std::string> MethodWords(const Recipe& r)
{
    std::vector<std::string> words;
    for (const auto& l : r.method) {
        std::istringstream in(l);
        for (std::string w; in >> w;) {
            if (w != "MMMMM")
                words.push_back(w);
        }
    }
    // Sorting turns the words into a multiset, so the comparison does not depend on where the
    // export breaks or joins method lines.
    std::sort(words.begin(), words.end());
    return words;
}

// Each sample is imported once and given a type. It is then exported in both code pages and
// imported again, and each record must keep its name, type, method words and ingredient amounts.
TEST(MealMasterExport, ReadBackByOurImportOverEverySample)
{
    const fs::path root = fs::path(POTTIVA_SAMPLES_DIR) / "mealmaster";
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (e.is_regular_file() && (e.path().extension() == ".mmf" || e.path().extension() == ".txt"))
            files.push_back(e.path());
    }
    if (files.empty())
        GTEST_SKIP() << "no Meal-Master samples beside the project";
    std::sort(files.begin(), files.end());
    // Types cycle by position: record 0 gets Desserts, 1 Hot dish, 2 Baking, 3 Desserts again.
    // typer.txt lists the same three, and each re-read type must equal the one assigned here.
    const char* const types[] = {"Desserts", "Hot dish", "Baking"};
    std::size_t compared = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        test::TempFolder dir;
        dir.write("typer.txt", "Desserts\r\nHot dish\r\nBaking\r\n");
        dir.write("FIRST.TXT", "");
        ASSERT_TRUE(ImportMealMaster(dir.path(), "FIRST.TXT", file));
        std::vector<Recipe> first = Records(dir.read("FIRST.TXT"));
        for (std::size_t i = 0; i < first.size(); ++i)
            first[i].type = types[i % 3];

        for (const auto encoding : {MealMasterEncoding::Dos437, MealMasterEncoding::Windows1252}) {
            const fs::path exported = dir.path() / "export.mmf";
            ASSERT_TRUE(WriteMealMasterFile(exported, ExportMealMaster(first, encoding)));
            // AGAIN.TXT is emptied before each re-import, so `again` holds only this encoding's
            // records and not those of the previous pass.
            dir.write("AGAIN.TXT", "");
            ASSERT_TRUE(ImportMealMaster(dir.path(), "AGAIN.TXT", exported));
            const std::vector<Recipe> again = Records(dir.read("AGAIN.TXT"));
            ASSERT_EQ(again.size(), first.size());
            for (std::size_t i = 0; i < first.size(); ++i) {
                const Recipe& a = first[i];
                const Recipe& b = again[i];
                // Names are compared after lowering with the Windows-1252 rules, so differences of
                // case alone do not fail.
                EXPECT_EQ(LowerCp1252(b.name), LowerCp1252(a.name));
                EXPECT_EQ(b.type, a.type) << a.name;
                EXPECT_EQ(MethodWords(b), MethodWords(a)) << a.name;
                // Blank lines cannot stand among Meal-Master ingredients.
                auto filled = [](const std::vector<std::string>& all) {
                    std::vector<std::string> out;
                    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                                 [](const std::string& l) { return !Collapsed(l).empty(); });
                    return out;
                };
                const std::vector<std::string> lines = filled(a.ingredients);
                const std::vector<std::string> read = filled(b.ingredients);
                // On a count mismatch both ingredient lists are printed, joined, with a "----"
                // line between them, to show where lines were lost or added.
                ASSERT_EQ(read.size(), lines.size()) << a.name << "\n"
                                                     << JoinBetween(lines) << "\n----\n"
                                                     << JoinBetween(read);
                for (std::size_t k = 0; k < lines.size(); ++k) {
                    // Both lines are parsed for an amount, and they must agree on whether one is
                    // there at all. When it is usable, the low and high ends must match within
                    // 1e-9 (so "1\xBD" written as "1 1/2" reads back as 1.5), the unit must be the
                    // same, and the text after the amount must match once collapsed. Otherwise the
                    // whole lines are compared collapsed.
                    const kitchen::Amount x = kitchen::ReadAmount(lines[k]);
                    const kitchen::Amount y = kitchen::ReadAmount(read[k]);
                    ASSERT_EQ(x.has(), y.has()) << lines[k] << " | " << read[k];
                    if (x.has() && x.usable) {
                        EXPECT_NEAR(y.quantity->low, x.quantity->low, 1e-9) << lines[k] << " | " << read[k];
                        EXPECT_NEAR(y.quantity->high, x.quantity->high, 1e-9) << lines[k];
                        EXPECT_EQ(y.unit, x.unit) << lines[k] << " | " << read[k];
                        EXPECT_EQ(Collapsed(read[k].substr(y.restBegin)), Collapsed(lines[k].substr(x.restBegin)));
                    } else {
                        EXPECT_EQ(Collapsed(read[k]), Collapsed(lines[k]));
                    }
                    ++compared;
                }
            }
        }
    }
    // The test passes only if the samples gave more than 2000 compared ingredient lines.
    EXPECT_GT(compared, 2000u);
}

}  // namespace
