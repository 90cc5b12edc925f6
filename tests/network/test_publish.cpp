/*
 * Tests PublishUpload, which moves an uploaded recipe from the upload folder into a category
 * folder under the server root and adds a "name|stamp" line to that category's netindex.txt just
 * before "/end". The fixture builds a root with an upload folder, a soups category whose index has
 * lines outside "/begin"…"/end", and a soups/cold folder with no index. It also places one recipe
 * stamped 19991214170509 in upload. The refusal cases require that a bad category or a bad upload
 * leaves the index, the outside folder and the upload untouched. A last test walks the shipped
 * server tree and checks each listed entry against its recipe file.
 */
#include <gtest/gtest.h>

#include "exchange/exchangefile.h"
#include "sharing/netindex.h"
#include "sharing/publish.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// A single whole recipe in the exchange layout of bracketed headers, each followed by CR LF lines;
// its second line, "Nettle soup", becomes the name in the published entry.
const std::string kRecipe = "[NAMN]\r\nNettle soup\r\n[PORTIONER]\r\n4\r\n[TID]\r\n30\r\n[IND]\r\n1 l nettles\r\n"
                            "[G\xD6RA]\r\nSimmer.\r\n[TYP]\r\nSoups\r\n";

struct Publish : testing::Test {
    test::TempFolder root;

    void SetUp() override
    {
        fs::create_directories(root / "pottiva/upload");
        fs::create_directories(root / "pottiva/soups/cold");
        // A header line before "/begin" and a trailer after "/end" let the tests see that the new
        // entry lands directly before "/end" and that both outside lines are kept.
        root.write("pottiva/soups/netindex.txt", "Soups\r\n/begin\r\nOld|20000101000000\r\n/end\r\ntrailer\r\n");
        root.write("pottiva/upload/19991214170509.pvx", kRecipe);
    }
    fs::path uploaded() const { return root / "pottiva/upload/19991214170509.pvx"; }
};

}  // namespace

TEST_F(Publish, MovesTheRecipeAndListsItBeforeEnd)
{
    // On success the result is the index line that was added: the name comes from the recipe and
    // the stamp from the upload's file name.
    auto entry = PublishUpload(root.path(), uploaded(), "soups");
    ASSERT_TRUE(entry.ok()) << entry.error().message;
    EXPECT_EQ(*entry, "Nettle soup|19991214170509");
    EXPECT_EQ(root.read("pottiva/soups/19991214170509.pvx"), kRecipe);
    EXPECT_FALSE(fs::exists(uploaded()));
    const std::string index = root.read("pottiva/soups/netindex.txt");
    EXPECT_EQ(index, "Soups\r\n/begin\r\nOld|20000101000000\r\nNettle soup|19991214170509\r\n/end\r\ntrailer\r\n");
    // Parsing the written index back must give the new entry last, so the writer and
    // ParseCategoryIndex agree on the format.
    EXPECT_EQ(ParseCategoryIndex(index).back(), (NetEntry{"Nettle soup", "19991214170509"}));
    // No scratch file stays in the category.
    std::vector<std::string> names;
    // Only regular files are listed, which skips the cold subfolder; exactly two names means no
    // temporary file was left behind by rewriting the index.
    for (const auto& e : fs::directory_iterator(root / "pottiva/soups"))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"19991214170509.pvx", "netindex.txt"}));
}

TEST_F(Publish, CreatesAMissingIndexAndEndsAnOpenOne)
{
    // soups/cold has no index, so one is created with only "/begin", the entry and "/end", and no
    // title line.
    ASSERT_TRUE(PublishUpload(root.path(), uploaded(), "soups/cold").ok());
    EXPECT_EQ(root.read("pottiva/soups/cold/netindex.txt"), "/begin\r\nNettle soup|19991214170509\r\n/end\r\n");

    // This index ends without CR LF and without "/end": the old line is given its line end, the
    // new entry follows it, and "/end" is appended.
    root.write("pottiva/soups/netindex.txt", "/begin\r\nOld|20000101000000");
    root.write("pottiva/upload/20000202020202.pvx", kRecipe);
    ASSERT_TRUE(PublishUpload(root.path(), root / "pottiva/upload/20000202020202.pvx", "soups").ok());
    EXPECT_EQ(root.read("pottiva/soups/netindex.txt"),
              "/begin\r\nOld|20000101000000\r\nNettle soup|20000202020202\r\n/end\r\n");
}

