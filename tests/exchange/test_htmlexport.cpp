/*
 * Tests HTML export of a recipe. The page model built from a Recipe is rendered with a URL and
 * compared byte for byte with fixture pages. The tests also check text escaping, writing the page
 * to disk (an old file must survive a failed write), and the suggested and checked save names. All
 * page lines end in CRLF, which Lines counts.
 */
#include <gtest/gtest.h>

#include "exchange/htmlexport.h"
#include "fixtures.h"
#include "support/switches.h"
#include "support/tempfolder.h"

using namespace pottiva;
using test::Fixture;

namespace {

constexpr const char* kUrl = "https://www.pottiva.example/";

// "Köttbullar & mos": the name with an ö and an ampersand, ingredients
// 2 dl mjölk and 1 ägg, a method with angle brackets and Å Ä Ö.
const Recipe kRecipe{"K\xF6ttbullar & mos",
                     "4",
                     "30",
                     {"2 dl mj\xF6lk", "1 \xE4gg"},
                     {"Blanda & forma <sm\xE5> bullar.", "Stek i sm\xF6r. Servera med \xC5\xC4\xD6-s\xE5s."},
                     "Hot dish"};

// Counts CRLF pairs only: a lone CR or LF is not counted. Resuming the search at at + 2 means
// "\r\n\r\n" counts as 2.
std::size_t Lines(const std::string& bytes)
{
    std::size_t n = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        ++n;
    return n;
}

}  // namespace

TEST(HtmlExport, PageIsTheTemplateByteForByte)
{
    const std::string page = HtmlPageBytes(HtmlPageOf(kRecipe), kUrl);
    EXPECT_EQ(page, Fixture("page.htm"));
    // The fixed rows plus one line per ingredient line and per method line.
    EXPECT_EQ(Lines(page), 40u + 2u + 2u);
    // Only the two texts are escaped: the name keeps its plain ö.
    EXPECT_NE(page.find("<B><U>K\xF6ttbullar & mos</B></U>\r\n"), std::string::npos);
    // Ingredient lines are escaped and each is followed by "<BR>" and CRLF.
    EXPECT_NE(page.find("<FONT FACE=\"Arial\" size=\"3\">\r\n2 dl mj&ouml;lk<BR>\r\n1 &auml;gg<BR>\r\n</FONT>\r\n"),
              std::string::npos);
}

TEST(HtmlExport, MethodWithoutItsLastLineBreakRunsIntoTheNextRow)
{
    HtmlPage page = HtmlPageOf(kRecipe);
    // The method no longer ends with a line break, so its last line gets no "<BR>\r\n" and the
    // next template row follows on the same line.
    page.methodText = "Blanda & forma <sm\xE5> bullar.\r\nStek i sm\xF6r.";
    EXPECT_EQ(HtmlPageBytes(page, kUrl), Fixture("page-runon.htm"));
}

TEST(HtmlExport, Escaping)
{
    struct Case {
        std::string text;
        std::string html;
    };
    // Only the six listed letters become entities; "&", "<", quotes and other high bytes pass
    // through unchanged. CRLF, a lone CR and a lone LF each become "<BR>\r\n".
    const Case cases[] = {
        {"\xF6\xE5\xE4\xD6\xC4\xC5", "&ouml;&aring;&auml;&Ouml;&Auml;&Aring;"},
        {"a & b <i> \"c\" \xE9\xFC\xF8", "a & b <i> \"c\" \xE9\xFC\xF8"},
        {"one\r\ntwo\r\n", "one<BR>\r\ntwo<BR>\r\n"},
        {"lone CR\rend", "lone CR<BR>\r\nend"},
        // The window's method box gives LF alone for a line break.
        {"one\ntwo\n", "one<BR>\r\ntwo<BR>\r\n"},
        {"\r\n\r\n", "<BR>\r\n<BR>\r\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlIt(c.text), c.html) << c.text;
}

TEST(HtmlExport, WritesThePageAndKeepsAnOldFileOnFailure)
{
    test::TempFolder dir;
    const HtmlPage page = HtmlPageOf(kRecipe);
    dir.write("page.htm", "old");
    ASSERT_TRUE(WriteHtmlPage(dir / "page.htm", page, kUrl).ok());
    EXPECT_EQ(dir.read("page.htm"), Fixture("page.htm"));

    std::filesystem::create_directory(dir / "sub");
    dir.write("sub/page.htm", "old");
    // While the limit is active the write fails, and the old "old" contents must survive, so the
    // target must not be truncated before the write succeeds.
    test::DiskFullAfter full(100);
    auto failed = WriteHtmlPage(dir / "sub" / "page.htm", page, kUrl);
    // The limit is lifted before the assertions and the next write.
    full.end();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code, ErrorCode::FileError);
    EXPECT_EQ(dir.read("sub/page.htm"), "old");
    EXPECT_FALSE(WriteHtmlPage(dir / "missing" / "page.htm", page, kUrl).ok());
}

TEST(HtmlFileName, OfferedNameAndWildcards)
{
    // The characters "/", "?" and "*" become "-", and a trailing dot is dropped. An empty name or
    // ".." falls back to "recipe.html". Multibyte UTF-8 is kept as it is.
    const std::pair<std::string, std::string> names[] = {
        {"K\xC3\xB6ttbullar", "K\xC3\xB6ttbullar.html"},
        {"Soup 1/2 portion", "Soup 1-2 portion.html"},
        {"What? *Now*", "What- -Now-.html"},
        {"Tea.", "Tea.html"},
        {"", "recipe.html"},
        {"..", "recipe.html"},
    };
    for (const auto& [name, offered] : names)
        EXPECT_EQ(HtmlInitialName(name), offered) << name;
    EXPECT_TRUE(CheckHtmlFileName("/tmp/page.html").ok());
    // Names containing wildcards are refused, while a plain path is accepted.
    for (const char* bad : {"*.htm*", "page?.html", "*"})
        EXPECT_EQ(CheckHtmlFileName(fs::path("folder") / bad).error().code, ErrorCode::Refused) << bad;
}
