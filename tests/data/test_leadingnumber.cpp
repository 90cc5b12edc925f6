#include <gtest/gtest.h>

#include <string>

#include "data/leadingnumber.h"

using namespace pottiva;

TEST(LeadingNumber, ReadsDigitsAndOneFullStopUpToTheFirstOtherCharacter)
{
    struct Case {
        std::string text;
        std::uint64_t units;
        int places;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"717", 717, 0},
        {"0.6842", 6842, 4},
        {"  3.5 g", 35, 1},  // leading blanks skipped, the rest ignored
        {"\t 12", 12, 0},
        {"1,5", 1, 0},  // a comma is not a decimal separator
        {"1.2.3", 12, 1},  // a second full stop ends the number
        {".5", 5, 1},
        {"5.", 5, 0},
        {"007", 7, 0},
        {"12abc", 12, 0},
        {"1 2", 1, 0},  // a blank inside ends it
        {"abc", 0, 0},
        {"-4", 0, 0},  // a sign is not part of the number
        {"+4", 0, 0},
        {" . ", 0, 0},
        {"x12", 0, 0},
        {"12\r", 12, 0},
        {std::string("3\0004", 3), 3, 0},
        {"\xA0"
         "5",
         0, 0},  // a no-break space is not a blank
    };
    for (const auto& c : cases) {
        const Decimal d = LeadingNumber(c.text);
        EXPECT_EQ(d.units, c.units) << testing::PrintToString(c.text);
        EXPECT_EQ(d.places, c.places) << testing::PrintToString(c.text);
    }
    EXPECT_DOUBLE_EQ(LeadingNumber("  3.5 g").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("0.0456").toDouble(), 0.0456);
}

TEST(LeadingNumber, MoreDigitsThanFitStayBoundedAndOrdered)
{
    // A whole part too long to hold stands at the largest number.
    const Decimal huge = LeadingNumber(std::string(400, '9') + ".5");
    EXPECT_EQ(huge.units, kDecimalMaxUnits);
    EXPECT_EQ(huge.places, 0);
    EXPECT_EQ(LeadingNumber("1" + std::string(30, '0')).units, kDecimalMaxUnits);
    // Leading zeros cost nothing.
    EXPECT_EQ(LeadingNumber(std::string(50, '0') + "42").units, 42u);
    // Decimals past what fits are dropped, the value stays right.
    const Decimal longFraction = LeadingNumber("1." + std::string(40, '3'));
    EXPECT_LE(longFraction.places, kDecimalMaxPlaces);
    EXPECT_NEAR(longFraction.toDouble(), 4.0 / 3.0, 1e-15);
    EXPECT_EQ(LeadingNumber("0." + std::string(30, '0') + "7").units, 0u);
}

TEST(LeadingNumber, RoundsToFourDecimalsHalvesToEven)
{
    struct Case {
        const char* text;
        double held;
    };
    const Case cases[] = {
        {"0.68425", 0.6842}, {"0.68435", 0.6844}, {"0.684251", 0.6843}, {"0.68424999", 0.6842},
        {"1.5", 1.5},        {"0.00005", 0.0},    {"0.00015", 0.0002},  {"99.99995", 100.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text).roundedTo(4), c.held) << c.text;
}

TEST(LeadingNumber, PlainNumbersAreDigitsWithAtMostOneFullStop)
{
    for (const char* yes : {"0", "150", " 12 ", "12.5", ".5", "5.", "\t9\t"})
        EXPECT_TRUE(IsPlainNumber(yes)) << yes;
    for (const char* no : {"", " ", ".", "1,5", "-5", "+5", "1.2.3", "1 2", "12g", "1e3",
                           "\xA0"
                           "1"})
        EXPECT_FALSE(IsPlainNumber(no)) << no;
}
