// Every Meal-Master file of the shared samples, read where it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "data/recipebook.h"
#include "exchange/exchangefile.h"
#include "exchange/mealmaster.h"
#include "support/tempfolder.h"

using namespace pottiva;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> SampleFiles()
{
    std::vector<fs::path> files;
    const fs::path root = fs::path(POTTIVA_SAMPLES_DIR) / "mealmaster";
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".mmf" || ext == ".txt"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(const std::string& s)
{
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool Ascii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A word without the hyphens, equals signs and colons that frame headings
// and start continuations, and without a heading's "MMMMM".
std::string Bare(std::string word)
{
    if (word.rfind("MMMMM-", 0) == 0)
        word.erase(0, 5);
    const auto a = word.find_first_not_of("-=:");
    if (a == std::string::npos)
        return {};
    return word.substr(a, word.find_last_not_of("-=:") - a + 1);
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        if (auto bare = Bare(w); !bare.empty())
            words.push_back(bare);
    }
    return words;
}

// A line that still holds a second ingredient in a column of its own: some
// text, a gap, then an amount, a unit of up to two letters and more text.
bool HoldsTwoAmounts(const std::string& line)
{
    static const std::regex second(R"([A-Za-z][^ ]* {2,}[0-9.][0-9/.]*( [0-9][0-9/.]*)? ([^ ]{1,2}| ) +[^ ])");
    return std::regex_search(line, second);
}

// The file's recipes as a reader with no stake in the importer sees them:
// each runs from its title line up to the next header or title line.
struct Source {
    std::string title;
    std::set<std::string> lines;  // trimmed
    std::map<std::string, int> words;  // how often each (bare) word occurs
    std::vector<std::string> raw;  // as the file has them, in order
};

std::vector<Source> SourceRecipes(const std::string& bytes)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x14' || c == '\x1A')
            continue;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c);
    }
    auto isHeader = [](const std::string& l) {
        const std::string t = l.substr(std::min(l.size(), l.find_first_not_of(" \t")));
        return (t.rfind("-----", 0) == 0 || t.rfind("MMMMM", 0) == 0)
               && Lower(t).find("meal-master") != std::string::npos;
    };
    std::vector<Source> recipes;
    bool seenHeader = false;
    bool inside = false;
    for (const auto& l : lines) {
        const std::size_t at = l.find("Title:");
        if (isHeader(l)) {
            seenHeader = true;
            inside = false;
        } else if (seenHeader && at != std::string::npos) {
            recipes.push_back({Trimmed(l.substr(at + 6)), {}, {}, {}});
            inside = true;
        } else if (inside) {
            recipes.back().raw.push_back(l);
            recipes.back().lines.insert(Trimmed(l));
            for (const auto& w : Words(l))
                ++recipes.back().words[w];
        }
    }
    return recipes;
}

// "MMMMM-----SAUCE-----", "-----Icing=====": the heading over a group of ingredients.
bool IsGroupHeading(const std::string& line)
{
    static const std::regex heading(R"(^[ \t]*(MMMMM)?-{3,}.*[^-= ].*[-=]{3,}[ \t]*$)");
    return std::regex_match(line, heading);
}

// An ingredient in Meal-Master's fields: an amount right-aligned in 7
// columns (or none), a blank, a unit of letters (or none), a blank, the text.
bool InIngredientFields(const std::string& line)
{
    static const std::regex fields(R"(^( {7}|[ 0-9/.-]{6}[0-9/.]) [A-Za-z ]{2} [^ ])");
    return std::regex_search(line, fields);
}

// Method lines that are a group heading with an ingredient under it: the
// pair as some recipe of the file lays it out.
std::vector<std::string> GroupsInMethod(const Recipe& r, const Source& source)
{
    std::vector<std::string> found;
    for (std::size_t k = 0; k + 1 < r.method.size(); ++k) {
        if (!IsGroupHeading(r.method[k]))
            continue;
        for (std::size_t i = 0; i + 1 < source.raw.size(); ++i) {
            if (Trimmed(source.raw[i]) == r.method[k] && Trimmed(source.raw[i + 1]) == r.method[k + 1]
                && InIngredientFields(source.raw[i + 1]))
                found.push_back(r.method[k]);
        }
    }
    return found;
}

}  // namespace

