/*
 * Tests the parsers for the server's network index, a news block followed by a category tree, and
 * for a category index, a list of name|stamp entries between /begin and /end. It also tests the
 * 14-digit time-stamp check and display and the path helpers, and ends with random input that must
 * never break the node limit or the parent order.
 */
#include <gtest/gtest.h>

#include <random>

#include "sharing/netindex.h"

using namespace pottiva;

namespace {

struct NetworkCase {
    const char* what;
    std::string bytes;
    std::string news;
    std::vector<NetNode> nodes;
};

// Every line, the last included, gets a CRLF.
std::string Lines(std::initializer_list<std::string_view> lines)
{
    std::string out;
    for (auto l : lines)
        out.append(l).append("\r\n");
    return out;
}

}  // namespace

TEST(NetworkIndex, NewsBlockAndTree)
{
    // The third value is the node's number, counted from 1 in reading order; the fourth is its
    // parent's number, 0 at the top.
    const std::vector<NetNode> tree = {
        {"Soups", "soups", 1, 0},
        {"Cold", "soups/cold", 2, 1},
        {"Cakes", "cakes", 3, 0},
    };
    // The first line is always taken as the news opener, so a node line there is lost. News lines
    // between "<" and ">" are each followed by a lone CR. "##" lines belong to the last "#!" node
    // above them, never to a "# " node, and the folder is everything after the first bar.
    const NetworkCase cases[] = {
        {"news block of two lines",
         Lines({"<", "Welcome", "Two new recipes", ">", "/end"}),
         "Welcome\rTwo new recipes\r",
         {}},
        {"first line other than < is lost, even a node line",
         Lines({"#!Soups|soups", "# Cakes|cakes", "/end"}),
         "",
         {{"Cakes", "cakes", 1, 0}}},
        {"the tree of the example", Lines({"<", ">", "#!Soups|soups", "##Cold|soups/cold", "# Cakes|cakes", "/end"}),
         "", tree},
        {"a \"# \" node does not take the \"##\" lines from the \"#!\" node",
         Lines({"-", "#!Soups|soups", "# Cakes|cakes", "##Cold|soups/cold", "/end"}),
         "",
         {{"Soups", "soups", 1, 0}, {"Cakes", "cakes", 2, 0}, {"Cold", "soups/cold", 3, 1}}},
        {"\"##\" lines go to the last \"#!\" above them",
         Lines({"-", "#!A|a", "##A1|a/1", "#!B|b", "##B1|b/1", "/end"}),
         "",
         {{"A", "a", 1, 0}, {"A1", "a/1", 2, 1}, {"B", "b", 3, 0}, {"B1", "b/1", 4, 3}}},
        {"the folder is everything after the first |",
         Lines({"-", "# Odd|x|y||", "/end"}),
         "",
         {{"Odd", "x|y||", 1, 0}}},
        {"other lines are ignored, nothing after /end is read",
         Lines({"-", "hello", "#Soups|no", "# Cakes|cakes", "/end", "# Late|late"}),
         "",
         {{"Cakes", "cakes", 1, 0}}},
        {"a node line without | ends the reading",
         Lines({"<", "News", ">", "# Cakes|cakes", "#!Soups", "# Pies|pies"}),
         "News\r",
         {{"Cakes", "cakes", 1, 0}}},
        {"\"##\" before any \"#!\" ends the reading",
         Lines({"-", "# Cakes|cakes", "##Cold|cold", "# Pies|pies"}),
         "",
         {{"Cakes", "cakes", 1, 0}}},
        {"end of file without /end, last line without its line end",
         "<\r\nHi\r\n>\r\n# A|a\r\n# B|b",
         "Hi\r",
         {{"A", "a", 1, 0}, {"B", "b", 2, 0}}},
        {"news block never closed takes every line", Lines({"<", "one", "# A|a"}), "one\r# A|a\r", {}},
        {"LF-only lines and an empty text", "<\n\n>\n# |\n", "\r", {{"", "", 1, 0}}},
        {"empty file", "", "", {}},
    };
    for (const auto& c : cases) {
        const NetworkIndex index = ParseNetworkIndex(c.bytes);
        EXPECT_EQ(index.news, c.news) << c.what;
        EXPECT_EQ(index.nodes, c.nodes) << c.what;
    }
}

