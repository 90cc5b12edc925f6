/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. Every byte value
 * must come back unchanged, and sample texts must give the expected text each way. Encoding must
 * refuse text that Windows-1252 cannot hold, and malformed UTF-8, with a Refused error.
 */
#include <gtest/gtest.h>

#include "data/codec.h"

using namespace pottiva;

TEST(Codec, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // The decoder returns plain text with no result to check, so only the encoding step can fail
    // here. Each of the 256 byte values must come back as itself.
    auto back = Utf8ToCp1252(Cp1252ToUtf8(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, all);
}

TEST(Codec, KnownCharacters)
{
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"[G\xD6RA]", "[GÖRA]"},
        {"\xE5\xE4\xF6 \xC5\xC4\xD6", "åäö ÅÄÖ"},
        {"\x80 \x96 \x85 \x99", "€ – … ™"},
        {"\xB4", "´"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Each case is checked both ways: decoded against its UTF-8 and encoded back to its exact
        // bytes.
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        auto enc = Utf8ToCp1252(c.utf8);
        ASSERT_TRUE(enc.ok()) << c.utf8;
        EXPECT_EQ(*enc, c.cp1252);
    }
}

TEST(Codec, RefusesWhatWindows1252CannotHoldAndNamesIt)
{
    auto r = Utf8ToCp1252("Pho \xE2\x80\x94 b\xC3\xA1nh m\xC3\xAC \xE1\xBB\x87 \xF0\x9F\x8D\x9C \xE1\xBB\x87");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, ErrorCode::Refused);
    // The em dash and the accented a/i are fine; the others are named once each.
    EXPECT_NE(r.error().message.find("U+1EC7"), std::string::npos) << r.error().message;
    // A character beyond the first 65536 is shown whole, in its four bytes.
    EXPECT_NE(r.error().message.find("\"\xF0\x9F\x8D\x9C\" (U+1F35C)"), std::string::npos) << r.error().message;
    EXPECT_EQ(r.error().message.find("U+2014"), std::string::npos) << r.error().message;
    // find and rfind agree only if the code point appears once in the message, although the input
    // holds it twice.
    EXPECT_EQ(r.error().message.find("U+1EC7"), r.error().message.rfind("U+1EC7"));
}

TEST(Codec, RefusesMalformedUtf8)
{
    // Each string breaks UTF-8 in a different way, and every one must be refused rather than
    // converted.
    for (const char* bad : {"\xC3", "\xC3(", "\xE0\x80\x80", "\xED\xA0\x80", "\xFF"}) {
        auto r = Utf8ToCp1252(bad);
        EXPECT_FALSE(r.ok()) << bad;
    }
}
