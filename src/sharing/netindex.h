#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pottiva {

// The recipe server's layout.
inline constexpr std::string_view kNetworkIndexFile = "network.txt";
inline constexpr std::string_view kCategoryIndexFile = "netindex.txt";
inline constexpr std::string_view kRecipeRoot = "/pottiva";
inline constexpr std::string_view kUploadFolder = "pottiva/upload";
inline constexpr std::size_t kMaxNetNodes = 100;

// One category of the tree. `parent` is 0 for a node below the root, else
// the number of its "#!" node. Numbers count the node lines from 1.
struct NetNode {
    std::string text;
    std::string folder;
    int number = 0;
    int parent = 0;

    bool operator==(const NetNode&) const = default;
};

struct NetworkIndex {
    std::string news;  // the news lines, each followed by CR
    std::vector<NetNode> nodes;
};

// "network.txt": outside input, any bytes. A malformed line ends the
// reading; what was read before it stays.
NetworkIndex ParseNetworkIndex(std::string_view bytes);

struct NetEntry {
    std::string name;
    std::string stamp;

    bool operator==(const NetEntry&) const = default;
};

// "netindex.txt": the entries between "/begin" and "/end". An entry line
// without "|" ends the reading.
std::vector<NetEntry> ParseCategoryIndex(std::string_view bytes);

// Exactly 14 ASCII digits: the only text from the server that becomes a file name.
bool IsTimeStamp(std::string_view s);
// "1999-03-12  15:30:45"; anything else is shown as it is.
std::string ShowTimeStamp(std::string_view stamp);
// The server folder of a category: "/pottiva/" + folder.
std::string CategoryPath(std::string_view folder);
// The file of a published recipe: stamp + ".pvx".
std::string RecipeFileName(std::string_view stamp);

}  // namespace pottiva