// One top node and 150 children make 151 nodes, but only 100 are kept. The top node is number 1
// and Sub0 is number 2, so the last node kept is Sub98, numbered 100.
TEST(NetworkIndex, AtMostAHundredNodes)
{
    std::string bytes = "-\r\n#!Top|top\r\n";
    for (int i = 0; i < 150; ++i)
        bytes += "##Sub" + std::to_string(i) + "|top/" + std::to_string(i) + "\r\n";
    const NetworkIndex index = ParseNetworkIndex(bytes);
    ASSERT_EQ(index.nodes.size(), 100u);
    EXPECT_EQ(index.nodes.back(), (NetNode{"Sub98", "top/98", 100, 1}));
}

TEST(CategoryIndex, EntriesBetweenBeginAndEnd)
{
    const struct {
        const char* what;
        std::string bytes;
        std::vector<NetEntry> entries;
    } cases[] = {
        {"the example", Lines({"/begin", "Pancakes|19990312153045", "/end"}), {{"Pancakes", "19990312153045"}}},
        {"lines before /begin and after /end are ignored",
         Lines({"Pancakes|1", "text", "/begin", "A|20000101000000", "B|20000102000000", "/end", "C|3"}),
         {{"A", "20000101000000"}, {"B", "20000102000000"}}},
        {"no /begin: no entries", Lines({"A|20000101000000", "/end"}), {}},
        {"the end of the file ends the list", "/begin\r\nA|1\r\nB|2", {{"A", "1"}, {"B", "2"}}},
        {"a line without | ends the reading", Lines({"/begin", "A|1", "broken", "B|2", "/end"}), {{"A", "1"}}},
        {"an empty line ends the reading", Lines({"/begin", "A|1", "", "B|2"}), {{"A", "1"}}},
        {"split at the first |", Lines({"/begin", "A|b|c", "|", "/end"}), {{"A", "b|c"}, {"", ""}}},
        {"a hostile stamp is read as it stands", Lines({"/begin", "Evil|../x", "/end"}), {{"Evil", "../x"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCategoryIndex(c.bytes), c.entries) << c.what;
}

// Only exactly 14 digits count as a stamp, shown as "yyyy-mm-dd", two spaces, then "hh:mm:ss".
// Anything else, including a string with an embedded NUL, is shown unchanged.
TEST(CategoryIndex, TimeStampsAndPaths)
{
    const struct {
        std::string_view text;
        bool stamp;
        std::string shown;
    } cases[] = {
        {"19990312153045", true, "1999-03-12  15:30:45"},
        {"../x", false, "../x"},
        {"1999031215304", false, "1999031215304"},
        {"199903121530456", false, "199903121530456"},
        {"1999031215304x", false, "1999031215304x"},
        {"19990312/53045", false, "19990312/53045"},
        {"", false, ""},
        {std::string_view("1999031215304\0", 14), false, std::string("1999031215304\0", 14)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTimeStamp(c.text), c.stamp) << c.text;
        EXPECT_EQ(ShowTimeStamp(c.text), c.shown) << c.text;
    }
    EXPECT_EQ(CategoryPath("soups/cold"), "/pottiva/soups/cold");
    EXPECT_EQ(RecipeFileName("19990312153045"), "19990312153045.pvx");
}

// Outside input: any bytes end in some result, never a crash, a hang or a
// node beyond the limit.
TEST(NetIndexRobustness, ArbitraryBytes)
{
    // A fixed seed makes any failing round reproducible.
    std::mt19937 gen(16);
    // Odd rounds draw from the format's own marker characters, plus 0xFF and NUL, so tags and bars
    // appear often; even rounds use raw bytes.
    std::string alphabet = "#!|<>/endbgi \r\nab\xFF";
    alphabet.push_back('\0');
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(gen() % 300, '\0');
        for (char& ch : bytes)
            ch = round % 2 == 0 ? static_cast<char>(gen()) : alphabet[gen() % alphabet.size()];
        const NetworkIndex index = ParseNetworkIndex(bytes);
        ASSERT_LE(index.nodes.size(), kMaxNetNodes);
        for (const NetNode& n : index.nodes)
            ASSERT_TRUE(n.parent >= 0 && n.parent < n.number);
        for (const NetEntry& e : ParseCategoryIndex(bytes))
            ASSERT_EQ(e.name.find_first_of("\r\n|"), std::string::npos);
    }
}
