#include <gtest/gtest.h>

#include "data/appendjournal.h"
#include "data/folderlock.h"
#include "data/recipebook.h"
#include "support/records.h"
#include "support/tempfolder.h"

using namespace pottiva;
using Lines = std::vector<std::string>;

namespace {

const Recipe kApple{"Apple pie", "4", "45", {"3 apples"}, {"Bake."}, "Desserts"};
const Recipe kBeef{"Beef stew", "6", "120", {"500 g beef", "2 onions"}, {"Brown.", "Simmer."}, "Hot dish"};
const Recipe kCarrot{"Carrot soup", "2", "30", {"6 carrots"}, {"Boil.", "Blend."}, "Soups"};

std::string Journal(std::string_view length, std::string_view name)
{
    return "pottiva append journal 1\n" + std::string(length) + "\n" + std::string(name) + "\n";
}

struct JournalTest : testing::Test {
    test::TempFolder dir;
    std::string book() const { return dir.read("BOOK.TXT"); }
    bool journalLeft() const { return dir.exists(kAppendJournalFile); }
    void lockOnce() const { ASSERT_TRUE(FolderLock::acquire(dir.path()).ok()); }
};

}  // namespace

// What a kill between the journal and its removal leaves behind is undone by
// the next writer; a journal that is not one of ours touches nothing.
TEST_F(JournalTest, NextLockUndoesALeftOverJournal)
{
    const std::string whole = test::Rec(kApple);
    const std::string torn = whole + test::Rec(kBeef).substr(0, 40);
    struct Case {
        const char* what;
        std::string journal;
        std::string after;
    };
    const Case cases[] = {
        {"torn append", Journal(std::to_string(whole.size()), "BOOK.TXT"), whole},
        {"append that never began", Journal(std::to_string(torn.size()), "BOOK.TXT"), torn},
        {"file shorter than recorded", Journal(std::to_string(torn.size() + 9), "BOOK.TXT"), torn},
        {"garbage", "\x01\xff[NAMN]", torn},
        {"empty", "", torn},
        {"torn journal", Journal("12", "BOOK.TXT").substr(0, 30), torn},
        {"length not a number", Journal("12x", "BOOK.TXT"), torn},
        {"length too large", Journal("123456789012345678901234", "BOOK.TXT"), torn},
        {"name climbing out", Journal("0", "../BOOK.TXT"), torn},
        {"name in a subfolder", Journal("0", "sub/BOOK.TXT"), torn},
        {"parent", Journal("0", ".."), torn},
    };
    dir.write("../pottiva-journal-outside.txt", "outside");
    for (const auto& c : cases) {
        dir.write("BOOK.TXT", torn);
        dir.write(kAppendJournalFile, c.journal);
        lockOnce();
        EXPECT_EQ(book(), c.after) << c.what;
        EXPECT_FALSE(journalLeft()) << c.what;
    }
    EXPECT_EQ(dir.read("../pottiva-journal-outside.txt"), "outside");
    std::filesystem::remove(dir / "../pottiva-journal-outside.txt");

    // A file the append was to create goes again.
    dir.write("NEW.TXT", whole.substr(0, 20));
    dir.write(kAppendJournalFile, Journal("new", "NEW.TXT"));
    lockOnce();
    EXPECT_FALSE(dir.exists("NEW.TXT"));
    EXPECT_FALSE(journalLeft());
}

TEST_F(JournalTest, ANestedLockLeavesTheJournalOfItsOwnWriterAlone)
{
    auto outer = FolderLock::acquire(dir.path());
    ASSERT_TRUE(outer.ok());
    dir.write(kAppendJournalFile, Journal("0", "BOOK.TXT"));
    dir.write("BOOK.TXT", "abc");
    {
        auto inner = FolderLock::acquire(dir.path());
        ASSERT_TRUE(inner.ok());
    }
    EXPECT_EQ(book(), "abc");
    EXPECT_TRUE(journalLeft());
}

TEST_F(JournalTest, AnAppendLeavesNoJournalWhetherItSucceedsOrFails)
{
    dir.write("BOOK.TXT", test::Rec(kApple));
    ASSERT_TRUE(AppendRecipe(dir.path(), "BOOK.TXT", kBeef).ok());
    EXPECT_EQ(book(), test::Rec(kApple) + test::Rec(kBeef));
    EXPECT_FALSE(journalLeft());

    for (long long room : {0LL, 1LL, 50LL}) {
        SimulateDiskFullAfterForTesting(room);
        auto added = AppendRecipe(dir.path(), "BOOK.TXT", kCarrot);
        SimulateDiskFullAfterForTesting(-1);
        ASSERT_FALSE(added.ok());
        EXPECT_NE(added.error().message.find("BOOK.TXT"), std::string::npos) << added.error().message;
        EXPECT_EQ(book(), test::Rec(kApple) + test::Rec(kBeef)) << room;
        EXPECT_FALSE(journalLeft());
    }
    // A cookbook the failed append would have created is not left behind.
    SimulateDiskFullAfterForTesting(0);
    EXPECT_FALSE(AppendRecipe(dir.path(), "NEW.TXT", kCarrot).ok());
    SimulateDiskFullAfterForTesting(-1);
    EXPECT_FALSE(dir.exists("NEW.TXT"));
    EXPECT_FALSE(journalLeft());
}

