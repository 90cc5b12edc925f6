/*
 * Builds an HTML page for one recipe and writes it out. HtmlPageOf turns the recipe's fields into
 * labelled texts. HtmlPageBytes lays those texts into a fixed table template with CR LF row ends,
 * passing the ingredient and method texts through HtmlIt. WriteHtmlPage writes the result through
 * a ".part" scratch file, while HtmlInitialName and CheckHtmlFileName handle the names the save
 * dialog offers and accepts.
 */
#include "exchange/htmlexport.h"

namespace pottiva {

HtmlPage HtmlPageOf(const Recipe& recipe)
{
    // Servings "4" and time "45" give "(Serves 4)" and "Time to cook: 45 min"; the ingredient and
    // method lines are joined with CR LF.
    return HtmlPage{recipe.name, "(Serves " + recipe.servings + ")", "Time to cook: " + recipe.time + " min",
                    JoinCrLf(recipe.ingredients), JoinCrLf(recipe.method)};
}

std::string HtmlIt(std::string_view text)
{
    std::string out;
    // A quarter extra leaves room for entities and "<BR>" growth; more growth than that only makes
    // the string reallocate.
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (static_cast<unsigned char>(text[i])) {
        // Each case maps one Windows-1252 byte to the entity it names; any other byte above 0x7F
        // passes through unchanged.
        case 0xF6: out += "&ouml;"; break;
        case 0xE5: out += "&aring;"; break;
        case 0xE4: out += "&auml;"; break;
        case 0xD6: out += "&Ouml;"; break;
        case 0xC4: out += "&Auml;"; break;
        case 0xC5: out += "&Aring;"; break;
        // "a\r\nb" gives "a<BR>\r\nb": the CR makes the break, and the LF after it is dropped
        // below.
        case '\r': out += "<BR>\r\n"; break;
        case '\n':
            // The LF of a CR LF is dropped; a lone LF is a line break of its own.
            if (i == 0 || text[i - 1] != '\r')
                out += "<BR>\r\n";
            break;
        default: out.push_back(text[i]);
        }
    }
    return out;
}

std::string HtmlPageBytes(const HtmlPage& page, std::string_view homePageUrl)
{
    // The URL is copied once into a std::string so it can be joined into the comment row and the
    // link row.
    const std::string url(homePageUrl);
    std::string out;
    auto row = [&](const std::string& line) {
        out += line;
        out += kCrLf;
    };
    row("<HTML>");
    row("<!-- HTML-file created by Pottiva, visit us at " + url + " -->");
    row("<BODY>");
    row("<TABLE WIDTH=\"500\">");
    row("<TR>");
    row("<TD>");
    row("<FONT FACE=\"Arial\" size=\"4\">");
    row("<B><U>" + page.name + "</B></U>");
    row("<BR>");
    row("<BR>");
    row("</FONT>");
    row("<FONT FACE=\"Arial\" size=\"2\">");
    row(page.servingsText + "<BR>");
    row(page.timeText + "<BR><BR>");
    row("</FONT>");
    row("</TD>");
    row("</TR>");
    row("</TABLE>");
    row("<TABLE WIDTH=\"500\">");
    row("<TR>");
    row("<TD WIDTH=\"50%\" VALIGN=\"TOP\">");
    row("<FONT FACE=\"Arial\" size=\"3\">");
    out += HtmlIt(page.ingredientText);
    row("</FONT>");
    row("</TD>");
    row("<TD WIDTH=\"50%\" VALIGN=\"TOP\">");
    row("<FONT FACE=\"Times New Roman\" size=\"2\">");
    out += HtmlIt(page.methodText);
    row("</FONT>");
    row("</TD>");
    row("</TR>");
    row("</TABLE>");
    row("<TABLE WIDTH=\"500\">");
    row("<TR>");
    row("<TD>");
    row("<p align=\"center\"><center><br><HR SIZE=\"0\" WIDTH=\"80%\">");
    row("<font size=\"1\" face=\"Arial\">Created by <font color=\"#000080\">");
    row("Pottiva - your digital cookbook</font><font color=\"#000000\">.</font> Visit us at");
    row("<a href=\"" + url + "\">" + url + "</a></font>");
    row("</center></p></TD></TR>");
    row("</BODY>");
    row("</HTML>");
    return out;
}

Result<void> WriteHtmlPage(const fs::path& target, const HtmlPage& page, std::string_view homePageUrl)
{
    // The scratch file is the target plus ".part": "pie.html" is written through "pie.html.part".
    fs::path scratch = target;
    scratch += ".part";
    return WriteFileAtomic(target, HtmlPageBytes(page, homePageUrl), scratch);
}

std::string HtmlInitialName(std::string_view utf8Name)
{
    std::string name;
    for (const char ch : utf8Name) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of UTF-8 sequences are all 0x80 or above and pass through, so only ASCII control
        // characters, DEL and the six listed characters become "-".
        const bool unfit = c < 0x20 || c == 0x7F || std::string_view("/\\*?[]").find(ch) != std::string_view::npos;
        name.push_back(unfit ? '-' : ch);
    }
    // Trailing spaces and dots are stripped, so "Pie. " becomes "Pie".
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    // A name left empty, or made only of spaces, dots and dashes, falls back to "recipe": "?*"
    // turns into "--" and so gives "recipe.html".
    if (name.empty() || name.find_first_not_of(" .-") == std::string::npos)
        name = "recipe";
    return name + ".html";
}

Result<void> CheckHtmlFileName(const fs::path& target)
{
    const std::string name = target.filename().string();
    // Only the file name part is checked, so a "?" in a folder name is not refused.
    if (name.find_first_of("*?") != std::string::npos)
        return Refused("The file name \"" + name
                       + "\" holds a wildcard character (* or ?). Please choose a name without them. Nothing was "
                         "saved.");
    return {};
}

}  // namespace pottiva
