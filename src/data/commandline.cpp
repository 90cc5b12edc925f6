/*
 * Builds the text that the command line shows, namely the --help page, the --version text and the
 * roff man page, and parses the start options. The options are kept as OptionHelp records that
 * feed the wrapped help lines, the man page's OPTIONS section and the parser alike, so all three
 * agree. HelpEntry wraps one option's text under a hanging indent. Roff and RoffArguments escape
 * plain text for roff, and the WriteMan* functions put the sections out in man-page order: head,
 * options, then folders.
 */
#include "data/commandline.h"

#include <cctype>
#include <ostream>

namespace pottiva {

// The desktop id comes from the build's POTTIVA_DESKTOP_ID define.
std::string_view DesktopId()
{
    return POTTIVA_DESKTOP_ID;
}

// These records also give the names that ReadStartOptions matches, so renaming an option here
// changes the parser, the help page and the man page together.
const OptionHelp kFolderOption = {
    "", "--folder", "DIR",
    "keep the cookbooks and every other file in the folder DIR instead of your own folder "
    "($XDG_DATA_HOME/pottiva, else ~/.local/share/pottiva; run from the build folder: the folder of the program)"};
const OptionHelp kHelpOption = {"-h", "--help", "", "display this help and exit"};
const OptionHelp kVersionOption = {"", "--version", "", "output version information and exit"};

// Word-wraps `text` at kHelpWidth, starting each line at `column`, with `head` at the front of the
// first line. A single word longer than the room is never split: it goes alone on a fresh line and
// overflows.
std::string HelpEntry(std::string_view head, std::string_view text, std::size_t column)
{
    std::string out;
    std::string line(head);
    // The head needs at least two spaces before the text. With column 10, the head "  -h, --help"
    // (12 characters) gets a line of its own, and the text starts on the next line.
    if (!head.empty() && head.size() + 2 > column) {
        out += line + '\n';
        line.clear();
    }
    line.resize(column, ' ');
    bool fresh = true;  // no word on the line yet
    std::size_t i = 0;
    // Going up to i == size lets the last word, which has no separator after it, be taken, and
    // then the npos check ends the loop. Runs of spaces give empty words, which are skipped.
    while (i <= text.size()) {
        const std::size_t end = text.find_first_of(" \n", i);
        const std::string_view word = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        if (!word.empty()) {
            // `+ 1` counts the space before the word. Only a line that already holds a word is
            // broken, so the first word always stays beside the head.
            if (!fresh && line.size() + 1 + word.size() > kHelpWidth) {
                out += line + '\n';
                line.assign(column, ' ');
                fresh = true;
            }
            line += fresh ? std::string(word) : " " + std::string(word);
            fresh = false;
        }
        if (end == std::string_view::npos)
            break;
        // A newline in the help text forces a break even when the line has room.
        if (text[end] == '\n') {
            out += line + '\n';
            line.assign(column, ' ');
            fresh = true;
        }
        i = end + 1;
    }
    // A line with words is put out with its padding trimmed. Empty text still gives one line, the
    // head alone, so every option shows up.
    if (!fresh || out.empty())
        out += line.substr(0, line.find_last_not_of(' ') + 1) + '\n';
    return out;
}

std::string OptionLines(const std::vector<OptionHelp>& options)
{
    std::string out;
    for (const OptionHelp& o : options) {
        // Six spaces are as wide as "  -h, ", so long names line up whether or not the option has
        // a short name.
        std::string head = o.shortName.empty() ? "      " : "  " + std::string(o.shortName) + ", ";
        head += o.longName;
        if (!o.value.empty())
            head += " " + std::string(o.value);
        out += HelpEntry(head, o.help);
    }
    return out;
}

// When the folder could not be found, its error message is given instead of a path. The installed
// files get their own line only when they are known and lie somewhere other than the program
// folder.
std::string VersionText(std::string_view program, const Result<ProgramFolders>& folder)
{
    std::string out =
        std::string(program) + " (" + std::string(kPackageName) + ") " + std::string(ProgramVersion()) + "\n";
    if (!folder) {
        out += "Program folder: none. " + folder.error().message + "\n";
    } else {
        out += "Program folder: " + folder->folder.string() + "\n";
        if (!folder->shipped.empty() && folder->shipped != folder->folder)
            out += "Installed files: " + folder->shipped.string() + "\n";
    }
    return out + std::string(kLicenceNotice) + "\n";
}

// Escapes plain text for roff. A backslash becomes \e. A hyphen at the start or after a space,
// bracket, parenthesis, bar or another hyphen becomes \-, so "--folder" turns into \-\-folder
// while "build-folder" keeps its plain hyphen.
std::string Roff(std::string_view text)
{
    std::string out;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            out += "\n.br\n";
            lineStart = true;
            // Each newline becomes a .br break. Spaces that follow a newline are dropped, because
            // roff would read a leading space as a break of its own.
            while (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
            continue;
        }
        // A line that starts with a dot or an apostrophe would be read as a roff request, so \&
        // goes in front of it.
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        lineStart = false;
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && (i == 0 || std::string_view(" [(|-").find(text[i - 1]) != std::string_view::npos))
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// A run of capitals and digits that starts a word is a placeholder and is set in italics, so "DIR"
// becomes \fIDIR\fR. Any other text follows Roff's rules for backslashes and option dashes.
std::string RoffArguments(std::string_view arguments)
{
    const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    std::size_t i = 0;
    while (i < arguments.size()) {
        const bool wordStart = i == 0 || !std::isalnum(static_cast<unsigned char>(arguments[i - 1]));
        if (wordStart && upper(arguments[i])) {
            std::size_t end = i;
            while (end < arguments.size()
                   && (upper(arguments[end]) || std::isdigit(static_cast<unsigned char>(arguments[end]))))
                ++end;
            out += "\\fI" + std::string(arguments.substr(i, end - i)) + "\\fR";
            i = end;
            continue;
        }
        // A dash counts as an option dash at the start of a word or right after another dash, so
        // both dashes of "--x" become \-.
        const bool optionDash = arguments[i] == '-' && (wordStart || arguments[i - 1] == '-');
        if (optionDash)
            out += "\\-";
        else if (arguments[i] == '\\')
            out += "\\e";
        else
            out += arguments[i];
        ++i;
    }
    return out;
}

// The .TH title is the program name in ASCII capitals. The date field is left empty, and the
// fourth field names the package and its version.
void WriteManHead(std::ostream& out, std::string_view program, std::string_view summary)
{
    std::string title;
    for (const char c : program)
        title += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out << ".TH " << Roff(title) << " 1 \"\" \"" << kPackageName << ' ' << ProgramVersion() << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << Roff(program) << " \\- " << Roff(summary) << '\n';
}

// Each option is its own .TP entry, with its names in bold, its value placeholder set by
// RoffArguments and its help text under it.
void WriteManOptions(std::ostream& out, const std::vector<OptionHelp>& options)
{
    out << ".SH OPTIONS\n";
    for (const OptionHelp& o : options) {
        out << ".TP\n";
        if (!o.shortName.empty())
            out << "\\fB" << Roff(o.shortName) << "\\fR, ";
        out << "\\fB" << Roff(o.longName) << "\\fR";
        if (!o.value.empty())
            out << ' ' << RoffArguments(o.value);
        out << '\n' << Roff(o.help) << '\n';
    }
}

// The text here is fixed and already escaped for roff. Only `seeAlso` passes through Roff, after
// .BR, which sets the name in bold and "(1)" in roman.
void WriteManFolders(std::ostream& out, std::string_view seeAlso)
{
    out << ".SH FILES\n"
           ".TP\n"
           "\\fI$XDG_DATA_HOME/pottiva\\fR, else \\fI~/.local/share/pottiva\\fR\n"
           "Your program folder: the cookbooks, their catalogue \\(lqbocker.txt\\(rq, the session settings "
           "\\(lqpottiva.ini\\(rq, the installation settings \\(lqsettings.ini\\(rq, the dish types, the ingredient "
           "vocabulary, the picture register, the nutrition table and the drinks. The first start makes it, readable "
           "by you alone, and fills it with the installed files; a file that is there already is never overwritten, "
           "and once the folder holds a catalogue it is left to you.\n"
           ".TP\n"
           "\\fIPREFIX\\fR/share/pottiva (\\fI/usr/share/pottiva\\fR for the Debian package)\n"
           "The installed files, which neither program ever writes. Help pages and pictures that your folder lacks "
           "are read from here.\n"
           ".TP\n"
           "The folder of the program\n"
           "Run from the build folder, where the build puts the shipped files next to the programs, that folder is "
           "the program folder.\n"
           ".SH ENVIRONMENT\n"
           ".TP\n"
           ".B XDG_DATA_HOME\n"
           "The folder that holds your program folder. When it is not set, or is not an absolute path, "
           "\\fI~/.local/share\\fR.\n"
           ".TP\n"
           ".B HOME\n"
           "Your home folder.\n"
           ".SH \"SEE ALSO\"\n"
        << ".BR " << Roff(seeAlso) << " (1)\n";
}

// Reads the options left to right. The first of --help and --version wins, and a later --folder
// replaces an earlier one. The first bad argument ends the reading, even after --help.
StartOptions ReadStartOptions(const std::vector<std::string>& args, bool passOverUnknown)
{
    StartOptions o;
    auto refuse = [&o](std::string why) {
        o.action = StartOptions::Action::Refused;
        o.refusal = std::move(why);
        return o;
    };
    constexpr std::string_view kFolderEquals = "--folder=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == kHelpOption.longName || a == kHelpOption.shortName) {
            // Only a Run action is changed, so "--version --help" still gives Version.
            if (o.action == StartOptions::Action::Run)
                o.action = StartOptions::Action::Help;
        } else if (a == kVersionOption.longName) {
            if (o.action == StartOptions::Action::Run)
                o.action = StartOptions::Action::Version;
        } else if (a == kFolderOption.longName) {
            if (i + 1 >= args.size())
                return refuse("option '--folder' requires an argument");
            // The next argument is taken whatever it looks like, so "--folder --help" names a
            // folder called "--help".
            o.folder = args[++i];
        } else if (a.rfind(kFolderEquals, 0) == 0) {
            if (a.size() == kFolderEquals.size())
                return refuse("option '--folder' requires an argument");
            o.folder = a.substr(kFolderEquals.size());
        } else if (!passOverUnknown) {
            // When unknown arguments are passed over, an option's value is passed over as well,
            // since it is only another unknown argument. The wording of the refusals follows the
            // usual getopt messages.
            return refuse(a.rfind('-', 0) == 0 ? "unrecognized option '" + a + "'" : "extra operand '" + a + "'");
        }
    }
    return o;
}

