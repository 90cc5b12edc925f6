/*
 * Parses the global options of pottiva-cli, looks up the named command in a table built once from
 * each group's register function, and runs it. The command gets a Context that holds the program
 * folder, the optional --book file and the three streams. The same table and option list produce
 * the --help text and the man page, so a command registered in a group shows up in both. Context
 * holds the shared helpers: fail prints an error and returns its code, usage prints a hint and
 * returns the usage status, and currentBook falls back to the folder's current cookbook.
 */
#include "cli/cli.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "cli/command.h"
#include "data/codec.h"
#include "data/commandline.h"
#include "data/programfolder.h"
#include "data/session.h"

namespace pottiva {

namespace cli {

// The exit status is the error's own code cast to int, so a command can return fail(...) directly.
int Context::fail(const Error& e) const
{
    err << "pottiva-cli: " << e.message << '\n';
    return static_cast<int>(e.code);
}

// Returns kUsageError, which commands and RunCli pass straight out as the exit status.
int Context::usage(const std::string& why) const
{
    err << "pottiva-cli: " << why << "\nTry 'pottiva-cli --help' for more information.\n";
    return kUsageError;
}

// Text in the cookbook files is code page 1252 and the output is UTF-8, so every line written
// through line() is converted first.
void Context::line(std::string_view cp1252) const
{
    out << Cp1252ToUtf8(cp1252) << '\n';
}

// An explicit --book wins. Otherwise the folder's current book is looked up, and if that fails its
// message gets a hint to name the book.
Result<std::string> Context::currentBook() const
{
    if (book)
        return *book;
    auto current = CurrentBook(folder);
    if (!current)
        return FileError(current.error().message + " Use --book FILE.");
    return current;
}

// Arguments arrive as UTF-8 and are converted to the files' code page. A character that cannot be
// converted comes back as the error.
Result<std::string> Arg(const std::string& utf8)
{
    return Utf8ToCp1252(utf8);
}

// Stops at the first argument that cannot be converted and returns its error, so a partly
// converted list is never returned.
Result<std::vector<std::string>> Args(const std::vector<std::string>& utf8)
{
    std::vector<std::string> out;
    for (const auto& a : utf8) {
        auto bytes = Arg(a);
        if (!bytes)
            return bytes.error();
        out.push_back(std::move(*bytes));
    }
    return out;
}

// Groups keep the order of their first add. Adding under an existing heading appends to that
// group, so two adds under one heading still give one heading in the help.
void CommandTable::add(std::string_view heading, std::vector<Command> commands)
{
    auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.heading == heading; });
    if (group == m_groups.end())
        group = m_groups.insert(m_groups.end(), Group{heading, {}});
    for (Command& c : commands)
        group->commands.push_back(std::move(c));
}

// Searches groups and then commands in registration order, so with a duplicate name the first one
// registered is found. The pointer refers into the static table.
const Command* CommandTable::find(std::string_view name) const
{
    for (const Group& g : m_groups) {
        for (const Command& c : g.commands) {
            if (c.name == name)
                return &c;
        }
    }
    return nullptr;
}

const CommandTable& Commands()
{
    // Built once, on the first call, in the order of these register calls. That order also decides
    // the order of the headings in --help and in the man page.
    static const CommandTable table = [] {
        CommandTable t;
        RegisterRecipeCommands(t);
        RegisterBookCommands(t);
        RegisterEditCommands(t);
        RegisterNutritionCommands(t);
        RegisterExchangeCommands(t);
        RegisterWebCommands(t);
        RegisterDrinkCommands(t);
        RegisterFindCommands(t);
        RegisterPlanningCommands(t);
        RegisterNetworkCommands(t);
        RegisterSyncCommands(t);
        return t;
    }();
    return table;
}

}  // namespace cli

