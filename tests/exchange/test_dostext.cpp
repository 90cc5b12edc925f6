/*
 * Checks two DOS-text routines. GuessCodePage decides from a recipe text's bytes whether it reads
 * as DOS code page 437 or Windows-1252. Dos437ToWindows1252 rewrites a string in place and returns
 * how many bytes had no Windows-1252 counterpart and were replaced by a near ASCII character. Each
 * test walks a table that pairs inputs with their expected results.
 */
#include <gtest/gtest.h>

#include "exchange/dostext.h"

using namespace pottiva;

TEST(DosText, TellsThePagesApartByWhatReadsAsRecipeText)
{
    struct Case {
        const char* text;
        CodePage page;
    };
    // Text with no byte above ASCII counts as Windows-1252. Some bytes appear in cases of both
    // pages, so the guess depends on the surrounding text, not on any single byte.
    const Case cases[] = {
        {"Plain text without any such byte.", CodePage::Windows1252},
        // DOS: é 0x82, ° 0xF8, ñ 0xA4, ½ 0xAB, ü 0x81, ä 0x84.
        {"Saut\x82 the onions.", CodePage::Dos437},
        {"Bake at 375\xF8 F for 45 minutes.", CodePage::Dos437},
        {"Preheat oven to 400\xF8"
         "F.",
         CodePage::Dos437},
        {"Mojo Isle\xA4o", CodePage::Dos437},
        {"\xAB"
         " c  sugar",
         CodePage::Dos437},
        {"M\x81sli with \x84pfel", CodePage::Dos437},
        {"Serve \x85 la mode.", CodePage::Dos437},
        // Windows: é 0xE9, ° 0xB0, ½ 0xBD, quotes 0x93 0x94, apostrophe 0x92, dash 0x96.
        {"saut\xE9 pan", CodePage::Windows1252},
        {"Bake at 180\xB0"
         "C.",
         CodePage::Windows1252},
        {"Stuff \xBD the sausage.", CodePage::Windows1252},
        {"the \x93"
         "best\x94 cake",
         CodePage::Windows1252},
        {"don\x92t stir", CodePage::Windows1252},
        {"10 \x96 12 minutes", CodePage::Windows1252},
        {"the flour\x97sifted twice\x85", CodePage::Windows1252},
        {"Serve at once \x96 hot.", CodePage::Windows1252},
        {"Cr\xE8me br\xFBl\xE9"
         "e",
         CodePage::Windows1252},
        {"\xC4rtsoppa med fl\xE4sk", CodePage::Windows1252},
    };
    // On failure the text is streamed into the message, so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(GuessCodePage(c.text), c.page) << c.text;
}

TEST(DosText, ConvertsByteForByteAndCountsWhatWindowsLacks)
{
    struct Case {
        std::string dos;
        std::string windows;
        std::size_t replaced;
    };
    // The first three cases convert with nothing replaced; the rest need substitutes, each of
    // which adds one to the count.
    const Case cases[] = {
        {"plain", "plain", 0},
        {"Saut\x82 375\xF8"
         "F \xAB \xA4 \x81 \x94 \x8E \x99 \xE1",
         "Saut\xE9 375\xB0"
         "F \xBD \xF1 \xFC \xF6 \xC4 \xD6 \xDF",
         0},
        {"\x9B\x9C\x9D\xA8\xAD\xAE\xAF\xF1\xF6\xFA\xFD\xFF", "\xA2\xA3\xA5\xBF\xA1\xAB\xBB\xB1\xF7\xB7\xB2\xA0", 0},
        {"\xE0-amylase", "a-amylase", 1},
        {"\xDA\xC4\xBF\r\n\xB3 \xB3\r\n\xC0\xC4\xD9", "+-+\r\n| |\r\n+-+", 8},
        {"\xF2 2 \xF3 3 \xF7 4 \xFB \xFE", "> 2 < 3 ~ 4 v \x95", 5},
    };
    for (const auto& c : cases) {
        // A copy, because the conversion works in place and the case is needed for the messages.
        std::string text = c.dos;
        EXPECT_EQ(Dos437ToWindows1252(text), c.replaced) << c.dos;
        EXPECT_EQ(text, c.windows) << c.dos;
    }
}
