/*
 * Drives the command-line front end through test::CliTest's run, which takes argument words and
 * optional standard input and leaves out and err for checking, against a temporary folder that
 * SetUp fills with a book catalogue, a settings file, a two-recipe cookbook, an empty second book,
 * dish types and an ingredient vocabulary. Each test then reads files back byte for byte to prove
 * what a command wrote or left alone. The exit codes checked follow one pattern: 0 success, 1 a
 * named thing not found, 2 refused input or usage, 3 a file that cannot be read or written, or a
 * busy folder. Stored files use CRLF lines and single-byte text, while command output uses LF and
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/cli.h"
#include "data/folderlock.h"
#include "data/recipebook.h"
#include "support/clirun.h"
#include "support/records.h"
#include "support/switches.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

// Stored form of a recipe, with the tags in the order every record here uses; the empty line
// inside the ingredients is kept, and the show test expects it printed back.
const std::string kSoup =
    "[NAMN]\r\nL\xF6ksoppa\r\n[PORTIONER]\r\n4\r\n[TID]\r\n40\r\n[IND]\r\n4 onion\r\n\r\n1 l stock\r\n"
    "[G\xD6RA]\r\nSlice the onions.\r\nSimmer.\r\n[TYP]\r\nFirst Course\r\n";
// A second recipe, so list order and replacing a recipe that is not first can be checked; its
// ingredient "teabag" is missing from sok.txt, which the new-ingredients tests rely on.
const std::string kTea =
    "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\nSteep.\r\n[TYP]\r\nAccessories\r\n";

struct Cli : test::CliTest {
    void SetUp() override
    {
        // The catalogue holds pairs of lines, a display name and then its file; the pair order is
        // the order "books" lists them in.
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nSommar\r\nB2.TXT\r\n");
        // The first line names the current cookbook file; "use" rewrites it and keeps the second
        // line, as the Books test shows.
        dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
        dir.write("STANDARD.TXT", kSoup + kTea);
        // An empty cookbook, so imports into it can be checked against exact bytes.
        dir.write("B2.TXT", "");
        dir.write("typer.txt", "Accessories\r\nFirst Course\r\n");
        dir.write("sok.txt", "onion\r\nstock\r\n");
    }
};

}  // namespace

TEST_F(Cli, ShowsAndListsInUtf8)
{
    EXPECT_EQ(run({"names"}), 0);
    // Names come in file order, with the stored single-byte character turned into its two UTF-8
    // bytes.
    EXPECT_EQ(out, "L\xC3\xB6ksoppa\nTea\n");
    EXPECT_EQ(run({"show", "L\xC3\xB6ksoppa"}), 0);
    // Show re-emits the stored record with LF endings and UTF-8 text, the empty ingredient line
    // included.
    EXPECT_EQ(out, "[NAMN]\nL\xC3\xB6ksoppa\n[PORTIONER]\n4\n[TID]\n40\n[IND]\n4 onion\n\n1 l stock\n"
                   "[G\xC3\x96RA]\nSlice the onions.\nSimmer.\n[TYP]\nFirst Course\n");
    // An unknown name is exit 1, and the message names it.
    EXPECT_EQ(run({"show", "Coffee"}), 1);
    EXPECT_NE(err.find("Coffee"), std::string::npos);
    EXPECT_EQ(run({"types"}), 0);
    EXPECT_EQ(out, "Accessories\nFirst Course\n");
    EXPECT_EQ(run({"vocabulary"}), 0);
    EXPECT_EQ(out, "onion\nstock\n");
}

// Show output fed back to replace must rebuild the file exactly, for both the first and the last
// recipe, so the conversion back to CRLF and single-byte text loses nothing for these records.
TEST_F(Cli, ShowThenReplaceChangesNoByte)
{
    for (const char* name : {"L\xC3\xB6ksoppa", "Tea"}) {
        ASSERT_EQ(run({"show", name}), 0);
        const std::string shown = out;
        ASSERT_EQ(run({"replace", name}, shown), 0) << err;
        EXPECT_EQ(dir.read("STANDARD.TXT"), kSoup + kTea);
    }
}

TEST_F(Cli, AddReplaceDeleteAndRefusals)
{
    const std::string cake =
        "[NAMN]\r\nCake\r\n[PORTIONER]\r\n8\r\n[TID]\r\n60\r\n[IND]\r\n3 egg\r\n[G\xC3\x96RA]\r\nBake.\r\n[TYP]\r\nDesserts\r\n";
    // Add appends after the last recipe; the UTF-8 tag and text in the input are stored as single
    // bytes.
    ASSERT_EQ(run({"add"}, cake), 0) << err;
    EXPECT_EQ(
        dir.read("STANDARD.TXT"),
        kSoup + kTea
            + "[NAMN]\r\nCake\r\n[PORTIONER]\r\n8\r\n[TID]\r\n60\r\n[IND]\r\n3 egg\r\n[G\xD6RA]\r\nBake.\r\n[TYP]\r\nDesserts\r\n");
    ASSERT_EQ(run({"delete", "Cake"}), 0);
    // After the last recipe is deleted, the file ends with a lone name tag line; the import test
    // with whole.txt shows such a trailing tag counts as no extra recipe.
    EXPECT_EQ(dir.read("STANDARD.TXT"), kSoup + kTea + "[NAMN]\r\n");

    // Snapshot taken so that every refusal below can be proved to have written nothing.
    const std::string before = dir.read("STANDARD.TXT");
    struct Bad {
        std::string input;
        const char* why;
    };
    // Each case must exit 2 with a message; the why strings label the faults, and the third case
    // carries a character the label says has no single-byte form.
    const Bad bad[] = {
        {"[NAMN]\nX\n[PORTIONER]\n1\n[TID]\n1\n[IND]\na\n[TYP]\nx\n", "no method tag"},
        {"X\n", "no layout"},
        {"[NAMN]\nPho \xE1\xBB\x87\n[PORTIONER]\n1\n[TID]\n1\n[IND]\na\n[G\xC3\x96RA]\nb\n[TYP]\nx\n",
         "not Windows-1252"},
        {"[NAMN]\nX\n[PORTIONER]\n1\n[TID]\n1\n[IND]\n[NAMN]\n[G\xC3\x96RA]\nb\n[TYP]\nx\n", "tag as ingredient"},
        {"[NAMN]\nX\n[PORTIONER]\n1\n[TID]\n1\n[IND]\na\n[G\xC3\x96RA]\nb\n[TYP]\nx\nextra\n", "line after type"},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(run({"add"}, b.input), 2) << b.why;
        EXPECT_FALSE(err.empty()) << b.why;
    }
    // An unknown name is exit 1, and after all the refusals the cookbook is byte-for-byte the
    // snapshot.
    EXPECT_EQ(run({"delete", "Nothing"}), 1);
    EXPECT_EQ(dir.read("STANDARD.TXT"), before);
}

TEST_F(Cli, Books)
{
    EXPECT_EQ(run({"books"}), 0);
    // Each line holds the display name, a tab and the file; an asterisk marks the current book
    // from pottiva.ini.
    EXPECT_EQ(out, "* Standard\tSTANDARD.TXT\n  Sommar\tB2.TXT\n");
    EXPECT_EQ(run({"add-book", "Vinter"}), 0);
    // With no file given, a name is generated and printed; with two books listed, it is BOOK3.TXT.
    EXPECT_EQ(out, "BOOK3.TXT\n");
    // Naming a file that already exists is refused with exit 2 and the exact message.
    EXPECT_EQ(run({"add-book", "Again", "B2.TXT"}), 2);
    EXPECT_EQ(err, "pottiva-cli: This file already exists.\n");
    EXPECT_EQ(run({"use", "Vinter"}), 0);
    EXPECT_EQ(dir.read("pottiva.ini"), "BOOK3.TXT\r\n0\r\n");
    EXPECT_EQ(run({"books"}), 0);
    EXPECT_EQ(out, "  Standard\tSTANDARD.TXT\n  Sommar\tB2.TXT\n* Vinter\tBOOK3.TXT\n");
    // Standard is refused with exit 2, while Sommar below is deleted along with its file.
    EXPECT_EQ(run({"delete-book", "Standard"}), 2);
    EXPECT_EQ(run({"delete-book", "Sommar"}), 0);
    EXPECT_FALSE(dir.exists("B2.TXT"));
    // The --book option overrides the current cookbook for one run; the new book is empty, so no
    // names are printed.
    EXPECT_EQ(run({"--book", "BOOK3.TXT", "names"}), 0);
    EXPECT_EQ(out, "");
}

TEST_F(Cli, Pictures)
{
    // No picture yet for Tea is exit 1.
    EXPECT_EQ(run({"picture", "Tea"}), 1);
    EXPECT_EQ(run({"set-picture", "Tea", "/pics/t\xC3\xA9.gif"}), 0);
    // Setting a second path replaces the first entry rather than adding one, as the file contents
    // below show.
    EXPECT_EQ(run({"set-picture", "Tea", "/pics/tea2.gif"}), 0);
    EXPECT_EQ(run({"picture", "Tea"}), 0);
    EXPECT_EQ(out, "/pics/tea2.gif\n");
    // The picture file holds the recipe name and then the path, in CRLF lines.
    EXPECT_EQ(dir.read("bilder.txt"), "Tea\r\n/pics/tea2.gif\r\n");
}

// Every new word of the cookbook once, in the order of the new-ingredients
// window's list, appended in one write; a second run finds none.
TEST_F(Cli, AllNewIngredients)
{
    // Ingredients with amounts, units, trailing notes after commas and parentheses, a heading line
    // and two spellings of eggs, so the word extraction is exercised.
    const std::string imported = test::Rec(
        Recipe{"Pancakes",
               "4",
               "0",
               {"1 cup Milk, warm", "2 Eggs, beaten", "1 tsp salt", "SAUCE:", "1 cup sugar (granulated)", "3 eggs"},
               {"Mix."},
               "Imported"});
    dir.write("STANDARD.TXT", kSoup + kTea + imported);
    EXPECT_EQ(run({"new-ingredients", "--all"}), 0) << err;
    // Words come out lowercase, sorted and each once, with amounts, units, notes and the heading
    // left out, and "teabag" taken from Tea.
    EXPECT_EQ(out, "eggs\nmilk\nsalt\nsugar\nteabag\n");
    // New words are appended after the existing vocabulary, which keeps its order.
    EXPECT_EQ(dir.read("sok.txt"), "onion\r\nstock\r\neggs\r\nmilk\r\nsalt\r\nsugar\r\nteabag\r\n");
    // A second run finds every word present already, so it prints nothing and leaves sok.txt as it
    // was.
    EXPECT_EQ(run({"new-ingredients", "--all"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(dir.read("sok.txt"), "onion\r\nstock\r\neggs\r\nmilk\r\nsalt\r\nsugar\r\nteabag\r\n");
    // Naming one recipe checks only its words, and all of them are now known.
    EXPECT_EQ(run({"new-ingredients", "Pancakes"}), 0);
    EXPECT_EQ(out, "");
    // A cookbook that cannot be read adds nothing.
    EXPECT_EQ(run({"--book", "B3.TXT", "new-ingredients", "--all"}), 3);
    EXPECT_EQ(dir.read("sok.txt"), "onion\r\nstock\r\neggs\r\nmilk\r\nsalt\r\nsugar\r\nteabag\r\n");
}

TEST_F(Cli, NewIngredientsAndBackup)
{
    dir.write("STANDARD.TXT", kSoup + kTea);
    EXPECT_EQ(run({"new-ingredients", "Tea"}), 0);
    // Only teabag is new; onion and stock are in the vocabulary already.
    EXPECT_EQ(out, "teabag\n");
    EXPECT_EQ(run({"new-ingredients", "L\xC3\xB6ksoppa"}), 0);
    EXPECT_EQ(out, "");

    // A drinks file, which backups copy along with the cookbook.
    dir.write("drinkar.txt", "[NAMN]\r\nSour\r\n[G\xD6RA]\r\n[GLAS]\r\nSour\r\n");
    std::filesystem::create_directory(dir / "backup");
    EXPECT_EQ(run({"backup", (dir / "backup").string()}), 0) << err;
    // Backup prints each file it copied, here the current cookbook and the drinks file.
    EXPECT_EQ(out, "STANDARD.TXT\ndrinkar.txt\n");
    EXPECT_EQ(dir.read("backup/STANDARD.TXT"), kSoup + kTea);
    EXPECT_EQ(dir.read("backup/drinkar.txt"), dir.read("drinkar.txt"));
    // A target folder that does not exist is exit 3, and an unknown selection word is exit 2.
    EXPECT_EQ(run({"backup", (dir / "nowhere").string()}), 3);
    EXPECT_EQ(run({"backup", (dir / "backup").string(), "everything"}), 2);

    // The cookbook copied, the drink file gone: the backup folder changed,
    // and standard error says what is missing from it.
    std::filesystem::remove(dir / "drinkar.txt");
    dir.write("STANDARD.TXT", kTea);
    EXPECT_EQ(run({"backup", (dir / "backup").string()}), 0);
    // Only the cookbook is copied, but the command still succeeds.
    EXPECT_EQ(out, "STANDARD.TXT\n");
    EXPECT_NE(err.find("\"drinkar.txt\" could not be read"), std::string::npos) << err;
    EXPECT_EQ(dir.read("backup/STANDARD.TXT"), kTea);
    // Asking only for drinks when the drinks file is gone copies nothing, so it is exit 3.
    EXPECT_EQ(run({"backup", (dir / "backup").string(), "drinks"}), 3);
}

TEST_F(Cli, RestoreFromABackup)
{
    namespace fs = std::filesystem;
    dir.write("STANDARD.TXT", kSoup + kTea);
    dir.write("drinkar.txt", "[NAMN]\r\nSour\r\n[G\xD6RA]\r\n[GLAS]\r\nSour\r\n");
    fs::create_directory(dir / "backup");
    ASSERT_EQ(run({"backup", (dir / "backup").string()}), 0) << err;
    // The backup copy's time, used below to make the live cookbook newer than it.
    const auto backupTime = fs::last_write_time(dir / "backup/STANDARD.TXT");

    // Lost drinks come back.
    fs::remove(dir / "drinkar.txt");
    // The drinks selection restores only drinkar.txt.
    EXPECT_EQ(run({"restore", (dir / "backup").string(), "drinks"}), 0) << err;
    EXPECT_EQ(out, "drinkar.txt\n");
    EXPECT_EQ(dir.read("drinkar.txt"), dir.read("backup/drinkar.txt"));

    // A cookbook changed since is refused, unless the change may go.
    dir.write("STANDARD.TXT", kTea);
    // Sets the live cookbook one hour after the backup copy, so restore sees it as changed since.
    fs::last_write_time(dir / "STANDARD.TXT", backupTime + std::chrono::hours(1));
    // The refusal is exit 2, names the file and prints nothing on standard output.
    EXPECT_EQ(run({"restore", (dir / "backup").string()}), 2);
    EXPECT_NE(err.find("\"STANDARD.TXT\""), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(dir.read("STANDARD.TXT"), kTea);
    // The recipes selection plus --replace-newer overwrites the newer file with the backup copy.
    EXPECT_EQ(run({"restore", (dir / "backup").string(), "recipes", "--replace-newer"}), 0) << err;
    EXPECT_EQ(out, "STANDARD.TXT\n");
    EXPECT_EQ(dir.read("STANDARD.TXT"), kSoup + kTea);

    // No backup there: not found, nothing written.
    fs::create_directory(dir / "empty");
    // A folder holding no backup is exit 1, with a message saying so.
    EXPECT_EQ(run({"restore", (dir / "empty").string()}), 1);
    EXPECT_NE(err.find("no backup"), std::string::npos) << err;
    EXPECT_EQ(run({"restore", (dir / "backup").string(), "everything"}), 2);
    // Leaving out the folder argument is a usage error, exit 2.
    EXPECT_EQ(run({"restore", "--replace-newer"}), 2);
    EXPECT_EQ(dir.read("STANDARD.TXT"), kSoup + kTea);
}

TEST_F(Cli, MissingFilesAreFileErrors)
{
    // Without "pottiva.ini" the first book of the catalogue is current, as
    // it is for the program.
    std::filesystem::remove(dir / "pottiva.ini");
    EXPECT_EQ(run({"names"}), 0) << err;
    // With the catalogue gone too, the exit is 3, and the message names pottiva.ini.
    std::filesystem::remove(dir / "bocker.txt");
    EXPECT_EQ(run({"names"}), 3);
    EXPECT_NE(err.find("pottiva.ini"), std::string::npos);
    EXPECT_EQ(run({"use", "Standard"}), 3);
    // An unknown command is exit 2.
    EXPECT_EQ(run({"frobnicate"}), 2);
}

// Another Pottiva holding the folder: every writing command waits, then
// exits 3 with the message and writes nothing.
TEST_F(Cli, BusyFolderExitsThreeAndWritesNothing)
{
    // Holds an exclusive flock on the folder's lock file from this process, as another running
    // Pottiva would.
    const int other = ::open((dir / std::string(kFolderLockFile)).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    test::LockWait wait(std::chrono::milliseconds(100));
    const std::string cake =
        "[NAMN]\nCake\n[PORTIONER]\n8\n[TID]\n60\n[IND]\n3 egg\n[G\xC3\x96RA]\nBake.\n[TYP]\nDesserts\n";
    // Every writing command, with the standard input it takes; the recipe text here uses LF lines.
    const std::vector<std::pair<std::vector<std::string>, std::string>> writers = {
        {{"add"}, cake},
        {{"replace", "Tea"}, cake},
        {{"delete", "Tea"}, {}},
        {{"add-book", "Vinter"}, {}},
        {{"delete-book", "Sommar"}, {}},
        {{"use", "Sommar"}, {}},
        {{"set-picture", "Tea", "tea.gif"}, {}},
    };
    // Snapshot of every file a writer could touch, to prove afterwards that nothing changed.
    const std::vector<std::string> files = {"STANDARD.TXT", "bocker.txt", "pottiva.ini", "B2.TXT", "sok.txt"};
    std::vector<std::string> before;
    for (const auto& f : files)
        before.push_back(dir.read(f));
    for (const auto& [args, input] : writers) {
        // Each writer must end with exit 3 and the exact busy message.
        EXPECT_EQ(run(args, input), 3) << args[0];
        EXPECT_EQ(err, "pottiva-cli: The program folder is busy: another Pottiva is writing to it.\n") << args[0];
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(dir.read(files[i]), before[i]) << files[i];
    // Neither a new book file nor a picture file may appear.
    EXPECT_FALSE(dir.exists("BOOK3.TXT"));
    EXPECT_FALSE(dir.exists("bilder.txt"));
    // Readers never wait.
    EXPECT_EQ(run({"names"}), 0);

    ::close(other);
    wait.end();
    EXPECT_EQ(run({"add"}, cake), 0) << err;
}

TEST_F(Cli, ExchangeFilesAndPages)
{
    const std::string pvx = (dir / "tea.pvx").string();
    EXPECT_EQ(run({"export-pvx", "Tea", pvx}), 0) << err;
    // Export writes the stored record bytes unchanged and prints the path it wrote.
    EXPECT_EQ(out, pvx + "\n");
    EXPECT_EQ(dir.read("tea.pvx"), kTea);
    EXPECT_EQ(run({"export-pvx", "Tea"}), 0) << err;
    // With no OUT given, a generated name is printed: 19 characters are 14, then ".pvx", then the
    // newline, and the file is read relative to the folder.
    ASSERT_EQ(out.size(), 19u);
    EXPECT_EQ(out.substr(14), ".pvx\n");
    EXPECT_EQ(dir.read(out.substr(0, 18)), kTea);

    EXPECT_EQ(run({"--book", "B2.TXT", "import-pvx", pvx}), 0) << err;
    // Importing into the empty B2.TXT gives exactly Tea's record.
    EXPECT_EQ(out, "1 recipe imported.\n");
    EXPECT_EQ(dir.read("B2.TXT"), kTea);
    dir.write("bad.pvx", "[PORTIONER]\r\n4\r\n");
    // A file that does not begin with the name tag is refused with exit 2 and leaves B2.TXT
    // unchanged.
    EXPECT_EQ(run({"--book", "B2.TXT", "import-pvx", (dir / "bad.pvx").string()}), 2);
    EXPECT_EQ(err, "pottiva-cli: Ej en Pottiva-fil\n");
    EXPECT_EQ(dir.read("B2.TXT"), kTea);

    const std::string page = (dir / "tea.htm").string();
    EXPECT_EQ(run({"export-html", "Tea", page}), 0) << err;
    const std::string html = dir.read("tea.htm");
    // The page must begin with this exact header, in CRLF lines.
    EXPECT_EQ(
        html.rfind("<HTML>\r\n<!-- HTML-file created by Pottiva, visit us at https://www.pottiva.example/ -->\r\n", 0),
        0u);
    // The serving and time lines come from Tea's portions of 1 and time of 5.
    EXPECT_NE(html.find("(Serves 1)<BR>\r\nTime to cook: 5 min<BR><BR>\r\n"), std::string::npos);
    EXPECT_NE(html.find("1 teabag<BR>\r\n</FONT>"), std::string::npos);
    // An unknown recipe is exit 1, and the page written before stays as it was.
    EXPECT_EQ(run({"export-html", "Coffee", page}), 1);
    EXPECT_EQ(dir.read("tea.htm"), html);
}

TEST_F(Cli, MealMasterImport)
{
    // A single Meal-Master recipe: title, yield, one ingredient, a method line and the closing
    // dashes.
    const std::string recipe =
        "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: PLAIN RICE\r\n      Yield: 2 servings\r\n"
        "\r\n      1 c  Rice\r\n\r\n  Boil gently.\r\n-----\r\n";
    dir.write("rice.mmf", recipe);
    EXPECT_EQ(run({"--book", "B2.TXT", "import-mm", (dir / "rice.mmf").string()}), 0) << err;
    EXPECT_EQ(out, "1 recipes imported.\n");
    // The title becomes "Plain rice"; the yield's number keeps its spaces as " 2 "; time is 0; the
    // ingredient keeps its inner spacing, followed by an empty line; and with no category the type
    // is "Imported".
    EXPECT_EQ(dir.read("B2.TXT"),
              "[NAMN]\r\nPlain rice\r\n[PORTIONER]\r\n 2 \r\n[TID]\r\n0\r\n[IND]\r\n1 c  Rice\r\n\r\n"
              "[G\xD6RA]\r\nBoil gently.\r\n[TYP]\r\nImported\r\n");

    // Into the current cookbook; a file cut inside its second recipe. The
    // first is written, so the command succeeds and tells the rest on
    // standard error; with nothing written the damage is a failure.
    dir.write("cut.mmf", recipe + recipe.substr(0, recipe.find("  Boil")));
    EXPECT_EQ(run({"import-mm", (dir / "cut.mmf").string()}), 0);
    EXPECT_EQ(out, "1 recipes imported.\n");
    EXPECT_EQ(err, "pottiva-cli: The file ends inside a recipe, so the rest of it could not be read.\n");
    // Only one Plain rice is added after the two recipes already there, since the cut copy is not
    // written.
    EXPECT_EQ(*ReadRecipeNames(dir.path(), "STANDARD.TXT"),
              (std::vector<std::string>{"L\xF6ksoppa", "Tea", "Plain rice"}));
    // Into a new cookbook: the one before holds the recipe already, and an
    // import leaves out what a cookbook holds.
    dir.write("B3.TXT", "");
    // The cut copy runs into a 300 KB line, which passes the 256 KB limit: 307200 bytes against
    // 262144.
    dir.write("long.mmf", recipe + recipe.substr(0, recipe.find("  Boil")) + std::string(300 * 1024, 'x') + "\r\n");
    EXPECT_EQ(run({"--book", "B3.TXT", "import-mm", (dir / "long.mmf").string()}), 0);
    EXPECT_EQ(out, "1 recipes imported.\n");
    EXPECT_EQ(
        err.rfind("pottiva-cli: The rest of the file could not be read. The file \"long.mmf\" holds a line longer "
                  "than 256 KB",
                  0),
        0u)
        << err;
    EXPECT_EQ(*ReadRecipeNames(dir.path(), "B3.TXT"), (std::vector<std::string>{"Plain rice"}));

    const std::string before = dir.read("STANDARD.TXT");
    dir.write("cut-first.mmf", recipe.substr(0, recipe.find("  Boil")));
    // A file holding only a cut recipe writes nothing, which is exit 3, with "0 recipes imported."
    // at the start of the message.
    EXPECT_EQ(run({"import-mm", (dir / "cut-first.mmf").string()}), 3);
    EXPECT_EQ(err, "pottiva-cli: 0 recipes imported. The file ends inside a recipe, so the rest of it could not be "
                   "read.\n");
    EXPECT_EQ(dir.read("STANDARD.TXT"), before);
    // A file that is not Meal-Master is exit 2, while a missing input file is exit 3.
    EXPECT_EQ(run({"import-mm", (dir / "bocker.txt").string()}), 2);
    EXPECT_EQ(err, "pottiva-cli: Sorry, not a Meal Master document!\n");
    EXPECT_EQ(run({"import-mm", (dir / "none.mmf").string()}), 3);
    // A cookbook that does not exist is exit 3 and is not created.
    EXPECT_EQ(run({"--book", "NONE.TXT", "import-mm", (dir / "rice.mmf").string()}), 3);
    EXPECT_EQ(dir.read("STANDARD.TXT"), before);
    EXPECT_FALSE(dir.exists("NONE.TXT"));

    // Ingredients in two columns and continued on the next line: the
    // message says how many lines were rearranged. A category that is one
    // of the dish types gives the recipe that type.
    dir.write("soup.mmf",
              "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: SOUP\r\n Categories: Soups, first "
              "course\r\n      Yield: 2\r\n\r\n"
              "      1 c  Water                               1 ts Salt\r\n"
              "      2    Leeks, cut\r\n           -in rings\r\n\r\n  Simmer.\r\n-----\r\n");
    EXPECT_EQ(run({"--book", "B2.TXT", "import-mm", (dir / "soup.mmf").string()}), 0) << err;
    EXPECT_EQ(out, "1 recipes imported. Ingredients rearranged: 1 two-column line split in two, 1 continuation line "
                   "joined to the ingredient before.\n");
    EXPECT_EQ(ReadRecipe(dir.path(), "B2.TXT", "Soup")->ingredients,
              (std::vector<std::string>{"1 c  Water", "2    Leeks, cut in rings", "1 ts Salt", ""}));
    // The category "first course" gives the dish type with the spelling typer.txt uses.
    EXPECT_EQ(ReadRecipe(dir.path(), "B2.TXT", "Soup")->type, "First Course");

    EXPECT_EQ(run({"--help"}), 0);
    // Help must list the import and export commands with their arguments.
    for (const char* command : {"import-mm MMFILE", "export-pvx NAME [OUT]", "import-pvx FILE", "export-html NAME OUT"})
        EXPECT_NE(out.find(command), std::string::npos) << command;
}

// Every import leaves out what the cookbook holds already and says how
// many it left out; that is success, nothing to refuse.
TEST_F(Cli, ImportsSkipWhatTheCookbookHolds)
{
    // The current cookbook holds Tea: its exchange file adds nothing.
    const std::string pvx = (dir / "tea.pvx").string();
    ASSERT_EQ(run({"export-pvx", "Tea", pvx}), 0) << err;
    for (int i = 0; i < 2; ++i) {
        // Importing a recipe the cookbook holds exits 0 each time, reports the skip on standard
        // output and writes nothing on standard error.
        EXPECT_EQ(run({"import-pvx", pvx}), 0) << err;
        EXPECT_EQ(out, "0 recipes imported. 1 recipe already in the cookbook was skipped.\n");
        EXPECT_EQ(err, "");
    }
    EXPECT_EQ(dir.read("STANDARD.TXT"), kSoup + kTea);
    // The whole cookbook into another: the second time, nothing.
    dir.write("whole.txt", kSoup + kTea + "[NAMN]\r\n");
    EXPECT_EQ(run({"--book", "B2.TXT", "import-pvx", (dir / "whole.txt").string()}), 0) << err;
    // The trailing lone name tag is no third recipe, so two are imported.
    EXPECT_EQ(out, "2 recipes imported.\n");
    EXPECT_EQ(run({"--book", "B2.TXT", "import-pvx", (dir / "whole.txt").string()}), 0) << err;
    EXPECT_EQ(out, "0 recipes imported. 2 recipes already in the cookbook were skipped.\n");
    EXPECT_EQ(dir.read("B2.TXT"), kSoup + kTea + "[NAMN]\r\n");

    // A Meal-Master file of two recipes, one of them changed the second time.
    const std::string rice = "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: PLAIN RICE\r\n"
                             "      Yield: 2 servings\r\n\r\n      1 c  Rice\r\n\r\n  Boil gently.\r\n-----\r\n";
    const std::string beans = "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: BEANS\r\n"
                              "      Yield: 4 servings\r\n\r\n      1 lb Beans\r\n\r\n  Soak.\r\n-----\r\n";
    dir.write("two.mmf", rice + beans);
    EXPECT_EQ(run({"--book", "B2.TXT", "import-mm", (dir / "two.mmf").string()}), 0) << err;
    EXPECT_EQ(out, "2 recipes imported.\n");
    // Only the Beans method changes, so Beans counts as new and is added again while Plain rice is
    // skipped.
    dir.write("two.mmf", rice + std::string(beans).replace(beans.find("Soak"), 4, "Soak overnight"));
    EXPECT_EQ(run({"--book", "B2.TXT", "import-mm", (dir / "two.mmf").string()}), 0) << err;
    EXPECT_EQ(out, "1 recipes imported. 1 recipe already in the cookbook was skipped.\n");
    // The cookbook then holds two recipes named Beans.
    EXPECT_EQ(*ReadRecipeNames(dir.path(), "B2.TXT"),
              (std::vector<std::string>{"L\xF6ksoppa", "Tea", "Plain rice", "Beans", "Beans"}));
}

// The real program in a pipe: show | replace leaves the cookbook as it was.
TEST_F(Cli, RealProgramRoundTripInAPipe)
{
    // POTTIVA_CLI_EXE gives the built program's path; paths are single-quoted for the shell.
    const std::string exe = POTTIVA_CLI_EXE;
    const std::string folder = dir.path().string();
    const std::string cmd =
        "'" + exe + "' --folder '" + folder + "' show Tea | '" + exe + "' --folder '" + folder + "' replace Tea";
    // The status std::system returns is a wait status; for a pipeline, it is that of the last
    // command, replace.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.read("STANDARD.TXT"), kSoup + kTea);
}
