// Recipes from other programs' exports: each format from a small file of our
// own, written from the format's public description, and the files no
// program should write.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/codec.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "exchange/otherprograms.h"
#include "fixtures.h"
#include "support/tempfolder.h"

using namespace pottiva;
namespace fs = std::filesystem;

namespace {

// These types are passed to the reader. The types expected below come from this list, while a
// recipe whose type matches none of them is expected as "Imported".
const std::vector<std::string> kTypes = {"Soups", "Baking", "Desserts", "Salads", "Hot dish"};

// A failed read counts as a non-fatal failure with its message and returns an empty result. The
// caller's ASSERT_EQ on the recipe count then stops the test, instead of the code dereferencing a
// missing value.
OtherProgramRecipes Read(const std::string& fixture)
{
    auto read = ReadOtherProgramFile(test::Fixture("other/" + fixture), kTypes);
    EXPECT_TRUE(read) << fixture << ": " << (read ? "" : read.error().message);
    return read ? *read : OtherProgramRecipes{};
}

TEST(OtherPrograms, MasterCookText)
{
    const auto read = Read("kitchen.mxp");
    EXPECT_EQ(read.format, RecipeFileFormat::MasterCookText);
    ASSERT_EQ(read.recipes.size(), 2u);
    const Recipe& soup = read.recipes[0].recipe;
    EXPECT_EQ(soup.name, "Lentil Soup");
    EXPECT_EQ(soup.servings, "4");
    EXPECT_EQ(soup.time, "75");
    EXPECT_EQ(soup.type, "Soups");
    EXPECT_EQ(soup.ingredients, (std::vector<std::string>{"2 cups red lentils, rinsed", "1 large onion, chopped",
                                                          "1 1/2 quarts vegetable stock", "salt and pepper"}));
    // The method keeps the empty line that separates its paragraphs.
    EXPECT_EQ(soup.method, (std::vector<std::string>{"Soften the onion in a little oil.",
                                                     "Add the lentils and the stock and simmer until soft.", "",
                                                     "Season and serve hot."}));
    const Recipe& cookies = read.recipes[1].recipe;
    EXPECT_EQ(cookies.name, "Caf\xE9 Cookies");
    EXPECT_EQ(cookies.type, "Baking");
    EXPECT_EQ(cookies.ingredients.front(), "250 grams butter, soft");
    EXPECT_EQ(cookies.method.front(), "Cream the butter and sugar. Bake at 350 \xB0"
                                      "F for 12 minutes.");
}

TEST(OtherPrograms, MasterCookXmlAndRecipeMl)
{
    const auto mx2 = Read("kitchen.mx2");
    EXPECT_EQ(mx2.format, RecipeFileFormat::MasterCookXml);
    ASSERT_EQ(mx2.recipes.size(), 2u);
    EXPECT_EQ(mx2.recipes[0].recipe.ingredients,
              (std::vector<std::string>{"2 cups red lentils, rinsed", "1 large onion, chopped",
                                        "1 1/2 quarts vegetable stock", "salt and pepper"}));
    EXPECT_EQ(mx2.recipes[0].recipe.method[1], "Add the lentils & the stock and simmer until soft.");
    EXPECT_EQ(mx2.recipes[0].recipe.time, "75");
    // Letters Windows-1252 lacks come as their closest letter, and counted.
    EXPECT_EQ(mx2.recipes[1].recipe.name, "Cr\xE8me br\xFBl\xE9"
                                          "e - L\xF3"
                                          "dz style");
    EXPECT_EQ(mx2.recipes[1].recipe.type, "Desserts");
    // `closest` counts the characters of this file that were written as their nearest Windows-1252
    // letter; here there are two.
    EXPECT_EQ(mx2.closest, 2u);

    const auto rml = Read("soup.recipeml");
    EXPECT_EQ(rml.format, RecipeFileFormat::RecipeMl);
    ASSERT_EQ(rml.recipes.size(), 1u);
    const Recipe& r = rml.recipes[0].recipe;
    EXPECT_EQ(r.name, "Pea Soup");
    EXPECT_EQ(r.servings, "6");
    EXPECT_EQ(r.time, "120");
    EXPECT_EQ(r.type, "Soups");
    EXPECT_EQ(r.ingredients,
              (std::vector<std::string>{"500 g dried yellow peas, soaked overnight", "To serve:", "1 tbsp mustard"}));
    EXPECT_EQ(r.method, (std::vector<std::string>{"Simmer the peas for two hours.", "Serve with mustard."}));
}

TEST(OtherPrograms, PaprikaAndTheManagers)
{
    const auto one = Read("pancakes.paprikarecipe");
    EXPECT_EQ(one.format, RecipeFileFormat::PaprikaRecipe);
    ASSERT_EQ(one.recipes.size(), 1u);
    const RecipeFromFile& p = one.recipes[0];
    EXPECT_EQ(p.recipe.name, "Paprika Pancakes");
    EXPECT_EQ(p.recipe.servings, "4");
    EXPECT_EQ(p.recipe.time, "65");
    EXPECT_EQ(p.recipe.ingredients, (std::vector<std::string>{"3 dl flour", "6 dl milk", "3 eggs"}));
    EXPECT_EQ(p.recipe.type, "Desserts");
    // The single recipe carries a picture, typed by the extension ".png".
    ASSERT_TRUE(p.picture);
    EXPECT_EQ(p.picture->extension, ".png");

    // The archive: two recipes and one that does not unpack, said so.
    const auto many = Read("collection.paprikarecipes");
    EXPECT_EQ(many.format, RecipeFileFormat::PaprikaArchive);
    ASSERT_EQ(many.recipes.size(), 2u);
    EXPECT_EQ(many.recipes[1].recipe.name, "Paprika Toast");
    EXPECT_EQ(many.recipes[1].recipe.type, "Imported");
    // An entry of the archive that cannot be unpacked is reported by name with a reason, and the
    // other recipes are still returned.
    ASSERT_EQ(many.unreadable.size(), 1u);
    EXPECT_EQ(many.unreadable[0], "Broken.paprikarecipe: it does not unpack");

    const auto json = Read("salad.json");
    EXPECT_EQ(json.format, RecipeFileFormat::SchemaJson);
    ASSERT_EQ(json.recipes.size(), 1u);
    EXPECT_EQ(json.recipes[0].recipe.type, "Salads");

    const auto zip = Read("managers.zip");
    EXPECT_EQ(zip.format, RecipeFileFormat::SchemaArchive);
    ASSERT_EQ(zip.recipes.size(), 3u);
    EXPECT_EQ(zip.recipes[0].recipe.name, "Nextcloud Salad");
    ASSERT_TRUE(zip.recipes[0].picture);
    EXPECT_EQ(zip.recipes[1].recipe.type, "Hot dish");
    EXPECT_FALSE(zip.recipes[1].picture);
}

TEST(OtherPrograms, BadFilesGetAMessageAndWriteNothing)
{
    // Each case pairs a label for the failure output with the bytes that are written as the input
    // file.
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"a zip bomb", test::Fixture("other/bomb.zip")},
        {"truncated gzip", test::Fixture("other/truncated.paprikarecipe")},
        {"entity expansion", test::Fixture("other/laughs.recipeml")},
        {"NUL bytes", std::string("{\"name\":\"x\0y\"}", 15)},
        {"nothing", ""},
        {"plain text", "Just some words.\r\n"},
        {"a broken zip", std::string("PK\x03\x04", 4) + std::string(100, '\0')},
        {"broken XML", "<recipeml><recipe><head><title>Soup</title>"},
        {"a recipe without a name", "<recipeml><recipe><directions>Boil.</directions></recipe></recipeml>"},
        {"past the size cap", std::string(kOtherProgramFileMaxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        test::TempFolder dir;
        dir.write("BOOK.TXT", "");
        const fs::path file = dir.path() / "input";
        dir.write("input", c.bytes);
        // Every case must fail with a non-empty message, leave the cookbook empty and create no
        // bilder.txt.
        auto done = ImportOtherProgramFile(dir.path(), "BOOK.TXT", file);
        EXPECT_FALSE(done) << c.what;
        if (!done) {
            EXPECT_FALSE(done.error().message.empty()) << c.what;
        }
        EXPECT_EQ(dir.read("BOOK.TXT"), "") << c.what;
        EXPECT_FALSE(fs::exists(dir.path() / "bilder.txt")) << c.what;
    }
}

TEST(OtherPrograms, ImportAppendsOnceAndRegistersThePictures)
{
    test::TempFolder dir;
    dir.write("BOOK.TXT", "");
    dir.write("typer.txt", "Salads\r\nHot dish\r\n");
    const fs::path file = dir.path() / "export.zip";
    dir.write("export.zip", test::Fixture("other/managers.zip"));
    auto done = ImportOtherProgramFile(dir.path(), "BOOK.TXT", file);
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(done->imported, 3u);
    EXPECT_EQ(done->pictures, 1u);
    // Only the first 57 characters are compared: the count of recipes, the kind of file, and the
    // picture count "1" that starts the next sentence.
    EXPECT_EQ(done->message.substr(0, 57), "3 recipes imported from the recipe manager export file. 1");
    auto names = ReadRecipeNames(dir.path(), "BOOK.TXT");
    ASSERT_TRUE(names);
    // Two recipes of the archive share a name, and both are kept as separate records in archive
    // order.
    EXPECT_EQ(*names, (std::vector<std::string>{"Nextcloud Salad", "Mealie Stew", "Mealie Stew"}));
    // The picture lies in the program folder under a name of ours; the
    // archive's own names ("../evil") never become a path.
    auto picture = FindPictureFile(dir.path(), "Nextcloud Salad");
    ASSERT_TRUE(picture && *picture);
    EXPECT_EQ((*picture)->parent_path(), dir.path());
    EXPECT_TRUE(fs::exists(**picture));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil"));

    // Again: the cookbook holds them all.
    auto again = ImportOtherProgramFile(dir.path(), "BOOK.TXT", file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->imported, 0u);
    EXPECT_EQ(again->skipped, 3u);
}

}  // namespace
