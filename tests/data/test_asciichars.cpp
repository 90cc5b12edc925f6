/*
 * Checks Trim, TrimStart and TrimEnd against four sets of blanks. Space takes only spaces and
 * SpaceTab adds tabs. SpaceTabLine adds CR and LF but not form feed or vertical tab. Control takes
 * every control byte, NUL included.
 */
#include <gtest/gtest.h>

#include "data/asciichars.h"

using namespace pottiva;

TEST(AsciiChars, TrimDropsTheBlanksOfItsSetOnly)
{
    struct Case {
        std::string_view text;
        Blanks set;
        std::string_view trimmed;
    };
    // The NUL case is built with an explicit length, since a plain literal would end at the NUL.
    const Case cases[] = {
        {"  a b  ", Blanks::Space, "a b"},
        {"\t a \t", Blanks::Space, "\t a \t"},
        {"\t a \t", Blanks::SpaceTab, "a"},
        {"\r\n a\t\r\n", Blanks::SpaceTab, "\r\n a\t\r\n"},
        {"\r\n a\t\r\n", Blanks::SpaceTabLine, "a"},
        {"\f\v a\x01", Blanks::SpaceTabLine, "\f\v a\x01"},
        {std::string_view("\f\v\0 a\x01", 6), Blanks::Control, "a"},
        // A byte above 0x7F is text in every set.
        {"\xA0x\xA0", Blanks::Control, "\xA0x\xA0"},
        {"   ", Blanks::Space, ""},
        {"", Blanks::Control, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.text, c.set), c.trimmed) << c.text;
    }
    EXPECT_EQ(TrimStart("\t a \t", Blanks::SpaceTab), "a \t");
    EXPECT_EQ(TrimEnd("\t a \t", Blanks::SpaceTab), "\t a");
}
