// Random and broken bytes into the three readers of outside files: no crash,
// no hang, and a cookbook that holds only whole records afterwards.
#include <gtest/gtest.h>

#include <random>

#include "exchange/exchangefile.h"
#include "exchange/htmlexport.h"
#include "exchange/mealmaster.h"
#include "fixtures.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Fixture;

namespace {

// A one-record cookbook with CR LF line ends. Both import tests start from it, so every byte after
// its length must belong to imported records.
const std::string kOwn =
    "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\nSteep.\r\n[TYP]\r\nAccessories\r\n";

// Inputs built from a valid file: every cut, flipped and dropped bytes,
// and noise made of the characters the formats care about.
std::vector<std::string> Mangled(const std::string& good, std::mt19937& rng, std::size_t noiseCount)
{
    // Truncations every 11 bytes, starting from the empty string. For example, a 30-byte file
    // gives cuts 0, 11 and 22.
    std::vector<std::string> out;
    for (std::size_t cut = 0; cut <= good.size(); cut += 11)
        out.push_back(good.substr(0, cut));
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 40; ++i) {
        std::string s = good;
        std::uniform_int_distribution<std::size_t> at(0, s.size() - 1);
        // Input i gets 1 + i % 8 edits, alternating an overwrite with an erase. The distribution
        // keeps the original range, so the erase takes the index modulo the shrunken size.
        for (int k = 0; k < 1 + i % 8; ++k) {
            if (k % 2 == 0)
                s[at(rng)] = static_cast<char>(byte(rng));
            else
                s.erase(at(rng) % s.size(), 1);
        }
        out.push_back(s);
    }
    // The noise mixes the formats' tag and header words with a few control and high bytes.
    const std::string alphabet = "-M[]\r\n \x1A\x14Title:Yield:Servings:NAMN\xD6\x82\xB0";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 600);
    for (std::size_t i = 0; i < noiseCount; ++i) {
        // Even inputs open with a Meal-Master header and odd ones with a name tag, so each reader
        // gets past its first line. Every third input uses raw random bytes instead of the
        // alphabet.
        std::string s = i % 2 == 0 ? "---------- Recipe via Meal-Master\r\n" : "[NAMN]\r\n";
        for (std::size_t n = length(rng); n > 0; --n)
            s.push_back(i % 3 == 0 ? static_cast<char>(byte(rng)) : alphabet[pick(rng)]);
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(Robustness, MealMasterImportMeetsAnyBytes)
{
    std::mt19937 rng(11);
    test::TempFolder dir;
    // The cookbook ends in a bare name tag, so appended records follow straight after it. Only the
    // kOwn prefix is compared later, because the record written after that tag differs.
    const std::string before = kOwn + "[NAMN]\r\n";
    std::vector<std::string> inputs;
    for (const char* name : {"two-recipes.mmf", "mmmmm.mmf", "v6.mmf", "dos.mmf", "columns.mmf"}) {
        for (auto& s : Mangled(Fixture(name), rng, 80))
            inputs.push_back(std::move(s));
    }
    for (const auto& input : inputs) {
        dir.write("IMP.TXT", before);
        dir.write("in.mmf", input);
        auto r = ImportMealMaster(dir.path(), "IMP.TXT", dir / "in.mmf");
        const std::string after = dir.read("IMP.TXT");
        // A failed import, or one that adds nothing, must leave the file exactly as it was.
        if (!r.ok() || r->imported == 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        // Only whole records were added, after the cookbook's own.
        ASSERT_EQ(after.compare(0, kOwn.size(), kOwn), 0);
        auto check = CheckExchangeBytes(after);
        ASSERT_TRUE(check.ok()) << check.error().message;
        // The check counts whole records: the cookbook's own one plus each imported one.
        EXPECT_EQ(*check, 1 + r->imported);
    }
}

TEST(Robustness, ExchangeImportMeetsAnyBytes)
{
    std::mt19937 rng(12);
    test::TempFolder dir;
    for (const auto& input : Mangled(Fixture("book.txt"), rng, 200)) {
        dir.write("BOOK.TXT", kOwn);
        dir.write("in.pvx", input);
        auto added = ImportExchangeFile(dir.path(), "BOOK.TXT", dir / "in.pvx");
        const std::string after = dir.read("BOOK.TXT");
        if (!added.ok()) {
            // This reader's only way to fail on bad bytes is a refusal, and a refusal leaves the
            // book untouched.
            EXPECT_EQ(added.error().code, ErrorCode::Refused);
            EXPECT_EQ(after, kOwn);
            continue;
        }
        auto check = CheckExchangeBytes(after);
        ASSERT_TRUE(check.ok()) << check.error().message;
        EXPECT_EQ(*check, 1 + added->added);
    }
}

TEST(Robustness, HtmlExportMeetsAnyBytes)
{
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 400);
    for (int i = 0; i < 500; ++i) {
        std::string text;
        for (std::size_t n = length(rng); n > 0; --n)
            text.push_back(static_cast<char>(byte(rng)));
        // Random bytes, including lone CR and LF, go through the escaping.
        const std::string html = HtmlIt(text);
        // Line ends come out as CR LF and nowhere else.
        for (std::size_t k = 0; k < html.size(); ++k) {
            if (html[k] == '\r') {
                ASSERT_TRUE(k + 1 < html.size() && html[k + 1] == '\n');
            }
            if (html[k] == '\n') {
                ASSERT_TRUE(k > 0 && html[k - 1] == '\r');
            }
        }
        const std::string page = HtmlPageBytes(HtmlPage{text, text, text, text, text}, "u");
        // Each of the five fields holds the same text, so the page must be at least twice the size
        // of one escaped field.
        EXPECT_GE(page.size(), 2 * html.size());
    }
}