// The option lines come from the same records as the man page and the parser.
std::string DesktopProgramHelp()
{
    return "Usage: pottiva [OPTION]...\n"
           "Pottiva is a desktop cookbook: keep cookbooks of recipes, browse, search,\n"
           "print and share them, plan the week's dinners and look up nutrition values.\n"
           "\n"
           + OptionLines({kFolderOption, kHelpOption, kVersionOption})
           + "\n"
             "The toolkit's own options (-platform NAME, -display DISPLAY, ...) are\n"
             "accepted too. pottiva-cli works on the same folder from scripts.\n"
             "\n"
             "Pottiva home page: <"
           + std::string(kHomePage) + ">\n";
}

// The description is written raw, so its hyphens are escaped by hand, while the option and folder
// sections go through the shared writers.
void WriteDesktopProgramManPage(std::ostream& out)
{
    WriteManHead(out, "pottiva", "a desktop cookbook");
    out << ".SH SYNOPSIS\n"
           ".B pottiva\n"
           "[\\fIOPTION\\fR]...\n"
           ".SH DESCRIPTION\n"
           "Pottiva keeps cookbooks of recipes as plain text files and works with them in one main window: browse a "
           "cookbook laid out like a printed book, read, add, edit and delete recipes, search them, ask what the "
           "fridge allows, look up nutrition values, plan a week's dinners, print, keep drink recipes, import "
           "Meal\\-Master files, export HTML, share recipes through an FTP server and back up your books.\n"
           ".PP\n"
           "The toolkit's own options (\\fB\\-platform\\fR, \\fB\\-display\\fR, ...) are accepted too.\n";
    WriteManOptions(out, {kFolderOption, kHelpOption, kVersionOption});
    WriteManFolders(out, "pottiva-cli");
}

}  // namespace pottiva
