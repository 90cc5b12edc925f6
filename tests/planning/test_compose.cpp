#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "data/recipebook.h"
#include "planning/compose.h"
#include "support/records.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// A record as the program writes it.
using test::Rec;

// Draws the given numbers in turn.
Draw Fixed(double r)
{
    return [r] { return r; };
}

std::vector<std::string> Candidates(const std::string& bytes, MealKind meal, std::vector<std::string> ingredients = {})
{
    return ComposeBook(bytes, MenuWish{meal, std::move(ingredients)}, Fixed(0)).candidates;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Compose, KindOfMealAndCookingTime)
{
    struct Case {
        const char* type;
        const char* time;
        MealKind meal;
        bool qualifies;
    };
    const Case cases[] = {
        {"Hot dish", "50", MealKind::Casual, true},
        {"Hot dish", "50", MealKind::Special, false},
        {"Hot dish", "51", MealKind::Casual, false},
        {"Hot dish", "51", MealKind::Special, true},
        {"Hot dish", "50.5", MealKind::Casual, false},
        {"Hot dish", "50.5", MealKind::Special, true},
        {"Hot dish", "50.0", MealKind::Casual, true},
        {"Hot dish", " 45 min", MealKind::Casual, true},
        {"Hot dish", "1", MealKind::Casual, true},
        {"Hot dish", "45", MealKind::Light, false},
        // A light dish takes any time that is known.
        {"First Course", "5", MealKind::Light, true},
        {"First Course", "240", MealKind::Light, true},
        {"First Course", "0.5", MealKind::Light, true},
        {"First Course", "45", MealKind::Casual, false},
        {"First Course", "90", MealKind::Special, false},
        // Type names are exact.
        {"hot dish", "45", MealKind::Casual, false},
        {"hot dish", "90", MealKind::Special, false},
        {"first course", "10", MealKind::Light, false},
        {"Hot dish ", "45", MealKind::Casual, false},
        {"Desserts", "30", MealKind::Light, false},
        {"Desserts", "30", MealKind::Casual, false},
        {"Accessories", "90", MealKind::Special, false},
        // A time that is not known is never judged.
        {"First Course", "0", MealKind::Light, false},
        {"First Course", "", MealKind::Light, false},
        {"First Course", "ca 30", MealKind::Light, false},
        {"Hot dish", "-20", MealKind::Casual, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / \"" + c.time + "\" / " + std::to_string(static_cast<int>(c.meal)));
        EXPECT_EQ(Candidates(Rec("Dish", c.time, c.type), c.meal), c.qualifies ? Names{"Dish"} : Names{});
    }
    // No name, no type: never judged.
    EXPECT_EQ(Candidates(Rec("", "10", "First Course"), MealKind::Light), Names{});
    EXPECT_EQ(Candidates(Rec("Dish", "10", ""), MealKind::Light), Names{});
}

