/*
 * Tests the drink file model in drinkar.txt, where each record is a "[NAMN]" line, the name,
 * ingredient lines, "[GÖRA]", method lines, "[GLAS]" and the glass line. The fixture writes bytes
 * into a temporary folder, calls the list, read, append, edit and delete functions, and compares
 * the file's bytes afterwards. Cases cover filters by glass, damaged records, the lone trailing
 * tag left after a delete, refused values, and failures from a simulated full disk. A seeded
 * random test checks that parsing any byte mix keeps record offsets in order, and that removing or
 * rewriting one record leaves the other names alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "data/textfile.h"
#include "drinks/drinkfile.h"
#include "drinks/glasses.h"
#include "support/switches.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// Builds one well-formed record. The ingredient and method blocks are put in as they are, so each
// must already end every line with CRLF; an empty block gives no lines.
std::string Record(std::string_view name, std::string_view ingredients, std::string_view method, std::string_view glass)
{
    std::string r = "[NAMN]\r\n" + std::string(name) + "\r\n";
    r += ingredients;
    r += "[G\xD6RA]\r\n";
    r += method;
    r += "[GLAS]\r\n" + std::string(glass) + "\r\n";
    return r;
}

// The method holds an empty line between its two steps, so blank lines inside a block are tested
// too.
const std::string kMojito = Record("Mojito", "4 cl rum\r\nmint\r\n", "Muddle.\r\n", "Highball");
const std::string kSour = Record("Whisky sour", "4 cl whisky\r\n", "Shake.\r\n\r\nStrain.\r\n", "Sour");
// The glass is spelt "Coffecup", the menu's spelling, not "Coffeecup".
const std::string kIrish = Record("Irish coffee", "coffee\r\n", "Pour.\r\n", "Coffecup");

// Every test works on drinkar.txt in its own temporary folder.
struct DrinkFile : testing::Test {
    test::TempFolder dir;

    void write(const std::string& bytes) const { dir.write("drinkar.txt", bytes); }
    std::string file() const { return dir.read("drinkar.txt"); }
    // Lists the names that pass the filter; the default filter lets every drink through.
    std::vector<std::string> names(const GlassFilter& filter = {}) const
    {
        auto list = ListDrinks(dir.path(), filter);
        // A failed listing is reported with its message at the call site, and the function returns
        // no names.
        EXPECT_TRUE(list.ok()) << (list ? "" : list.error().message);
        return list ? list->names : std::vector<std::string>{};
    }
};

// Builds a filter that is on, with the given glass indexes ticked. The indexes are not checked
// against the size of the array.
GlassFilter Checked(std::initializer_list<int> glasses)
{
    GlassFilter f;
    // The filter is switched on even when the list is empty, so an empty list means that no glass
    // passes.
    f.noFilter = false;
    for (int g : glasses)
        f.checked[static_cast<std::size_t>(g)] = true;
    return f;
}

}  // namespace

// The menu, the card view and the edit window each have their own glass spellings, and the lookups
// return an index or nothing. The menu knows "Coffecup" and "(Unknown)". The view knows
// "Coffeecup" and "(Inget)". The edit window knows "Coffeecup" and "(Unknown)". Matching is exact,
// so "wine" and "" match nothing.
TEST(Glasses, EachPlaceKnowsItsOwnSpelling)
{
    struct Case {
        const char* line;
        std::optional<int> menu, view, edit;
    };
    const Case cases[] = {
        {"(Unknown)", 0, std::nullopt, 0},
        {"(Inget)", std::nullopt, 0, std::nullopt},
        {"Coffecup", 5, std::nullopt, std::nullopt},
        {"Coffeecup", std::nullopt, 5, 5},
        {"Brandy", 2, 2, 2},
        {"Wine", 14, 14, 14},
        {"wine", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlassForMenu(c.line), c.menu) << c.line;
        EXPECT_EQ(GlassForView(c.line), c.view) << c.line;
        EXPECT_EQ(GlassForEdit(c.line), c.edit) << c.line;
    }
}

// Picture files are found whatever the case of their names.
TEST(Glasses, PicturesAreFoundWithoutRegardToCase)
{
    test::TempFolder dir;
    dir.write("Beer.bmp", "B");
    dir.write("champ.BMP", "C");
    // Two files differ only in case; the exact match is preferred.
    dir.write("inget.bmp", "exact");
    dir.write("INGET.bmp", "other");
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "beer.bmp"), dir / "Beer.bmp");
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "Champ.bmp"), dir / "champ.BMP");
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "inget.bmp"), dir / "inget.bmp");
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "Wine.bmp"), std::nullopt);
    // A folder that does not exist gives nothing, not an error.
    EXPECT_EQ(FindFileIgnoringCase(dir / "gone", "Wine.bmp"), std::nullopt);
}

// Menu captions index the glasses: (Unknown)=0, Beer=1, Coffecup=5, Sour=13, Wine=14. A record
// passes when its glass line equals a ticked caption exactly. Text before the first tag belongs to
// no record.
TEST_F(DrinkFile, TheFilterComparesEachGlassLineWithTheMenuCaptions)
{
    // Lager, Red, Irish coffee and Mystery use menu spellings. Espresso, Tap water, Nothing and
    // Small use "Coffeecup", "(Inget)", "" and "beer", which no caption matches.
    write("notes before the first record\r\n" + Record("Lager", "", "", "Beer") + Record("Red", "", "", "Wine")
          + Record("Espresso", "", "", "Coffeecup") + kIrish + Record("Tap water", "", "", "(Inget)")
          + Record("Mystery", "", "", "(Unknown)") + Record("Nothing", "", "", "") + Record("Small", "", "", "beer"));
    struct Case {
        const char* what;
        GlassFilter filter;
        std::vector<std::string> listed;
    };
    // With the filter off, every record is listed in file order, including the ones whose glass
    // fits no caption.
    const Case cases[] = {
        {"No filter",
         GlassFilter{},
         {"Lager", "Red", "Espresso", "Irish coffee", "Tap water", "Mystery", "Nothing", "Small"}},
        {"Beer and Wine", Checked({1, 14}), {"Lager", "Red"}},
        {"Coffecup, not Coffeecup", Checked({5}), {"Irish coffee"}},
        {"(Unknown), not (Inget)", Checked({0}), {"Mystery"}},
        {"every glass",
         Checked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
         {"Lager", "Red", "Irish coffee", "Mystery"}},
        {"nothing checked", Checked({}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(c.filter), c.listed) << c.what;
}

// selectFirst is set only when the file ends in a "[NAMN]" line with nothing after it, with or
// without its CRLF. A lone tag adds no drink.
TEST_F(DrinkFile, OnlyALoneTrailingNameTagSelectsTheFirstEntry)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> names;
        bool selectFirst;
    };
    // An empty file gives no names and does not select the first entry.
    const Case cases[] = {
        {kMojito + kSour, {"Mojito", "Whisky sour"}, false},
        {kMojito + "[NAMN]\r\n", {"Mojito"}, true},
        {kMojito + "[NAMN]", {"Mojito"}, true},
        {"[NAMN]\r\n", {}, true},
        {"", {}, false},
        // A name line with nothing after it is a drink, not the end marker.
        {kMojito + "[NAMN]\r\nHalf", {"Mojito", "Half"}, false},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        auto list = ListAllDrinks(dir.path());
        ASSERT_TRUE(list.ok());
        EXPECT_EQ(list->names, c.names) << c.bytes;
        EXPECT_EQ(list->selectFirst, c.selectFirst) << c.bytes;
    }
}

// A record missing a tag still ends at the next "[NAMN]" line.
TEST_F(DrinkFile, ADamagedRecordEndsAtTheNextNameTag)
{
    // No "[GLAS]" in the first record: it must not swallow the next one and
    // borrow its glass.
    write("[NAMN]\r\nBroken\r\n2 cl gin\r\n[G\xD6RA]\r\nStir.\r\n" + kSour + "[NAMN]\r\nCut\r\n[GLAS]\r\n");
    // The cut-off records still show in the list, each under its own name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Broken", "Whisky sour", "Cut"}));
    // Only Whisky sour has the Sour glass; Broken has no glass line of its own to be matched.
    EXPECT_EQ(names(Checked({13})), std::vector<std::string>{"Whisky sour"});

    auto broken = ReadDrink(dir.path(), "Broken");
    ASSERT_TRUE(broken.ok());
    // Broken keeps its ingredient and method but has an empty glass.
    EXPECT_EQ(broken->drink, (Drink{"Broken", {"2 cl gin"}, {"Stir."}, ""}));
    EXPECT_TRUE(broken->damaged());
    // The damage text names the missing tag.
    EXPECT_NE(DamageOf(*broken).find("[GLAS]"), std::string::npos);
    auto cut = ReadDrink(dir.path(), "Cut");
    ASSERT_TRUE(cut.ok());
    // Cut has a "[GLAS]" tag but nothing after it, which the two flags tell apart.
    EXPECT_TRUE(cut->hasGlassTag);
    EXPECT_FALSE(cut->hasGlassLine);
    EXPECT_FALSE(ReadDrink(dir.path(), "Whisky sour")->damaged());

    // A record without "[GÖRA]" keeps its glass rather than reading it as
    // an ingredient.
    write("[NAMN]\r\nShort\r\nice\r\n[GLAS]\r\nShot\r\n");
    // Without "[GÖRA]", the lines after the name run up to "[GLAS]" as ingredients, and the glass
    // line is still read as the glass.
    auto shortOne = ReadDrink(dir.path(), "Short");
    ASSERT_TRUE(shortOne.ok());
    EXPECT_EQ(shortOne->drink, (Drink{"Short", {"ice"}, {}, "Shot"}));
    EXPECT_TRUE(shortOne->damaged());
}

// A delete takes out exactly the bytes of one record and keeps everything around it, including
// text before the first record.
TEST_F(DrinkFile, DeleteKeepsEveryOtherLine)
{
    struct Case {
        const char* name;
        std::string before, after;
    };
    // When the last record is deleted, its "[NAMN]" line is kept as a lone tag. If a lone tag
    // follows it already, only one tag is left.
    const Case cases[] = {
        {"Mojito", kMojito + kSour + kIrish, kSour + kIrish},
        {"Whisky sour", kMojito + kSour + kIrish, kMojito + kIrish},
        // The last record leaves its tag behind, alone.
        {"Irish coffee", kMojito + kSour + kIrish, kMojito + kSour + "[NAMN]\r\n"},
        {"Whisky sour", kMojito + kSour + "[NAMN]\r\n", kMojito + "[NAMN]\r\n"},
        {"Mojito", kMojito, "[NAMN]\r\n"},
        {"Mojito", "preamble\r\n" + kMojito + kSour, "preamble\r\n" + kSour},
    };
    for (const Case& c : cases) {
        write(c.before);
        ASSERT_TRUE(DeleteDrink(dir.path(), c.name).ok()) << c.name;
        EXPECT_EQ(file(), c.after) << c.name;
        // The scratch file used for the rewrite is gone after every delete.
        EXPECT_FALSE(dir.exists("drinkar.tmp"));
    }
    // After the last one goes, the list selects the one left.
    write(kMojito + kSour);
    // Sour was the last record, so the file now ends in a lone tag, and the list selects the first
    // entry.
    ASSERT_TRUE(DeleteDrink(dir.path(), "Whisky sour").ok());
    auto list = ListAllDrinks(dir.path());
    EXPECT_EQ(list->names, std::vector<std::string>{"Mojito"});
    EXPECT_TRUE(list->selectFirst);
}

// Delete and edit of a name that is not in the file fail with NotFound and write nothing.
TEST_F(DrinkFile, ANameThatIsGoneOrAMissingFileChangesNothing)
{
    write(kMojito + kSour);
    // The results are gathered first, then checked the same way.
    for (auto r : {DeleteDrink(dir.path(), "Cosmopolitan"),
                   EditDrink(dir.path(), Drink{"Cosmopolitan", {"x"}, {"y"}, "Cocktail"})}) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, ErrorCode::NotFound);
        EXPECT_NE(r.error().message.find("Cosmopolitan"), std::string::npos);
    }
    // Names match with case, so "mojito" is not found.
    EXPECT_EQ(ReadDrink(dir.path(), "mojito").error().code, ErrorCode::NotFound);
    EXPECT_EQ(file(), kMojito + kSour);

    // With the file gone, every operation fails with FileError and names the file.
    std::filesystem::remove(dir / "drinkar.txt");
    auto list = ListAllDrinks(dir.path());
    ASSERT_FALSE(list.ok());
    // The listing error is wrapped as a Result<void> so it can be checked in the same loop.
    for (auto r : {Result<void>(list.error()), DeleteDrink(dir.path(), "Mojito"),
                   EditDrink(dir.path(), Drink{"Mojito", {}, {}, ""})}) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, ErrorCode::FileError);
        EXPECT_NE(r.error().message.find("drinkar.txt"), std::string::npos);
    }
    // Neither a delete nor an edit creates the file or a scratch file.
    EXPECT_FALSE(dir.exists("drinkar.txt"));
    EXPECT_FALSE(dir.exists("drinkar.tmp"));
}

// AppendDrink reuses a lone trailing "[NAMN]" and writes only the name and blocks after it.
// Otherwise it first completes the last line end, then adds a new tag. A missing or empty file
// gets a tag of its own.
TEST_F(DrinkFile, ANewDrinkUsesALoneTrailingTagAndStartsAnEmptyFile)
{
    const Drink tonic{"Gin & tonic", {"4 cl gin", "tonic"}, {"Build on ice."}, "Highball"};
    // The bytes the new record adds after its tag.
    const std::string body = "Gin & tonic\r\n4 cl gin\r\ntonic\r\n[G\xD6RA]\r\nBuild on ice.\r\n[GLAS]\r\nHighball\r\n";
    struct Case {
        const char* what;
        std::optional<std::string> before;
        std::string after;
    };
    // A last "[NAMN]" that follows another "[NAMN]" is the name of a cut-off drink. That drink
    // first gets "[GÖRA]", "[GLAS]" and an empty glass line, then the new tag follows. A file cut
    // inside the glass line's CRLF gets its LF.
    const Case cases[] = {
        {"after a lone [NAMN]", kMojito + "[NAMN]\r\n", kMojito + "[NAMN]\r\n" + body},
        {"after a lone [NAMN] without its line end", kMojito + "[NAMN]", kMojito + "[NAMN]\r\n" + body},
        {"after a whole record", kMojito, kMojito + "[NAMN]\r\n" + body},
        {"after a last line without its line end", kMojito.substr(0, kMojito.size() - 2),
         kMojito + "[NAMN]\r\n" + body},
        {"into an empty file", std::string(), "[NAMN]\r\n" + body},
        {"into a missing file", std::nullopt, "[NAMN]\r\n" + body},
        // The last "[NAMN]" is the name of a drink cut short, not a tag; the
        // drink gets the lines it lacks before the new one.
        {"after a drink named [NAMN]", kMojito + "[NAMN]\r\n[NAMN]\r\n",
         kMojito + "[NAMN]\r\n[NAMN]\r\n[G\xD6RA]\r\n[GLAS]\r\n\r\n[NAMN]\r\n" + body},
        {"after a drink named [NAMN] without its line end", "[NAMN]\r\n[NAMN]",
         "[NAMN]\r\n[NAMN]\r\n[G\xD6RA]\r\n[GLAS]\r\n\r\n[NAMN]\r\n" + body},
        // A kill between the CR and the LF of the glass line: the LF comes
        // first, and the glass stays "Highball" without a stray CR.
        {"cut between CR and LF", kMojito.substr(0, kMojito.size() - 1), kMojito + "[NAMN]\r\n" + body},
        {"after a drink cut short in its method", "[NAMN]\r\nSour\r\n2 cl\r\n[G\xD6RA]\r\nShake",
         "[NAMN]\r\nSour\r\n2 cl\r\n[G\xD6RA]\r\nShake\r\n[GLAS]\r\n\r\n[NAMN]\r\n" + body},
        {"after a drink cut short after its glass tag", "[NAMN]\r\nSour\r\n[G\xD6RA]\r\n[GLAS]\r\n",
         "[NAMN]\r\nSour\r\n[G\xD6RA]\r\n[GLAS]\r\n\r\n[NAMN]\r\n" + body},
    };
    for (const Case& c : cases) {
        // The file is removed before each row, so the row with no file really starts without one.
        std::filesystem::remove(dir / "drinkar.txt");
        if (c.before)
            write(*c.before);
        // After the append, the drink can be read back unchanged.
        ASSERT_TRUE(AppendDrink(dir.path(), tonic).ok()) << c.what;
        EXPECT_EQ(file(), c.after) << c.what;
        EXPECT_EQ(ReadDrink(dir.path(), "Gin & tonic")->drink, tonic) << c.what;
        // Every record in the result, old ones included, must be whole, with no CR left on its
        // glass.
        for (const DrinkRecord& r : drinks::Records(file()))
            EXPECT_FALSE(r.damaged() || r.drink.glass.ends_with('\r')) << c.what;
    }
    // A drink cut short before a lone "[NAMN]" cannot be mended by an
    // append: refused, as for a cookbook, and the file stays as it was.
    write("[NAMN]\r\n[NAMN]\r\n[NAMN]\r\n");
    // The second "[NAMN]" is a drink's name and the third is a lone tag after it. The unfinished
    // drink could only be completed before that tag, so the append is refused.
    const auto refused = AppendDrink(dir.path(), tonic);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("drink file \"drinkar.txt\" ends with the drink \"[NAMN]\""),
              std::string::npos)
        << refused.error().message;
    // The refused append writes nothing.
    EXPECT_EQ(file(), "[NAMN]\r\n[NAMN]\r\n[NAMN]\r\n");
}

// LinesOfText("") is one empty line, so each empty box is stored as one empty line between the
// tags.
TEST_F(DrinkFile, EmptyBoxesAreOneEmptyLine)
{
    write("");
    // "(Unknown)" is written as given, with no lookup.
    ASSERT_TRUE(AppendDrink(dir.path(), Drink{"Water", LinesOfText(""), LinesOfText(""), "(Unknown)"}).ok());
    EXPECT_EQ(file(), "[NAMN]\r\nWater\r\n\r\n[G\xD6RA]\r\n\r\n[GLAS]\r\n(Unknown)\r\n");
}

// Rewriting a record with exactly what was read from it must give back identical bytes, for every
// record and with or without a lone trailing tag.
TEST_F(DrinkFile, AnUnchangedEditIsByteIdentical)
{
    const std::string tail = "[NAMN]\r\n";
    // The second file has no Irish coffee, so its read fails and that name is skipped.
    for (const std::string& bytes : {kMojito + kSour + kIrish, kMojito + kSour + tail}) {
        write(bytes);
        for (const char* name : {"Mojito", "Whisky sour", "Irish coffee"}) {
            auto read = ReadDrink(dir.path(), name);
            // A name not in this file is skipped, not treated as a failure.
            if (!read)
                continue;
            ASSERT_TRUE(EditDrink(dir.path(), read->drink).ok()) << name;
            EXPECT_EQ(file(), bytes) << name;
        }
    }
    // The shipped drink file, record by record.
    std::ifstream shipped(std::string(POTTIVA_ASSETS_DIR) + "/drinkar.txt", std::ios::binary);
    // The file is read as raw bytes; binary mode keeps the CRs.
    const std::string assets{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(assets.empty());
    write(assets);
    const auto records = drinks::Records(assets);
    // The shipped file must hold more than 20 records.
    ASSERT_GT(records.size(), 20u);
    for (const auto& r : records) {
        EXPECT_FALSE(r.damaged()) << r.drink.name;
        // Every shipped glass line must be one that the menu filter knows.
        EXPECT_TRUE(GlassForMenu(r.drink.glass).has_value()) << r.drink.name;
        ASSERT_TRUE(EditDrink(dir.path(), r.drink).ok());
    }
    // Each record is edited in turn on the one file, so any change in the bytes would build up and
    // show here.
    EXPECT_EQ(file(), assets);
}

// An edit replaces the record's blocks and glass in the same place. An empty glass becomes an
// empty line, and {""} becomes one empty line.
TEST_F(DrinkFile, AnEditWritesTheRecordInItsPlace)
{
    write(kMojito + kSour);
    ASSERT_TRUE(EditDrink(dir.path(), Drink{"Mojito", {"5 cl rum"}, {"Stir.", "Serve."}, ""}).ok());
    // The Sour edit comes second, and the Mojito record written just before it is untouched.
    ASSERT_TRUE(EditDrink(dir.path(), Drink{"Whisky sour", {""}, {""}, "Cocktail"}).ok());
    EXPECT_EQ(file(), Record("Mojito", "5 cl rum\r\n", "Stir.\r\nServe.\r\n", "")
                          + Record("Whisky sour", "\r\n", "\r\n", "Cocktail"));

    // A damaged record is written whole, and whatever stood after its glass
    // line goes with it.
    write("[NAMN]\r\nBroken\r\n2 cl gin\r\n" + kSour);
    // Broken has no "[GÖRA]" or "[GLAS]" and runs up to Sour's tag. The edit writes all its tags
    // and glass, and Sour follows unchanged.
    ASSERT_TRUE(EditDrink(dir.path(), Drink{"Broken", {"2 cl gin"}, {""}, "Shot"}).ok());
    EXPECT_EQ(file(), Record("Broken", "2 cl gin\r\n", "\r\n", "Shot") + kSour);
    write(kMojito + "stray\r\n" + kSour);
    ASSERT_TRUE(EditDrink(dir.path(), ReadDrink(dir.path(), "Mojito")->drink).ok());
    // A stray line after Mojito's glass line counts as part of Mojito, and an edit drops it.
    EXPECT_EQ(file(), kMojito + kSour);
}

// Values that would add a tag or a line break to the file are refused with Refused, and the file
// is left as it was.
TEST_F(DrinkFile, ValuesThatWouldBreakARecordAreRefusedBeforeAnyWrite)
{
    write(kMojito);
    const std::vector<std::string> one{"ok"};
    struct Case {
        const char* what;
        Drink drink;
        // Only rows about blocks and the glass are also tried with EditDrink, since an edit keeps
        // the name from the file.
        bool editChecksIt;  // an edit writes no name
    };
    const Case cases[] = {
        {"empty name", {"", one, one, "Beer"}, false},
        {"name is a tag", {"[GLAS]", one, one, "Beer"}, false},
        {"name with a line break", {"Two\r\nlines", one, one, "Beer"}, false},
        {"glass is a tag", {"Mojito", one, one, "[NAMN]"}, true},
        {"glass with a line break", {"Mojito", one, one, "Beer\nWine"}, true},
        {"ingredient [NAMN]", {"Mojito", {"ice", "[NAMN]"}, one, "Beer"}, true},
        {"ingredient [GLAS]", {"Mojito", {"[GLAS]"}, one, "Beer"}, true},
        {"instruction [G\xD6RA]", {"Mojito", one, {"[G\xD6RA]"}, "Beer"}, true},
        {"instruction with a stray CR", {"Mojito", one, {"a\rb"}, "Beer"}, true},
    };
    // AppendDrink is tried on every row, name rows included.
    for (const Case& c : cases) {
        auto appended = AppendDrink(dir.path(), c.drink);
        ASSERT_FALSE(appended.ok()) << c.what;
        EXPECT_EQ(appended.error().code, ErrorCode::Refused) << c.what;
        // A name-only row would be found as no matching drink rather than refused, so edit is not
        // tried on those rows.
        if (c.editChecksIt) {
            auto edited = EditDrink(dir.path(), c.drink);
            ASSERT_FALSE(edited.ok()) << c.what;
            EXPECT_EQ(edited.error().code, ErrorCode::Refused) << c.what;
        }
        // The file is still kMojito after each row, so nothing was written before the refusal.
        EXPECT_EQ(file(), kMojito) << c.what;
    }
    // The exact message for an empty name is shown to the user as it stands.
    EXPECT_EQ(AppendDrink(dir.path(), Drink{"", {}, {}, ""}).error().message,
              "Du m\xC3\xA5ste d\xC3\xB6pa drinken till n\xC3\xA5got innan Du sparar");
    // A tag in a name already in the file does not stop an edit of the blocks.
    write("[NAMN]\r\n[GLAS]\r\nice\r\n[G\xD6RA]\r\n[GLAS]\r\nShot\r\n");
    // The stored name "[GLAS]" is only used to find the record. The edit checks just the new
    // blocks and glass, and "Pour." replaces the empty method.
    EXPECT_TRUE(EditDrink(dir.path(), Drink{"[GLAS]", {"ice"}, {"Pour."}, "Shot"}).ok());
    EXPECT_EQ(file(), "[NAMN]\r\n[GLAS]\r\nice\r\n[G\xD6RA]\r\nPour.\r\n[GLAS]\r\nShot\r\n");
}

// The full disk is switched on for all three writes, and each of them makes the file larger.
TEST_F(DrinkFile, AFailedWriteLeavesTheFileWhole)
{
    const std::string before = kMojito + kSour;
    write(before);
    // The disk-full switch stays on until all three calls are done.
    test::DiskFullAfter full(10);
    const Result<void> results[] = {
        DeleteDrink(dir.path(), "Mojito"),
        EditDrink(dir.path(), Drink{"Mojito", {"a much longer ingredient line than before"}, {"x"}, "Beer"}),
        AppendDrink(dir.path(), Drink{"Collins", {"gin"}, {"Build."}, "Collins"}),
    };
    full.end();
    // Each failure is a FileError; the earlier failures change nothing that the later calls see.
    for (const auto& r : results) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, ErrorCode::FileError);
    }
    // All three leave the original bytes and no scratch file.
    EXPECT_EQ(file(), before);
    EXPECT_FALSE(dir.exists("drinkar.tmp"));
}

// Random byte mixes must never be misread, and removing or rewriting one record must leave the
// other names listed in order.
TEST(DrinkBytes, AnyBytesReadWithoutHarmAndRewritesTouchOneRecord)
{
    // Random lines, tags among them, in random line ends: every record that
    // is found can be deleted or rewritten, and the others keep their names
    // in their order.
    std::mt19937 rng(15);
    // The pieces include every tag, an empty line, a text CR, a lower-case tag that is plain text,
    // and three bytes with a NUL in the middle. The length is given so the NUL is kept.
    const std::string pieces[] = {"[NAMN]", "[G\xD6RA]", "[GLAS]", "", "Beer", "x\r", std::string("\xFF\0z", 3),
                                  "[namn]"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // Each round has 0 to 13 lines.
        const int lines = static_cast<int>(rng() % 14);
        for (int i = 0; i < lines; ++i) {
            bytes += pieces[rng() % std::size(pieces)];
            // About one line in three ends in a bare LF, the rest in CRLF.
            bytes += rng() % 3 == 0 ? "\n" : "\r\n";
        }
        // One round in four drops the last byte, cutting off an LF. This can leave a bare CR or a
        // line without an end.
        if (rng() % 4 == 0 && !bytes.empty())
            bytes.pop_back();
        const auto records = drinks::Records(bytes);
        std::vector<std::string> before;
        for (const auto& r : records) {
            // Every record's tag comes no later than its name, the name no later than its end, and
            // the end lies within the bytes.
            ASSERT_LE(r.tagOffset, r.nameOffset);
            ASSERT_LE(r.nameOffset, r.end);
            ASSERT_LE(r.end, bytes.size());
            before.push_back(r.drink.name);
        }
        for (std::size_t k = 0; k < records.size(); ++k) {
            std::vector<std::string> without = before;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(k));
            // Removing record k takes out exactly its name and keeps the others in order.
            EXPECT_EQ(drinks::List(drinks::WithoutRecord(bytes, records[k]).joined(), {}).names, without);
            // The edit is given an empty name, which it does not write, so the list of names must
            // come out unchanged.
            const std::string edited = drinks::WithEdited(bytes, records[k], Drink{"", {"i"}, {"m"}, "Wine"}).joined();
            EXPECT_EQ(drinks::List(edited, {}).names, before);
            // The rewritten record is whole, even when the one it replaced was damaged.
            EXPECT_FALSE(drinks::Records(edited)[k].damaged());
        }
    }
}
