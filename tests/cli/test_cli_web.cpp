// "import-web" on saved pages: what it writes and its exit statuses. The
// fetch of web addresses is tested against a real server in tests/network.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "data/recipebook.h"
#include "exchange/fixtures.h"
#include "support/clirun.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// Two books in the catalogue, both empty, with STANDARD.TXT current; a list of recipe types; and a
// saved page from the test fixtures.
struct WebCli : test::CliTest {
    void SetUp() override
    {
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nSommar\r\nB2.TXT\r\n");
        dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
        dir.write("STANDARD.TXT", "");
        dir.write("B2.TXT", "");
        dir.write("typer.txt", "Hot dish\r\nDesserts\r\n");
        dir.write("page.html", test::Fixture("web/jsonld-alone.html"));
    }
};

}  // namespace

TEST_F(WebCli, ImportsASavedPage)
{
    // With no --book the recipe goes to the current book. Its type is one from typer.txt, and its
    // last method line holds the address of the page.
    ASSERT_EQ(run({"import-web", (dir / "page.html").string()}), 0) << err;
    EXPECT_EQ(out, "1 recipe imported: \"Baked Mac & Cheese for four\".\n");
    auto r = ReadRecipe(dir.path(), "STANDARD.TXT", "Baked Mac & Cheese for four");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->type, "Hot dish");
    EXPECT_EQ(r->method.back(), "https://recipes.example/baked-mac-and-cheese");

    // --book after the page as well as before the command; the second time
    // the cookbook holds the recipe, which is skipped.
    ASSERT_EQ(run({"import-web", (dir / "page.html").string(), "--book", "B2.TXT"}), 0) << err;
    EXPECT_EQ(out, "1 recipe imported: \"Baked Mac & Cheese for four\".\n");
    ASSERT_EQ(run({"--book", "B2.TXT", "import-web", (dir / "page.html").string()}), 0) << err;
    EXPECT_EQ(out, "0 recipes imported. 1 recipe already in the cookbook was skipped: \"Baked Mac & Cheese for "
                   "four\".\n");
    EXPECT_EQ(ReadRecipeNames(dir.path(), "B2.TXT")->size(), 1u);
    EXPECT_EQ(ReadRecipeNames(dir.path(), "STANDARD.TXT")->size(), 1u);

    // A page without schema.org data, read from what it shows.
    dir.write("card.html", test::Fixture("web/visible-card.html"));
    ASSERT_EQ(run({"import-web", (dir / "card.html").string()}), 0) << err;
    EXPECT_EQ(out, "1 recipe imported: \"Lemon drizzle cake\" (read from the page's recipe card).\n");
    EXPECT_TRUE(ReadRecipe(dir.path(), "STANDARD.TXT", "Lemon drizzle cake").ok());

    // The help synopsis shows --book after FILE|URL.
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.find("  import-web FILE|URL [--book FILE]"), std::string::npos);
}

TEST_F(WebCli, ExitStatusSaysWhatWentWrong)
{
    // A page with headings but no recipe, a file one byte past 10 MB (10 << 20 is 10485760 bytes),
    // and a folder carrying a page's name.
    dir.write("story.html", "<html><body><h1>Acting</h1><h2>Method</h2><p>No recipe today.</p></body></html>");
    dir.write("huge.html", std::string((10 << 20) + 1, ' '));
    std::filesystem::create_directory(dir / "folder.html");
    const std::string before = dir.read("STANDARD.TXT");
    // Status 3 is for a file that cannot be read or is too large. Status 2 is for a page without a
    // recipe and for wrong arguments. The stderr text names the file or what was wrong.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"import-web", (dir / "story.html").string()}, 2, "The page holds no recipe"},
        {{"import-web", (dir / "missing.html").string()}, 3, "missing.html"},
        {{"import-web", (dir / "huge.html").string()}, 3, "larger than 10 MB"},
        {{"import-web", (dir / "folder.html").string()}, 3, "folder.html"},
        {{"import-web"}, 2, "Wrong number of arguments"},
        {{"import-web", "--book", "B2.TXT"}, 2, "needs a FILE or a URL"},
        {{"import-web", "a.html", "b.html"}, 2, "takes one FILE or URL"},
        {{"import-web", "a.html", "--book"}, 2, "--book needs one FILE"},
        {{"--book", "NONE.TXT", "import-web", (dir / "story.html").string()}, 2, "no recipe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
        // No case writes to the current book.
        EXPECT_EQ(dir.read("STANDARD.TXT"), before);
    }
    // The --book case is refused because the page holds no recipe, and the unlisted NONE.TXT is
    // not created.
    EXPECT_FALSE(dir.exists("NONE.TXT"));
}
