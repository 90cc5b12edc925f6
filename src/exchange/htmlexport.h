#pragma once

#include <string>
#include <string_view>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The texts of the recipe view's save dialog for a page.
inline constexpr std::string_view kHtmlDialogFilter = "HTML-files|*.htm;*.html";
inline constexpr std::string_view kHtmlDefaultExtension = "html";

// The file name the save dialog offers for a page: the recipe's name (UTF-8)
// and ".html", with the characters a file name cannot hold or a dialog would
// take as a pattern ("/", "\", "*", "?", "[", "]", control characters)
// replaced by "-". "recipe.html" for an empty name.
std::string HtmlInitialName(std::string_view utf8Name);
// A chosen file name with wildcard characters ("*", "?") is refused: saved,
// it would be a file literally named so. The message names it.
Result<void> CheckHtmlFileName(const fs::path& target);

// What the recipe view shows at the moment of the export, in Windows-1252
// bytes: the four labels as they read and the method box as it stands.
struct HtmlPage {
    std::string name;  // "Label1"
    std::string servingsText;  // "(Serves 4)"
    std::string timeText;  // "Time to cook: 45 min"
    std::string ingredientText;  // every ingredient line followed by a line break
    std::string methodText;  // the method box, including what the user typed
};

// The values the recipe view shows for a recipe before anyone types into it.
HtmlPage HtmlPageOf(const Recipe& recipe);

// HTMLIT: the six Swedish letters as entities, every line break as "<BR>"
// and CR LF, everything else unchanged. A line break is CR LF, a lone CR or
// a lone LF (the method box of the window gives LF alone).
std::string HtmlIt(std::string_view text);

// The whole page: the template's rows, each ended by CR LF; the two texts
// through HtmlIt with no line end of their own. `homePageUrl` in
// Windows-1252 bytes.
std::string HtmlPageBytes(const HtmlPage& page, std::string_view homePageUrl);

// Creates or replaces `target` with the page; a failure leaves an existing
// file as it was.
Result<void> WriteHtmlPage(const fs::path& target, const HtmlPage& page, std::string_view homePageUrl);

}  // namespace pottiva
