#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

// What the commands of pottiva-cli share: the context they run in and the
// table they are listed in. Each subsystem keeps its commands in a file of
// its own (cli_recipes.cpp, cli_books.cpp, ...) and registers them, as it
// registers its windows.

namespace pottiva::cli {

inline constexpr int kOk = 0;
inline constexpr int kUsageError = 2;

// What a command works on and where it reports.
struct Context {
    fs::path folder;
    std::optional<std::string> book;  // --book, Windows-1252
    std::istream& in;
    std::ostream& out;
    std::ostream& err;

    // Reports the error; returns its exit status.
    int fail(const Error& e) const;
    // Reports a command line that makes no sense; returns kUsageError.
    int usage(const std::string& why) const;
    // Writes one line of file text (Windows-1252) as UTF-8.
    void line(std::string_view cp1252) const;
    // --book, else the current cookbook of the program folder.
    Result<std::string> currentBook() const;
};

// A command-line argument (UTF-8) as the files hold text.
Result<std::string> Arg(const std::string& utf8);
Result<std::vector<std::string>> Args(const std::vector<std::string>& utf8);

// Runs `f` on the cookbook the command works on, or reports why there is none.
template <class F>
int WithBook(const Context& c, F f)
{
    auto file = c.currentBook();
    if (!file)
        return c.fail(file.error());
    return f(*file);
}

// For maxArgs: a command that takes any number of arguments.
inline constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

// One command: how it is called, what --help and the manual page say of it,
// and what it does. The dispatch, the help and the manual page are all made
// from these rows, so they cannot disagree.
struct Command {
    std::string_view name;
    std::string_view arguments;  // as the synopsis shows them: "NAME [OUT]"
    std::string_view help;  // one paragraph; "\n" starts a new line
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    std::function<int(const Context&, const std::vector<std::string>&)> run;
};

// The commands under the headings --help groups them by, in order.
class CommandTable {
public:
    struct Group {
        std::string_view heading;
        std::vector<Command> commands;
    };

    // Adds the commands under the heading, after any already there.
    void add(std::string_view heading, std::vector<Command> commands);
    const std::vector<Group>& groups() const { return m_groups; }
    const Command* find(std::string_view name) const;

private:
    std::vector<Group> m_groups;
};

// Each subsystem's commands.
void RegisterRecipeCommands(CommandTable& table);
void RegisterBookCommands(CommandTable& table);
void RegisterEditCommands(CommandTable& table);
void RegisterNutritionCommands(CommandTable& table);
void RegisterExchangeCommands(CommandTable& table);
void RegisterWebCommands(CommandTable& table);
void RegisterDrinkCommands(CommandTable& table);
void RegisterFindCommands(CommandTable& table);
void RegisterPlanningCommands(CommandTable& table);
void RegisterNetworkCommands(CommandTable& table);
void RegisterSyncCommands(CommandTable& table);

// Every command, in the order --help lists them.
const CommandTable& Commands();

}  // namespace pottiva::cli
