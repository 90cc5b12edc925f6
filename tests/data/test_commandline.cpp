/*
 * Checks the command-line text helpers. Help entries must be wrapped so their text starts at a
 * fixed column within the help width, and text must be escaped for roff manual pages. Start-option
 * arguments must be read into an action, a folder and a refusal message, and the version text must
 * name the folders in use. Each test compares whole strings, so any change of spacing or wording
 * shows up as a failure.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/commandline.h"

using namespace pottiva;
namespace fs = std::filesystem;

namespace {

// getline ends each line at its newline without adding an empty entry after a final one, so
// "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(HelpText, EntriesWrapUnderTheirColumnWithinEightyColumns)
{
    const std::string text = "the recipes of dish type T that take at most M minutes (one of 0, 10, ... 300) and "
                             "whose ingredients, in small letters, hold every X";
    // A short head is padded with blanks so its text starts at the 26th column: seven characters
    // of head plus nineteen blanks.
    EXPECT_EQ(HelpEntry("  names", "one recipe name per line"), "  names                   one recipe name per line\n");
    // A long head has a line of its own; every text line starts in the column.
    const auto lines = Lines(HelpEntry("  search --type T --max-time M [--ingredient X]...", text));
    // At least three lines: the head on its own line, then the text wrapped over two or more
    // lines.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "  search --type T --max-time M [--ingredient X]...");
    std::string rejoined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), kHelpWidth) << lines[i];
        EXPECT_EQ(lines[i].substr(0, kHelpColumn), std::string(kHelpColumn, ' '));
        // A blank right after the indent would mean the wrap carried the space it broke at onto
        // the next line.
        EXPECT_NE(lines[i][kHelpColumn], ' ');
        // Joining the wrapped pieces with single blanks must give the text back, so words are
        // split only at spaces and none is lost or cut.
        rejoined += (i > 1 ? " " : "") + lines[i].substr(kHelpColumn);
    }
    EXPECT_EQ(rejoined, text);
    // "\n" starts a new line; a paragraph from column 0 is plain wrapped text.
    EXPECT_EQ(HelpEntry("  menu", "--light\n--casual"),
              "  menu                    --light\n" + std::string(26, ' ') + "--casual\n");
    // The third argument sets the column; with 0 and no head, the text starts at the left margin.
    EXPECT_EQ(HelpEntry("", "Text in and out is UTF-8.", 0), "Text in and out is UTF-8.\n");
    // An option without a short form is indented past the room that "-h, " takes, so both long
    // forms line up.
    EXPECT_EQ(OptionLines({kHelpOption, {"", "--book", "FILE", "use FILE"}}),
              "  -h, --help              display this help and exit\n"
              "      --book FILE         use FILE\n");
}

TEST(ManualPage, RoffEscapesWhatRoffWouldReadAsMarkup)
{
    const struct {
        std::string_view text;
        std::string_view roff;
    } cases[] = {
        {"--folder DIR", "\\-\\-folder DIR"},
        {"a two-column line", "a two-column line"},
        {"C:\\recipes", "C:\\erecipes"},
        {".pvx files", "\\&.pvx files"},
        {"'quoted'", "\\&'quoted'"},
        {"first\nsecond", "first\n.br\nsecond"},
        {"first\n  .second", "first\n.br\n\\&.second"},
    };
    // Hyphens become \-, a backslash becomes \e, and a line opening with a dot or quote gets \& so
    // roff does not read it as a request. A newline adds a .br break, and a dot after blanks on a
    // new line is guarded the same way.
    for (const auto& c : cases)
        EXPECT_EQ(Roff(c.text), c.roff) << c.text;
    // Each upper-case placeholder is set in italics with \fI and switched back with \fR.
    // Punctuation, brackets, = and | and the .pvx suffix stay roman.
    EXPECT_EQ(RoffArguments("UPLOADED.pvx --category FOLDER [--as NEWNAME]"),
              "\\fIUPLOADED\\fR.pvx \\-\\-category \\fIFOLDER\\fR [\\-\\-as \\fINEWNAME\\fR]");
    EXPECT_EQ(RoffArguments("NAME=GRAMS..."), "\\fINAME\\fR=\\fIGRAMS\\fR...");
    EXPECT_EQ(RoffArguments("FILE|URL"), "\\fIFILE\\fR|\\fIURL\\fR");
}

TEST(StartOptions, TheDesktopProgramsCommandLine)
{
    using Action = StartOptions::Action;
    const struct {
        std::vector<std::string> args;
        bool passOver;
        Action action;
        std::optional<fs::path> folder;
        std::string refusal;
    } cases[] = {
        {{}, false, Action::Run, {}, ""},
        {{"--folder", "/data/mine"}, false, Action::Run, "/data/mine", ""},
        {{"--folder=/data/mine"}, false, Action::Run, "/data/mine", ""},
        {{"--help"}, false, Action::Help, {}, ""},
        {{"-h", "--version"}, false, Action::Help, {}, ""},
        // --version names the folder that --folder gives, wherever it stands.
        {{"--version", "--folder", "/x"}, false, Action::Version, "/x", ""},
        // Before the toolkit has taken its own options out, they are passed over.
        {{"-platform", "offscreen", "--version"}, true, Action::Version, {}, ""},
        {{"-platform", "offscreen"}, false, Action::Refused, {}, "unrecognized option '-platform'"},
        {{"book.txt"}, false, Action::Refused, {}, "extra operand 'book.txt'"},
        {{"--folder"}, true, Action::Refused, {}, "option '--folder' requires an argument"},
        {{"--folder="}, false, Action::Refused, {}, "option '--folder' requires an argument"},
    };
    // Help wins over Version when both are given. With passOver false, an unknown option or an
    // operand is refused by name. With passOver true, a missing argument to --folder is still
    // refused.
    for (const auto& c : cases) {
        const StartOptions o = ReadStartOptions(c.args, c.passOver);
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(o.action, c.action) << shown;
        EXPECT_EQ(o.folder, c.folder) << shown;
        EXPECT_EQ(o.refusal, c.refusal) << shown;
    }
}

TEST(VersionText, NamesTheProgramAndTheFoldersInUse)
{
    // The first call names installed files and the second does not, so the second leaves that line
    // out.
    EXPECT_EQ(VersionText("pottiva-cli", ProgramFolders{"/home/u/.local/share/pottiva", "/usr/share/pottiva", true}),
              "pottiva-cli (Pottiva) " + std::string(ProgramVersion())
                  + "\nProgram folder: /home/u/.local/share/pottiva\nInstalled files: /usr/share/pottiva\n"
                  + std::string(kLicenceNotice) + "\n");
    EXPECT_EQ(VersionText("pottiva", ProgramFolders{"/build/bin", {}, false}),
              "pottiva (Pottiva) " + std::string(ProgramVersion()) + "\nProgram folder: /build/bin\n"
                  + std::string(kLicenceNotice) + "\n");
    EXPECT_NE(kLicenceNotice.find("version 3 or later"), std::string_view::npos);
    // Given an error instead of folders, the version text says there is no program folder and adds
    // the error's message.
    const std::string none = VersionText("pottiva", FileError("No home."));
    EXPECT_NE(none.find("\nProgram folder: none. No home.\n"), std::string::npos) << none;
}

}  // namespace
