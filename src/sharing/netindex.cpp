/*
 * Parses the recipe server's two index files and formats its time stamps. The network index may
 * open with a news block between "<" and ">" lines; the node lines that follow, up to "/end", form
 * a two-level tree in which each "##" node hangs below the latest "#!" node, found by its 1-based
 * number. The category index holds "name|stamp" entries between "/begin" and "/end". A malformed
 * line stops either parse, and what was read before it is kept.
 */
#include "sharing/netindex.h"

#include "data/textfile.h"

namespace pottiva {

NetworkIndex ParseNetworkIndex(std::string_view bytes)
{
    NetworkIndex index;
    LineCursor cur(bytes);
    if (cur.atEnd())
        return index;
    // A first line other than "<" is passed over, whatever it holds.
    if (cur.next() == "<") {
        // News lines are gathered up to ">". Without a ">" the whole rest of the file becomes news
        // and no nodes are read.
        while (!cur.atEnd()) {
            const std::string_view line = cur.next();
            if (line == ">")
                break;
            index.news.append(line);
            index.news.push_back('\r');
        }
    }
    int lastTop = 0;  // the "#!" node that receives "##" lines
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (line == "/end")
            break;
        // A line shorter than two characters gives itself here, fails all three prefix tests and
        // is skipped.
        const std::string_view prefix = line.substr(0, 2);
        if (prefix != "#!" && prefix != "##" && prefix != "# ")
            continue;
        const auto bar = line.find('|', 2);
        if (bar == std::string_view::npos)
            break;
        // A "##" line that comes before any "#!" line has no node to hang below, so reading ends
        // there.
        if (prefix == "##" && lastTop == 0)
            break;
        if (index.nodes.size() >= kMaxNetNodes)
            break;
        NetNode node;
        node.text = line.substr(2, bar - 2);
        node.folder = line.substr(bar + 1);
        // Example: "#!Soups|soups" followed by "##Cold|soups/cold" gives nodes 1 and 2, and node 2
        // gets parent 1. A "# " node gets parent 0 and does not replace lastTop, so a later "##"
        // line still hangs below the earlier "#!" node.
        node.number = static_cast<int>(index.nodes.size()) + 1;
        node.parent = prefix == "##" ? lastTop : 0;
        if (prefix == "#!")
            lastTop = node.number;
        index.nodes.push_back(std::move(node));
    }
    return index;
}

std::vector<NetEntry> ParseCategoryIndex(std::string_view bytes)
{
    std::vector<NetEntry> entries;
    LineCursor cur(bytes);
    bool begun = false;
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (!begun) {
            // Every line up to and including "/begin" is skipped; a file without "/begin" gives no
            // entries.
            begun = line == "/begin";
            continue;
        }
        if (line == "/end")
            break;
        const auto bar = line.find('|');
        if (bar == std::string_view::npos)
            break;
        // The line is split at its first "|", so any further bars stay in the stamp.
        entries.push_back(NetEntry{std::string(line.substr(0, bar)), std::string(line.substr(bar + 1))});
    }
    return entries;
}

bool IsTimeStamp(std::string_view s)
{
    if (s.size() != 14)
        return false;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string ShowTimeStamp(std::string_view stamp)
{
    if (!IsTimeStamp(stamp))
        return std::string(stamp);
    std::string out;
    out.append(stamp.substr(0, 4)).append("-").append(stamp.substr(4, 2)).append("-").append(stamp.substr(6, 2));
    out.append("  ").append(stamp.substr(8, 2)).append(":").append(stamp.substr(10, 2)).append(":");
    out.append(stamp.substr(12, 2));
    return out;
}

std::string CategoryPath(std::string_view folder)
{
    return std::string(kRecipeRoot) + "/" + std::string(folder);
}

std::string RecipeFileName(std::string_view stamp)
{
    return std::string(stamp) + ".pvx";
}

}  // namespace pottiva
