#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/programfolder.h"

namespace pottiva {

// What the two programs say about themselves, the GNU way: --help,
// --version and the manual pages are all made from these pieces, so they
// cannot tell different stories.

// The name the desktop knows the program by: its desktop entry, icon and
// AppStream component (set in the build, which names those files).
std::string_view DesktopId();
inline constexpr std::string_view kHomePage = "https://www.pottiva.example/";

// One option as --help lists it and the manual page describes it.
struct OptionHelp {
    std::string_view shortName;  // "-h", or empty
    std::string_view longName;  // "--folder"
    std::string_view value;  // "DIR", or empty
    std::string_view help;  // one paragraph; "\n" starts a new line
};

// The options both programs take.
extern const OptionHelp kFolderOption;
extern const OptionHelp kHelpOption;
extern const OptionHelp kVersionOption;

// --help fits an 80-column terminal; descriptions start in one column.
inline constexpr std::size_t kHelpWidth = 79;
inline constexpr std::size_t kHelpColumn = 26;

// `head` followed by `text` wrapped to kHelpWidth, every line of the text
// starting in `column`; a head that leaves no room has a line of its own.
std::string HelpEntry(std::string_view head, std::string_view text, std::size_t column = kHelpColumn);
// "  -h, --help   display ..." lines.
std::string OptionLines(const std::vector<OptionHelp>& options);

// "pottiva-cli (Pottiva) 3.1.8" and the folders the program would use.
// The licence, as --version states it.
inline constexpr std::string_view kLicenceNotice =
    "Free software under the GNU General Public License, version 3 or later; no warranty. See COPYING.";
std::string VersionText(std::string_view program, const Result<ProgramFolders>& folder);

// The manual pages (man(7) markup).
// Text as roff prints it: backslashes, option dashes and a leading dot escaped.
std::string Roff(std::string_view text);
// An argument synopsis with its placeholders (the words in capitals) in italics.
std::string RoffArguments(std::string_view arguments);
void WriteManHead(std::ostream& out, std::string_view program, std::string_view summary);
void WriteManOptions(std::ostream& out, const std::vector<OptionHelp>& options);
// FILES, ENVIRONMENT and SEE ALSO: where the program keeps its files.
void WriteManFolders(std::ostream& out, std::string_view seeAlso);

// The desktop program's command line. The toolkit takes its own options
// (-platform, -display, ...) out of the list once it starts, so the first
// reading, before it starts, passes over what it does not know.
struct StartOptions {
    enum class Action { Run, Help, Version, Refused };
    Action action = Action::Run;
    std::optional<std::filesystem::path> folder;
    std::string refusal;  // why, for Refused
};
StartOptions ReadStartOptions(const std::vector<std::string>& args, bool passOverUnknown);
std::string DesktopProgramHelp();
void WriteDesktopProgramManPage(std::ostream& out);

}  // namespace pottiva