namespace {

using cli::Context;
using cli::kOk;

constexpr std::string_view kSummary = "work on Pottiva's cookbooks from the command line";
constexpr std::string_view kDescription =
    "Works on the cookbooks of a Pottiva program folder. Recipes are read from and written to the current cookbook "
    "(line 1 of \"pottiva.ini\", else the first book of \"bocker.txt\") unless --book names another cookbook file. "
    "Text in and out is UTF-8.";

const OptionHelp kBookOption = {"", "--book", "FILE",
                                "read and write the cookbook file FILE of the program folder instead of the current "
                                "cookbook"};

const std::vector<OptionHelp>& Options()
{
    static const std::vector<OptionHelp> options = {kFolderOption, kBookOption, kHelpOption, kVersionOption};
    return options;
}

struct ExitStatus {
    int code;
    std::string_view meaning;
};
// One list serves both the help's exit-status sentence and the man page's EXIT STATUS section.
constexpr ExitStatus kExitStatuses[] = {
    {0, "done"},
    {1, "not found"},
    {2, "refused input"},
    {3, "file error or a failed connection or transfer"},
};

// For example, name "restore" with arguments "DIR [WHAT]" gives "restore DIR [WHAT]". A command
// without arguments gives just its name.
std::string Synopsis(const cli::Command& c)
{
    return c.arguments.empty() ? std::string(c.name) : std::string(c.name) + " " + std::string(c.arguments);
}

std::string Help()
{
    std::string text = "Usage: pottiva-cli [OPTION]... COMMAND [ARGUMENT]...\n" + HelpEntry("", kDescription, 0)
                       + "\nOptions:\n" + OptionLines(Options());
    for (const auto& group : cli::Commands().groups()) {
        text += "\n" + std::string(group.heading) + ":\n";
        for (const auto& c : group.commands)
            text += HelpEntry("  " + Synopsis(c), c.help);
    }
    std::string statuses;
    // The statuses are joined with commas, giving "0 done, 1 not found, ..." in table order.
    for (const ExitStatus& s : kExitStatuses)
        statuses += (statuses.empty() ? "" : ", ") + std::to_string(s.code) + " " + std::string(s.meaning);
    text += "\n" + HelpEntry("", "Exit status: " + statuses + ".", 0);
    return text + "\nPottiva home page: <" + std::string(kHomePage) + ">\n";
}

// "--folder DIR" or "--folder=DIR": the value, or nothing when `args[i]` is
// not that option. `i` moves past what was taken.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                                       std::string& missing)
{
    const std::string& a = args[i];
    if (a == name) {
        // "--folder" alone takes the next argument whatever it looks like, even one that starts
        // with a dash.
        if (i + 1 >= args.size()) {
            missing = "option '" + a + "' requires an argument";
            return std::nullopt;
        }
        return args[++i];
    }
    // Checking for '=' right after the prefix keeps a longer word such as "--folderx" from
    // matching "--folder".
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        // "--folder=" with nothing after it sets `missing` but still returns an empty string, so
        // callers check `missing` before using the value.
        if (a.size() == name.size() + 1)
            missing = "option '" + std::string(name) + "' requires an argument";
        return a.substr(name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    std::optional<fs::path> requested;
    std::optional<std::string> book;
    bool help = false;
    bool version = false;
    // Has no folder and no book. It exists only so that option and command-line errors can be
    // reported through the streams before any folder is chosen.
    const Context probe{{}, {}, in, out, err};
    std::size_t i = 0;
    // Options are read only before the command. The loop stops at the first word that is not a
    // dash followed by more, so a lone "-" is taken as the command name.
    for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; ++i) {
        const std::string& a = args[i];
        std::string missing;
        if (a == "--") {
            ++i;
            break;
        }
        if (a == kHelpOption.longName || a == kHelpOption.shortName) {
            // Whichever of --help and --version comes first wins. For example, "--version --help"
            // leaves help false and prints the version.
            help = help || !version;
        } else if (a == kVersionOption.longName) {
            version = version || !help;
        } else if (auto dir = OptionValue(args, i, kFolderOption.longName, missing); dir || !missing.empty()) {
            if (!missing.empty())
                return probe.usage(missing);
            requested = fs::path(*dir);
        } else if (auto file = OptionValue(args, i, kBookOption.longName, missing); file || !missing.empty()) {
            if (!missing.empty())
                return probe.usage(missing);
            auto b = cli::Arg(*file);
            if (!b)
                return probe.fail(b.error());
            book = *b;
        } else {
            return probe.usage("unrecognized option '" + a + "'");
        }
    }
    // Help and version are answered before any command lookup and need no existing folder. Version
    // only passes the chosen folder's result to VersionText.
    if (help) {
        out << Help();
        return kOk;
    }
    if (version) {
        out << VersionText("pottiva-cli", ChooseProgramFolder(PlacesOfThisProcess(requested)));
        return kOk;
    }
    if (i >= args.size())
        return probe.usage("No command given.");
    const cli::Command* command = cli::Commands().find(args[i]);
    if (command == nullptr)
        return probe.usage("Unknown command \"" + args[i] + "\".");
    // Everything after the command name, option-like words included, goes to the command, which
    // parses its own flags, such as restore's --replace-newer.
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (rest.size() < command->minArgs || rest.size() > command->maxArgs)
        return probe.usage("Wrong number of arguments for \"" + args[i] + "\".");

    // The folder is chosen and prepared only for a real command, and it must then exist as a
    // directory before the command runs.
    auto chosen = ChooseProgramFolder(PlacesOfThisProcess(requested));
    if (!chosen)
        return probe.fail(chosen.error());
    if (auto ready = PrepareProgramFolder(*chosen); !ready)
        return probe.fail(ready.error());
    std::error_code ec;
    if (!fs::is_directory(chosen->folder, ec))
        return probe.fail(FileError("The program folder " + QuotedPath(chosen->folder) + " does not exist."));
    // From here on the Context carries the chosen folder and the converted --book file, if one was
    // given.
    const Context c{chosen->folder, book, in, out, err};
    return command->run(c, rest);
}

// Writes roff markup built from the same option list, command table and exit statuses as Help.
void WriteCliManPage(std::ostream& out)
{
    WriteManHead(out, "pottiva-cli", kSummary);
    out << ".SH SYNOPSIS\n"
           ".B pottiva-cli\n"
           "[\\fIOPTION\\fR]... \\fICOMMAND\\fR [\\fIARGUMENT\\fR]...\n"
           ".SH DESCRIPTION\n"
        << Roff(kDescription) << '\n';
    WriteManOptions(out, Options());
    out << ".SH COMMANDS\n";
    for (const auto& group : cli::Commands().groups()) {
        // On a line of its own: a heading with quotes would be read as arguments.
        out << ".SS\n" << Roff(group.heading) << '\n';
        for (const auto& c : group.commands) {
            // Each command is a tagged paragraph: the bold name, then the arguments through
            // RoffArguments, then the help text.
            out << ".TP\n\\fB" << Roff(c.name) << "\\fR";
            if (!c.arguments.empty())
                out << ' ' << RoffArguments(c.arguments);
            out << '\n' << Roff(c.help) << '\n';
        }
    }
    out << ".SH \"EXIT STATUS\"\n";
    for (const ExitStatus& s : kExitStatuses)
        out << ".TP\n.B " << s.code << '\n' << Roff(s.meaning) << '\n';
    WriteManFolders(out, "pottiva");
}

}  // namespace pottiva