TEST_F(Publish, Refusals)
{
    // "[NAMN]\r\nNettle soup" is 19 bytes, so the upload at 68 keeps the rest of the recipe but
    // takes the name "A|B", whose '|' would split an index line.
    root.write("pottiva/upload/20000101000000.pvx", kRecipe);  // already published in soups
    root.write("pottiva/upload/20010101000000.pvx", kRecipe.substr(0, 40));
    root.write("pottiva/upload/20020101000000.pvx", kRecipe + kRecipe);
    root.write("pottiva/upload/recipe.pvx", kRecipe);
    root.write("pottiva/upload/20030101000000.pvx", "[NAMN]\r\nA|B" + kRecipe.substr(19));
    fs::create_directories(root / "outside");
    // The link's own path lies inside the server root but leads outside it, so category "link"
    // must be refused even though its path string looks harmless.
    fs::create_directory_symlink(root / "outside", root / "pottiva/link");
    // Bad categories are refused: traversal, absolute, empty, a symlink, or the upload folder
    // itself. A category folder that does not exist is NotFound. Bad uploads are refused: an
    // already listed stamp, a cut or doubled recipe, a non-stamp name, a '|' in the name, or a
    // missing file.
    const struct {
        const char* file;
        const char* category;
        ErrorCode code;
    } cases[] = {
        {"19991214170509.pvx", "../outside", ErrorCode::Refused},
        {"19991214170509.pvx", "soups/../../outside", ErrorCode::Refused},
        {"19991214170509.pvx", "/tmp", ErrorCode::Refused},
        {"19991214170509.pvx", "", ErrorCode::Refused},
        {"19991214170509.pvx", "link", ErrorCode::Refused},
        {"19991214170509.pvx", "upload", ErrorCode::Refused},
        {"19991214170509.pvx", "pies", ErrorCode::NotFound},
        {"20000101000000.pvx", "soups", ErrorCode::Refused},
        {"20010101000000.pvx", "soups", ErrorCode::Refused},
        {"20020101000000.pvx", "soups", ErrorCode::Refused},
        {"recipe.pvx", "soups", ErrorCode::Refused},
        {"20030101000000.pvx", "soups", ErrorCode::Refused},
        {"missing.pvx", "soups", ErrorCode::Refused},
    };
    const std::string index = root.read("pottiva/soups/netindex.txt");
    for (const auto& c : cases) {
        auto entry = PublishUpload(root.path(), root / "pottiva/upload" / c.file, c.category);
        ASSERT_FALSE(entry.ok()) << c.file << " " << c.category;
        EXPECT_EQ(entry.error().code, c.code) << c.file << " " << c.category << ": " << entry.error().message;
    }
    // After every refusal the index must be byte for byte unchanged, nothing may be written
    // outside, and the upload must still be in place.
    EXPECT_EQ(root.read("pottiva/soups/netindex.txt"), index);
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    EXPECT_TRUE(fs::exists(uploaded()));

    // An index without "/begin" is not guessed at.
    root.write("pottiva/soups/netindex.txt", "Old|20000101000000\r\n/end\r\n");
    // The upload must not be moved when the index cannot be updated, so the recipe must be absent
    // from soups and still present in upload.
    EXPECT_FALSE(PublishUpload(root.path(), uploaded(), "soups").ok());
    EXPECT_FALSE(fs::exists(root / "pottiva/soups/19991214170509.pvx"));
    EXPECT_TRUE(fs::exists(uploaded()));
}

// The shipped server folder is what its readers expect: every category of
// the tree has an index, and every entry names one whole recipe.
TEST(ShippedServer, EveryListedRecipeIsWhole)
{
    // POTTIVA_SERVER_DIR names the shipped server folder; network.txt there lists the categories.
    const fs::path root = fs::path(POTTIVA_SERVER_DIR) / "pottiva";
    auto network = ReadFileBytes(root / "network.txt");
    ASSERT_TRUE(network.ok());
    const NetworkIndex index = ParseNetworkIndex(*network);
    EXPECT_FALSE(index.news.empty());
    ASSERT_GE(index.nodes.size(), 3u);
    std::size_t recipes = 0;
    for (const NetNode& node : index.nodes) {
        auto category = ReadFileBytes(root / node.folder / "netindex.txt");
        ASSERT_TRUE(category.ok()) << node.folder;
        for (const NetEntry& e : ParseCategoryIndex(*category)) {
            EXPECT_TRUE(IsTimeStamp(e.stamp)) << e.stamp;
            auto bytes = ReadFileBytes(root / node.folder / RecipeFileName(e.stamp));
            ASSERT_TRUE(bytes.ok()) << e.stamp;
            // CheckExchangeBytes reports how many recipes the bytes hold, and each listed file
            // must hold exactly one.
            auto count = CheckExchangeBytes(*bytes);
            ASSERT_TRUE(count.ok()) << e.stamp;
            EXPECT_EQ(*count, 1u);
            EXPECT_EQ(SplitLines(*bytes).at(1), e.name);
            ++recipes;
        }
    }
    // In total there must be at least as many recipes as categories.
    EXPECT_GE(recipes, index.nodes.size());
}
