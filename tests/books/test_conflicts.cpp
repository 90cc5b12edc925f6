/*
 * Unit tests for conflict copies. ConflictOriginal maps a copy's name back to its original and
 * rejects look-alikes. MergeCookbooks, MergeDrinkFiles and MergeEntries combine a file with its
 * copy record by record or entry by entry. FindConflictCopies and MergeConflictCopies work on a
 * real temporary program folder: they find the copies, merge each one into its original and delete
 * it. The cookbook table also checks two properties on every row: every recipe from either side is
 * found unchanged in the result, and merging the same copy a second time changes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "books/conflicts.h"
#include "data/recipebook.h"
#include "drinks/drinkfile.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace pottiva {
namespace {

using test::Rec;
using test::TempFolder;

// Names are sorted so the comparison does not depend on the order in which the directory iterator
// returns them.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ConflictNames, BothEnginesRecognisedLookAlikesNot)
{
    struct Case {
        const char* name;
        std::optional<std::string> original;
    };
    // The positive cases cover both naming forms, with and without an extension. The negative
    // cases have a short numeric part, an empty or spaced identifier, no base name, a missing or
    // malformed stamp, text after the parenthesis, or the wrong word.
    const Case cases[] = {
        {"STANDARD.sync-conflict-20240312-084501-ABCDEF7.TXT", "STANDARD.TXT"},
        {"drinkar.sync-conflict-20231201-235959-Q2W3E4R.txt", "drinkar.txt"},
        {"notes.sync-conflict-20240312-084501-ABCDEF7", "notes"},
        {"STANDARD (conflicted copy 2024-03-12 084501).TXT", "STANDARD.TXT"},
        {"sok (conflicted copy 2024-03-12 084501).txt", "sok.txt"},
        {"STANDARD.TXT", std::nullopt},
        {"STANDARD.sync-conflict-2024-084501-ABCDEF7.TXT", std::nullopt},
        {"STANDARD.sync-conflict-20240312-084501-.TXT", std::nullopt},
        {"STANDARD.sync-conflict-20240312-084501-ABC DEF.TXT", std::nullopt},
        {".sync-conflict-20240312-084501-ABCDEF7.TXT", std::nullopt},
        {"STANDARD (conflicted copy).TXT", std::nullopt},
        {"STANDARD (conflicted copy 2024-3-12 084501).TXT", std::nullopt},
        {"STANDARD (conflicted copy 2024-03-12 084501)x.TXT", std::nullopt},
        {"STANDARD (copy 2024-03-12 084501).TXT", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConflictOriginal(c.name), c.original) << c.name;
}

std::vector<std::string> NamesOf(std::string_view bytes)
{
    return book::Names(bytes);
}

TEST(CookbookMerge, TableOfMerges)
{
    const std::string soup = Rec("Soup", "30", "Hot dish");
    const std::string soup2 = Rec("Soup", "45", "Hot dish", {"2 onions"});
    const std::string cake = Rec("Cake", "60", "Desserts");
    const std::string pie = Rec("Pie", "50", "Desserts");
    struct Case {
        const char* what;
        std::string current;
        std::string copy;
        std::vector<std::string> names;
        std::vector<std::string> keptTwice;
    };
    // Each row gives the expected record names of the result and the names kept in both versions.
    // The current file's records keep their place. Only the copy's records not already present are
    // appended, in the copy's order. A name whose contents differ is appended again, so "Soup"
    // appears twice.
    const Case cases[] = {
        {"identical", soup + cake, soup + cake, {"Soup", "Cake"}, {}},
        {"only in the copy", soup, soup + cake, {"Soup", "Cake"}, {}},
        {"only in the current file", soup + cake, soup, {"Soup", "Cake"}, {}},
        {"copy's new records at the end", soup + cake, pie + soup, {"Soup", "Cake", "Pie"}, {}},
        {"same name, different contents", soup + cake, soup2 + cake, {"Soup", "Cake", "Soup"}, {"Soup"}},
        {"a record twice in the copy comes once", soup, cake + cake, {"Soup", "Cake"}, {}},
        {"empty current file", "", soup, {"Soup"}, {}},
        {"trailing name tag lends its start tag", soup + "[NAMN]\r\n", cake, {"Soup", "Cake"}, {}},
        {"current ends without its line end", soup.substr(0, soup.size() - 2), cake, {"Soup", "Cake"}, {}},
        {"current ends in a record cut short",
         soup + "[NAMN]\r\nStew\r\n[PORTIONER]\r\n",
         cake,
         {"Soup", "Stew", "Cake"},
         {}},
        {"copy's record cut short is mended",
         soup,
         "[NAMN]\r\nStew\r\n[PORTIONER]\r\n" + cake,
         {"Soup", "Stew", "Cake"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The torn cases expect a truncated Stew record to be completed rather than dropped,
        // wherever it sits.
        auto m = MergeCookbooks(c.current, c.copy);
        ASSERT_TRUE(m.ok()) << m.error().message;
        EXPECT_EQ(NamesOf(m->bytes), c.names);
        EXPECT_EQ(m->keptTwice, c.keptTwice);
        // Every recipe of both sides reads back as it was.
        for (const std::string& side : {c.current, c.copy}) {
            // Index returns parallel lists of names and byte offsets. Each recipe is read back at
            // its offset and searched for among all records of the merged bytes by full equality.
            const NameIndex index = book::Index(side);
            for (std::size_t i = 0; i < index.names.size(); ++i) {
                if (index.names[i] == "Stew")
                    continue;  // cut short: mended, so not the same
                const Recipe r = book::ReadAt(side, index.nameOffsets[i]);
                bool found = false;
                const NameIndex merged = book::Index(m->bytes);
                for (std::size_t j = 0; j < merged.names.size(); ++j)
                    found = found || book::ReadAt(m->bytes, merged.nameOffsets[j]) == r;
                EXPECT_TRUE(found) << r.name;
            }
        }
        // Merging the copy into the result again changes nothing.
        auto again = MergeCookbooks(m->bytes, c.copy);
        ASSERT_TRUE(again.ok());
        // Both checks together prove the merge is stable. A second pass reports no change and
        // returns the same bytes.
        EXPECT_FALSE(again->changed);
        EXPECT_EQ(again->bytes, m->bytes);
    }
}

TEST(CookbookMerge, TornRecordBeforeTrailingTagIsRefused)
{
    // A truncated record followed by another bare name tag is not the end of the file. Unlike the
    // torn cases in the table, this is refused with ErrorCode::Refused.
    const std::string current = Rec("Soup", "30", "Hot dish") + "[NAMN]\r\nStew\r\n[PORTIONER]\r\n[NAMN]\r\n";
    auto m = MergeCookbooks(current, Rec("Cake", "60", "Desserts"));
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error().code, ErrorCode::Refused);
}

TEST(DrinkMerge, ByRecord)
{
    const std::string mojito = drinks::RecordBytes({"Mojito", {"4 cl rum"}, {"Stir."}, "Highball"});
    const std::string mojito2 = drinks::RecordBytes({"Mojito", {"6 cl rum"}, {"Stir."}, "Highball"});
    const std::string gimlet = drinks::RecordBytes({"Gimlet", {"4 cl gin"}, {"Shake."}, "Cocktail"});
    // The copy holds a changed Mojito, Gimlet unchanged and the original Mojito. Only the changed
    // Mojito is appended, after the current records, and it is reported as kept twice.
    auto m = MergeDrinkFiles(mojito + gimlet, mojito2 + gimlet + mojito);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m->bytes, mojito + gimlet + mojito2);
    EXPECT_EQ(m->keptTwice, std::vector<std::string>{"Mojito"});
    auto again = MergeDrinkFiles(m->bytes, mojito2 + gimlet + mojito);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again->changed);
}

TEST(EntryMerge, UnionInTheCurrentOrder)
{
    // The third argument is the number of lines per entry. The current entries keep their order
    // and new ones from the copy follow. std::nullopt means the copy adds nothing.
    EXPECT_EQ(MergeEntries("salt\r\npepper\r\n", "pepper\r\ndill\r\nsalt\r\n", 1), "salt\r\npepper\r\ndill\r\n");
    EXPECT_EQ(MergeEntries("salt\r\npepper\r\n", "pepper\r\n", 1), std::nullopt);
    // Entries of two lines are compared whole: the same title for another
    // file is another entry, and the pairs stay pairs.
    EXPECT_EQ(MergeEntries("Standard\r\nSTANDARD.TXT\r\n", "Standard\r\nOTHER.TXT\r\nBaking\r\nBAKING.TXT\r\n", 2),
              "Standard\r\nSTANDARD.TXT\r\nStandard\r\nOTHER.TXT\r\nBaking\r\nBAKING.TXT\r\n");
    // An incomplete trailing entry (one line where two are needed) is dropped from the result.
    EXPECT_EQ(MergeEntries("Standard\r\nSTANDARD.TXT\r\nDangling\r\n", "Baking\r\nBAKING.TXT\r\n", 2),
              "Standard\r\nSTANDARD.TXT\r\nBaking\r\nBAKING.TXT\r\n");
}

// Each test starts with a catalogue listing one book, that book with two recipes, sok.txt and
// pottiva.ini, all with CRLF line ends.
class ConflictFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        program.write("STANDARD.TXT", soup + cake);
        program.write("sok.txt", "salt\r\npepper\r\n");
        program.write("pottiva.ini", "STANDARD.TXT\r\n1\r\n");
    }

    TempFolder program;
    const std::string soup = Rec("Soup", "30", "Hot dish");
    const std::string soup2 = Rec("Soup", "45", "Hot dish", {"2 onions"});
    const std::string cake = Rec("Cake", "60", "Desserts");
    const std::string pie = Rec("Pie", "50", "Desserts");
};

TEST_F(ConflictFolder, FindsCopiesOfTheProgramFilesOnly)
{
    program.write("STANDARD.sync-conflict-20240312-084501-ABCDEF7.TXT", soup);
    program.write("bocker (conflicted copy 2024-03-12 084501).txt", "");
    program.write("pottiva.sync-conflict-20240312-084501-ABCDEF7.ini", "");
    program.write("OTHER.sync-conflict-20240312-084501-ABCDEF7.TXT", "");  // no book of the catalogue
    // A .bak suffix is no conflict-copy name and is not reported.
    program.write("STANDARD.TXT.bak", "");
    auto found = FindConflictCopies(program.path());
    ASSERT_TRUE(found.ok());
    std::vector<std::string> copies;
    for (const auto& c : *found)
        copies.push_back(c.copy + " -> " + c.original);
    // The catalogue's copy is listed first, ahead of the book copy that was written before it.
    EXPECT_EQ(copies, (std::vector<std::string>{"bocker (conflicted copy 2024-03-12 084501).txt -> bocker.txt",
                                                "STANDARD.sync-conflict-20240312-084501-ABCDEF7.TXT -> STANDARD.TXT",
                                                "pottiva.sync-conflict-20240312-084501-ABCDEF7.ini -> pottiva.ini"}));
}

TEST_F(ConflictFolder, MergesEveryCopyAndRemovesIt)
{
    const std::string copy = "STANDARD.sync-conflict-20240312-084501-ABCDEF7.TXT";
    program.write(copy, soup2 + pie);
    program.write("sok (conflicted copy 2024-03-12 084501).txt", "dill\r\nsalt\r\n");
    program.write("pottiva.sync-conflict-20240312-084501-ABCDEF7.ini", "BAKING.TXT\r\n0\r\n");
    // A book that only the other machine's catalogue lists, with its own copy.
    program.write("bocker.sync-conflict-20240312-084501-ABCDEF7.txt", "Baking\r\nBAKING.TXT\r\n");
    program.write("BAKING.TXT", cake);
    program.write("BAKING.sync-conflict-20240312-084501-ABCDEF7.TXT", pie);

    // One call handles five copies. This includes the catalogue copy that brings in BAKING.TXT and
    // the copy of that newly listed book, so BAKING.TXT gets Pie too.
    auto message = MergeConflictCopies(program.path());
    ASSERT_TRUE(message.ok()) << message.error().message;
    EXPECT_NE(message->find("\"STANDARD.TXT\": 2 recipes added"), std::string::npos) << *message;
    EXPECT_NE(message->find("Kept in both versions: \"Soup\"."), std::string::npos) << *message;
    // The settings copy is not merged. pottiva.ini keeps its own lines, the copy's contents are
    // shown in the message, and the copy is still removed.
    EXPECT_NE(message->find("BAKING.TXT\r\n0"), std::string::npos) << *message;  // the settings shown

    // soup2 differs from soup, so both are kept and Pie is appended after them: two recipes added.
    EXPECT_EQ(program.read("STANDARD.TXT"), soup + cake + soup2 + pie);
    EXPECT_EQ(program.read("BAKING.TXT"), cake + pie);
    EXPECT_EQ(program.read("sok.txt"), "salt\r\npepper\r\ndill\r\n");
    EXPECT_EQ(program.read("bocker.txt"), "Standard\r\nSTANDARD.TXT\r\nBaking\r\nBAKING.TXT\r\n");
    EXPECT_EQ(program.read("pottiva.ini"), "STANDARD.TXT\r\n1\r\n");
    // .pottiva.lock is the only file besides the originals left after the merge.
    EXPECT_EQ(Listing(program.path()), (std::vector<std::string>{".pottiva.lock", "BAKING.TXT", "STANDARD.TXT",
                                                                 "bocker.txt", "pottiva.ini", "sok.txt"}));

    // Nothing left to merge: nothing said, nothing written.
    auto again = MergeConflictCopies(program.path());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, "");
    EXPECT_EQ(program.read("STANDARD.TXT"), soup + cake + soup2 + pie);
}

TEST_F(ConflictFolder, MergeCutShortBeforeTheCopyWentGivesTheSameFile)
{
    // The merged file reached the disk, the copy's removal did not.
    const std::string copy = "STANDARD (conflicted copy 2024-03-12 084501).TXT";
    program.write(copy, soup2 + pie);
    ASSERT_TRUE(MergeConflictCopies(program.path()).ok());
    const std::string merged = program.read("STANDARD.TXT");
    // Writing the copy again recreates the folder as a merge would leave it if the copy's removal
    // were lost. The rerun adds zero recipes, leaves STANDARD.TXT byte-identical and then removes
    // the copy.
    program.write(copy, soup2 + pie);
    auto again = MergeConflictCopies(program.path());
    ASSERT_TRUE(again.ok());
    EXPECT_NE(again->find("0 recipes added"), std::string::npos) << *again;
    EXPECT_EQ(program.read("STANDARD.TXT"), merged);
    EXPECT_FALSE(program.exists(copy));
}

TEST_F(ConflictFolder, RefusedMergeKeepsBothFiles)
{
    const std::string torn = soup + "[NAMN]\r\nStew\r\n[PORTIONER]\r\n[NAMN]\r\n";
    program.write("STANDARD.TXT", torn);
    const std::string copy = "STANDARD.sync-conflict-20240312-084501-ABCDEF7.TXT";
    program.write(copy, pie);
    // The refusal comes back as an error naming the book. Neither the torn original nor the copy
    // is written or deleted.
    auto message = MergeConflictCopies(program.path());
    ASSERT_FALSE(message.ok());
    EXPECT_NE(message.error().message.find("\"STANDARD.TXT\""), std::string::npos) << message.error().message;
    EXPECT_EQ(program.read("STANDARD.TXT"), torn);
    EXPECT_EQ(program.read(copy), pie);
}

}  // namespace
}  // namespace pottiva