TEST(Compose, TickedIngredientsAreCaseSensitiveSubstringsOfTheBlock)
{
    struct Case {
        std::vector<std::string> block;
        std::vector<std::string> ticked;
        bool qualifies;
    };
    const Case cases[] = {
        {{"2 dl Mj\xF6lk"}, {"mj\xF6lk"}, false},
        {{"3 msk mj\xF6lkpulver"}, {"mj\xF6lk"}, true},
        {{"2 dl Mj\xF6lk"}, {"Mj\xF6lk"}, true},
        {{"2 eggs", "3 dl flour"}, {"egg", "flour"}, true},
        {{"2 eggs", "3 dl sugar"}, {"egg", "flour"}, false},
        {{"2 eggs"}, {}, true},
        {{""}, {}, true},
        // The method is not part of the block; its closing tag is.
        {{"2 eggs"}, {"Cook"}, false},
        {{"2 eggs"}, {"[G\xD6RA]"}, true},
        {{"2 eggs"}, {""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.front() + " / " + (c.ticked.empty() ? std::string("-") : c.ticked.front()));
        EXPECT_EQ(Candidates(Rec("Dish", "30", "Hot dish", c.block), MealKind::Casual, c.ticked),
                  c.qualifies ? Names{"Dish"} : Names{});
    }
}

TEST(Compose, SuggestionAndMarker)
{
    const std::string three = Rec("Stew", "40", "Hot dish") + Rec("Cake", "40", "Desserts")
                              + Rec("Pie", "30", "Hot dish") + Rec("Roast", "120", "Hot dish")
                              + Rec("Fish", "20", "Hot dish");
    struct Case {
        std::string book;
        double r;
        Names candidates;
        std::string suggestion;
        bool more;
    };
    const Case cases[] = {
        {"", 0.5, {}, "(No suggestion)", false},
        {"[NAMN]\r\n", 0.5, {}, "(No suggestion)", false},
        {Rec("Cake", "40", "Desserts"), 0.5, {}, "(No suggestion)", false},
        {Rec("Stew", "40", "Hot dish"), 0.99, {"Stew"}, "Stew", false},
        // Candidates in cookbook order; floor(r × n) picks among them.
        {three, 0, {"Stew", "Pie", "Fish"}, "Stew", true},
        {three, 0.34, {"Stew", "Pie", "Fish"}, "Pie", true},
        {three, 0.999, {"Stew", "Pie", "Fish"}, "Fish", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggestion + " " + std::to_string(c.r));
        const Composition got = ComposeBook(c.book, MenuWish{}, Fixed(c.r));
        EXPECT_EQ(got.candidates, c.candidates);
        EXPECT_EQ(got.suggestion, c.suggestion);
        EXPECT_EQ(got.more(), c.more);
    }
}

TEST(Compose, AnUnjudgedRecordLendsNothingToTheNext)
{
    // "Soup" has no cooking time and is never judged. Its type and its fish
    // must not carry over: "Cake" is judged as the dessert it is, and
    // "Stew" as a hot dish of its own ingredients.
    const std::string bytes = Rec("Soup", "", "Hot dish", {"1 fish"}) + Rec("Cake", "30", "Desserts", {"3 dl flour"})
                              + Rec("Stew", "40", "Hot dish", {"3 dl flour"});
    EXPECT_EQ(Candidates(bytes, MealKind::Casual), Names{"Stew"});
    EXPECT_EQ(Candidates(bytes, MealKind::Casual, {"fish"}), Names{});
    EXPECT_EQ(Candidates(bytes, MealKind::Casual, {"flour"}), Names{"Stew"});

    // A record without an ingredient block does not take the one before.
    const std::string noBlock = Rec("Stew", "40", "Hot dish", {"1 fish"})
                                + "[NAMN]\r\nBare\r\n[PORTIONER]\r\n4\r\n[TID]\r\n30\r\n[TYP]\r\nHot dish\r\n";
    EXPECT_EQ(Candidates(noBlock, MealKind::Casual), (Names{"Stew", "Bare"}));
    EXPECT_EQ(Candidates(noBlock, MealKind::Casual, {"fish"}), Names{"Stew"});
}

TEST(Compose, WalkOverOddFiles)
{
    // Lines outside records are passed over; a name that reads like a tag is
    // a name; LF-only line ends read the same; a record cut short after its
    // type line is still judged, one cut before it is not.
    const std::string bytes =
        "stray line\r\n" + Rec("[TID]", "30", "Hot dish")
        + "[NAMN]\nPlain\n[PORTIONER]\n2\n[TID]\n20\n[IND]\n1 leek\n[G\xD6RA]\nBoil.\n[TYP]\nHot dish\n"
        + "[NAMN]\r\nShort\r\n[PORTIONER]\r\n2\r\n[TID]\r\n20\r\n[IND]\r\n1 leek";
    EXPECT_EQ(Candidates(bytes, MealKind::Casual), (Names{"[TID]", "Plain"}));
    EXPECT_EQ(Candidates(bytes + "\r\n[G\xD6RA]\r\nBoil.\r\n[TYP]\r\nHot dish", MealKind::Casual),
              (Names{"[TID]", "Plain", "Short"}));
    EXPECT_EQ(Candidates(bytes + "\r\n[G\xD6RA]\r\n[TYP]", MealKind::Casual), (Names{"[TID]", "Plain"}));
}

TEST(Compose, AnyBytes)
{
    // Tag lines, numbers, dish types and stray bytes in any order, with any
    // line ends: the walk ends, and what it proposes is a line of the file.
    const std::string pieces[] = {
        "[NAMN]",  "[TID]", "[IND]", "[G\xD6RA]", "[TYP]", "Hot dish", "First Course",
        "30",      "99.5",  "",      "\r",        "\n",    "\r\n",     std::string("\x00\xFF", 2),
        "mj\xF6lk"};
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            bytes += pieces[random() % std::size(pieces)];
            bytes += random() % 3 == 0 ? "\n" : "\r\n";
            if (random() % 7 == 0)
                bytes += static_cast<char>(random() % 256);
        }
        for (MealKind meal : {MealKind::Light, MealKind::Casual, MealKind::Special}) {
            const Composition c = ComposeBook(bytes, MenuWish{meal, {"mj\xF6lk"}}, Fixed(0.5));
            for (const std::string& name : c.candidates)
                ASSERT_NE(bytes.find(name), std::string::npos);
            ASSERT_EQ(c.suggestion.empty(), false);
        }
    }
}

TEST(Compose, PickStaysInTheList)
{
    struct Case {
        double r;
        std::size_t count;
        std::size_t index;
    };
    const Case cases[] = {
        {0, 1, 0},
        {0.5, 2, 1},
        {0.4999, 2, 0},
        {0.99999, 3, 2},
        {1.0, 3, 2},
        {-0.5, 3, 0},
        {std::numeric_limits<double>::quiet_NaN(), 3, 0},
        {0.5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickIndex(c.r, c.count), c.index) << c.r << " of " << c.count;

    Draw a = SeededDraw(7);
    Draw b = SeededDraw(7);
    for (int i = 0; i < 1000; ++i) {
        const double r = a();
        ASSERT_EQ(r, b());
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    const double first = TimeOfDayDraw()();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
}

TEST(Compose, CookbookFile)
{
    test::TempFolder dir;
    dir.write("B.TXT", Rec("Stew", "40", "Hot dish"));
    dir.write("EMPTY.TXT", "");
    auto got = Compose(dir.path(), "B.TXT", MenuWish{}, Fixed(0));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->suggestion, "Stew");
    auto empty = Compose(dir.path(), "EMPTY.TXT", MenuWish{}, Fixed(0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->suggestion, "(No suggestion)");
    auto missing = Compose(dir.path(), "GONE.TXT", MenuWish{}, Fixed(0));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::FileError);
    EXPECT_NE(missing.error().message.find("GONE.TXT"), std::string::npos);
}