TEST(MealMasterSamples, EveryTitleBecomesOneRecordOfItsOwnLines)
{
    const auto files = SampleFiles();
    if (files.empty())
        GTEST_SKIP() << "no Meal-Master samples beside the project";
    std::size_t total = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        test::TempFolder dir;
        dir.write("IMP.TXT", "");
        auto report = ImportMealMaster(dir.path(), "IMP.TXT", file);
        ASSERT_TRUE(report.ok()) << report.error().message;
        EXPECT_EQ(report->end, MealMasterEnd::Complete) << report->message;

        const std::string source = ReadAll(file);
        const auto recipes = SourceRecipes(source);
        const std::string cookbook = dir.read("IMP.TXT");
        auto whole = CheckExchangeBytes(cookbook);
        ASSERT_TRUE(whole.ok()) << whole.error().message;
        const auto names = *ReadRecipeNames(dir.path(), "IMP.TXT");
        ASSERT_EQ(names.size(), recipes.size());
        EXPECT_EQ(report->imported, recipes.size());
        total += names.size();

        // Records in file order; with names possibly repeated, read them by position.
        std::size_t offset = 0;
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            const auto pos = cookbook.find("[NAMN]\r\n", offset);
            ASSERT_NE(pos, std::string::npos);
            const Recipe r = book::ReadAt(cookbook, pos + 8);
            offset = pos + 8;
            if (Ascii(recipes[i].title)) {
                EXPECT_EQ(Lower(r.name), Lower(recipes[i].title));
            }
            EXPECT_EQ(r.type, "Imported");
            // Every group of ingredients is among the ingredients, however
            // many blank lines stand before its heading.
            EXPECT_EQ(GroupsInMethod(r, recipes[i]), std::vector<std::string>()) << r.name;
            for (const auto& line : r.method) {
                if (!line.empty() && Ascii(line)) {
                    EXPECT_TRUE(recipes[i].lines.count(line) == 1)
                        << "\"" << line << "\" in " << r.name << " is not a line of that recipe";
                }
            }
            // Ingredient lines are pieces of the recipe's lines, rearranged:
            // no word of them comes from elsewhere or twice.
            auto words = recipes[i].words;
            for (const auto& line : r.ingredients) {
                if (!Ascii(line))
                    continue;
                for (const auto& w : Words(line))
                    EXPECT_GE(--words[w], 0) << "\"" << w << "\" in \"" << line << "\" of " << r.name;
            }
        }
    }
    EXPECT_GE(total, 250u);
}

TEST(MealMasterSamples, IngredientLinesHoldOneIngredientEach)
{
    ASSERT_TRUE(HoldsTwoAmounts("10 oz Clams" + std::string(31, ' ') + "6 oz Philadelphia Cream Cheese"));
    ASSERT_TRUE(HoldsTwoAmounts("1 lb Bacon" + std::string(31, ' ') + "1    Small bay leaf"));
    ASSERT_FALSE(HoldsTwoAmounts("4    1/2 lb filet mignon"));

    const auto files = SampleFiles();
    if (files.empty())
        GTEST_SKIP() << "no Meal-Master samples beside the project";
    std::size_t split = 0;
    std::size_t joined = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        test::TempFolder dir;
        dir.write("IMP.TXT", "");
        auto report = ImportMealMaster(dir.path(), "IMP.TXT", file);
        ASSERT_TRUE(report.ok()) << report.error().message;
        split += report->splitLines;
        joined += report->joinedLines;
        const std::string cookbook = dir.read("IMP.TXT");
        for (std::size_t pos = cookbook.find("[NAMN]\r\n"); pos != std::string::npos;
             pos = cookbook.find("[NAMN]\r\n", pos + 8)) {
            const Recipe r = book::ReadAt(cookbook, pos + 8);
            for (const auto& line : r.ingredients) {
                EXPECT_FALSE(HoldsTwoAmounts(line)) << "\"" << line << "\" in " << r.name;
                EXPECT_NE(line.rfind('-', 0), 0u) << "\"" << line << "\" in " << r.name;
            }
        }
    }
    // The samples have both, in numbers.
    EXPECT_GE(split, 100u);
    EXPECT_GE(joined, 100u);
}
