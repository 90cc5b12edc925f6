#include <gtest/gtest.h>

#include "data/knownrecords.h"
#include "support/records.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

const Recipe kSoup{"Soup", "4", "45", {"2 dl milk", "1 onion"}, {"Stir.", "Serve hot."}, "Hot dish"};

Recipe With(void (*change)(Recipe&))
{
    Recipe r = kSoup;
    change(r);
    return r;
}

std::string Lf(std::string crlf)
{
    std::erase(crlf, '\r');
    return crlf;
}

}  // namespace

// Same name and same contents is the same record; any byte of any field
// makes another, and so does a line that moves from one block to the next.
TEST(KnownRecords, SameNameAndContentsOnly)
{
    const std::string book =
        test::Rec(Recipe{"Tea", "1", "5", {"1 teabag"}, {"Steep."}, "Accessories"}) + test::Rec(kSoup) + "[NAMN]\r\n";
    const struct {
        const char* what;
        Recipe recipe;
        bool known;
    } cases[] = {
        {"the same", kSoup, true},
        {"another name", With([](Recipe& r) { r.name = "soup"; }), false},
        {"a blank after the name", With([](Recipe& r) { r.name += ' '; }), false},
        {"other servings", With([](Recipe& r) { r.servings = "2"; }), false},
        {"another time", With([](Recipe& r) { r.time.clear(); }), false},
        {"an ingredient changed", With([](Recipe& r) { r.ingredients[1] = "2 onions"; }), false},
        {"an ingredient more", With([](Recipe& r) { r.ingredients.emplace_back(); }), false},
        {"a method line changed", With([](Recipe& r) { r.method[0] = "Stir!"; }), false},
        {"another dish type", With([](Recipe& r) { r.type = "Desserts"; }), false},
        {"a line moved from the ingredients to the method", With([](Recipe& r) {
             r.method.insert(r.method.begin(), r.ingredients.back());
             r.ingredients.pop_back();
         }),
         false},
        {"two lines joined", With([](Recipe& r) { r.ingredients = {"2 dl milk1 onion"}; }), false},
    };
    for (const std::string& bytes : {book, Lf(book)}) {
        const KnownRecords known(bytes);
        EXPECT_EQ(known.size(), 2u);
        for (const auto& c : cases)
            EXPECT_EQ(known.contains(c.recipe), c.known) << c.what << (bytes == book ? "" : ", LF ends");
    }
}

// A record is keyed in place exactly as ReadAt reads it, torn and odd
// records included, so a record read from any file matches its copy.
TEST(KnownRecords, KeyInPlaceIsTheKeyOfWhatReadAtReads)
{
    const std::string whole = test::Rec(kSoup);
    const std::string books[] = {
        whole,
        whole + whole,
        "[NAMN]\r\n[NAMN]\r\n[PORTIONER]\r\n\r\n[TID]\r\n\r\n[IND]\r\n[G\xD6RA]\r\n[TYP]\r\n\r\n",  // named "[NAMN]"
        whole.substr(0, whole.find("[TYP]")),  // cut before its type
        whole.substr(0, whole.find("[G\xD6RA]")),  // cut in the ingredients
        "[NAMN]\r\nSoup",  // a name and nothing more
        "[NAMN]\r\nSoup\r\n[PORTIONER]\r\n4\r\n",
        whole + "stray line\r\n" + whole,
        Lf(whole) + whole.substr(0, whole.size() - 2),  // LF ends, a last line without its end
    };
    for (const std::string& bytes : books) {
        const NameIndex index = book::Index(bytes);
        ASSERT_FALSE(index.nameOffsets.empty());
        for (const std::size_t at : index.nameOffsets) {
            EXPECT_EQ(KnownRecords::KeyAt(bytes, at), KnownRecords::KeyOf(book::ReadAt(bytes, at)))
                << testing::PrintToString(bytes) << " at " << at;
        }
    }
    // A record without its type line reads as one with an empty type.
    const KnownRecords cut(books[3]);
    EXPECT_TRUE(cut.contains(With([](Recipe& r) { r.type.clear(); })));
    EXPECT_FALSE(cut.contains(kSoup));
}

TEST(KnownRecords, ARecordInPlaceIsKnownAsItsRecipe)
{
    const KnownRecords known(test::Rec(kSoup));
    const std::string bytes =
        test::Rec(Recipe{"Tea", "1", "5", {"1 teabag"}, {"Steep."}, "Accessories"}) + test::Rec(kSoup) + "[NAMN]\r\n";
    EXPECT_TRUE(known.containsAt(bytes, bytes.find("Soup")));
    const std::string other = test::Rec(With([](Recipe& r) { r.servings = "6"; }));
    EXPECT_FALSE(known.containsAt(other, other.find("Soup")));
    EXPECT_FALSE(KnownRecords().contains(kSoup));
}

TEST(KnownRecords, FromTheCookbookFile)
{
    test::TempFolder dir;
    auto none = KnownRecords::Of(dir.path(), "NONE.TXT");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->size(), 0u);
    dir.write("BOOK.TXT", test::Rec(kSoup) + test::Rec(kSoup));
    auto two = KnownRecords::Of(dir.path(), "BOOK.TXT");
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(two->size(), 1u);
    EXPECT_TRUE(two->contains(kSoup));
    std::filesystem::create_directory(dir / "FOLDER.TXT");
    auto folder = KnownRecords::Of(dir.path(), "FOLDER.TXT");
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().code, ErrorCode::FileError);
}

TEST(KnownRecords, SkippedSentence)
{
    EXPECT_EQ(SkippedSentence(0), "");
    EXPECT_EQ(SkippedSentence(1), " 1 recipe already in the cookbook was skipped.");
    EXPECT_EQ(SkippedSentence(30000), " 30000 recipes already in the cookbook were skipped.");
}