// A book cut off anywhere inside its last record (by an older program or
// another one) is ended soundly before the next record goes after it:
// nothing of it is lost, and neither record takes in the other's lines.
TEST_F(JournalTest, AnAppendEndsARecordCutShortFirst)
{
    const std::string whole = test::Rec(kApple);
    const std::string next = test::Rec(kBeef);
    // Every line of the record cut after its line end, between CR and LF and
    // half way (each append waits for the disk, so not every byte).
    std::vector<std::size_t> cuts;
    for (std::size_t lf = next.find('\n'); lf != std::string::npos; lf = next.find('\n', lf + 1)) {
        const std::size_t start = cuts.empty() ? 0 : cuts.back() + 1;
        cuts.insert(cuts.end(), {start + (lf - start) / 2, lf, lf + 1});
    }
    for (const std::size_t cut : cuts) {
        const std::string before = whole + next.substr(0, cut);
        dir.write("BOOK.TXT", before);
        const auto namesBefore = ReadRecipeNames(dir.path(), "BOOK.TXT");
        ASSERT_TRUE(AppendRecipe(dir.path(), "BOOK.TXT", kCarrot).ok()) << cut;
        const std::string after = book();
        EXPECT_EQ(after.substr(0, before.size()), before) << cut;
        auto names = ReadRecipeNames(dir.path(), "BOOK.TXT");
        ASSERT_EQ(names->size(), namesBefore->size() + 1) << cut;
        EXPECT_EQ(names->back(), "Carrot soup") << cut;
        EXPECT_EQ(ReadRecipe(dir.path(), "BOOK.TXT", "Apple pie").value(), kApple) << cut;
        EXPECT_EQ(ReadRecipe(dir.path(), "BOOK.TXT", "Carrot soup").value(), kCarrot) << cut;
        if (names->size() == 3) {
            const Recipe cutShort = ReadRecipe(dir.path(), "BOOK.TXT", (*names)[1]).value();
            for (const auto& l : cutShort.ingredients)
                EXPECT_NE(l, "Carrot soup") << cut;
            for (const auto& l : cutShort.method)
                EXPECT_TRUE(l != "[NAMN]" && l != "Boil.") << cut;
            EXPECT_NE(cutShort.type, "Soups") << cut;
        }
        EXPECT_FALSE(journalLeft());
    }
}

// The last line reads "[NAMN]" but is the name of a record cut short, not
// the trailing start tag: the record is ended and the new one brings its
// own tag, or it would be read as the lines of the record before it.
TEST_F(JournalTest, ARecordCutShortAfterItsNameTagLendsNoTag)
{
    for (const std::string end : {"[NAMN]\r\n[NAMN]\r\n", "[NAMN]\r\n[NAMN]", "[NAMN]\r\n[NAMN]\r"}) {
        for (const std::string& before : {end, test::Rec(kApple) + end}) {
            dir.write("BOOK.TXT", before);
            const auto namesBefore = ReadRecipeNames(dir.path(), "BOOK.TXT").value();
            ASSERT_TRUE(AppendRecipe(dir.path(), "BOOK.TXT", kCarrot).ok());
            auto names = ReadRecipeNames(dir.path(), "BOOK.TXT").value();
            ASSERT_EQ(names.size(), namesBefore.size() + 1) << before;
            EXPECT_EQ(names.back(), "Carrot soup");
            EXPECT_EQ(ReadRecipe(dir.path(), "BOOK.TXT", "Carrot soup").value(), kCarrot);
        }
    }
}

TEST_F(JournalTest, ARecordCutShortBeforeTheTrailingTagIsRefused)
{
    const std::string before = test::Rec(kApple) + test::Rec(kBeef).substr(0, 70) + "\r\n[NAMN]\r\n";
    dir.write("BOOK.TXT", before);
    auto added = AppendRecipe(dir.path(), "BOOK.TXT", kCarrot);
    ASSERT_FALSE(added.ok());
    EXPECT_NE(added.error().message.find("\"BOOK.TXT\""), std::string::npos) << added.error().message;
    EXPECT_EQ(book(), before);
}

TEST(RecipeBookEnding, ALongTailIsReadUntilTheLastRecordStarts)
{
    const std::string longMethod(200 * 1024, 'm');
    const std::string before =
        test::Rec(kApple) + test::Rec(Recipe{"Long", "1", "1", {"x"}, {longMethod, longMethod}, "T"}).substr(0, 300000);
    test::TempFolder dir;
    dir.write("BOOK.TXT", before);
    ASSERT_TRUE(AppendRecipe(dir.path(), "BOOK.TXT", kCarrot).ok());
    EXPECT_EQ(ReadRecipe(dir.path(), "BOOK.TXT", "Long")->type, "");
    EXPECT_EQ(ReadRecipe(dir.path(), "BOOK.TXT", "Carrot soup").value(), kCarrot);
}
