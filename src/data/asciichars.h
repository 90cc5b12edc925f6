#pragma once

#include <string_view>

namespace pottiva {

// Byte tests for the files' ASCII text: unlike <cctype>, they ignore the
// locale and take any char, a byte above 0x7F (negative) included.
constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A blank inside a line: a space or a tab.
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Which bytes a trim drops. The readers differ on purpose: a tab is text in
// a Meal-Master column, a web page's text may end in line breaks, and a
// value taken from markup sheds every control byte.
enum class Blanks {
    Space,  // the space alone
    SpaceTab,  // a blank inside a line (IsBlank)
    SpaceTabLine,  // a blank, a CR or an LF
    Control,  // every byte up to and including the space
};

constexpr bool IsIn(Blanks set, char c)
{
    switch (set) {
    case Blanks::Space: return c == ' ';
    case Blanks::SpaceTab: return IsBlank(c);
    case Blanks::SpaceTabLine: return IsBlank(c) || c == '\r' || c == '\n';
    case Blanks::Control: return static_cast<unsigned char>(c) <= ' ';
    }
    return false;
}

constexpr std::string_view TrimStart(std::string_view s, Blanks set)
{
    while (!s.empty() && IsIn(set, s.front()))
        s.remove_prefix(1);
    return s;
}

constexpr std::string_view TrimEnd(std::string_view s, Blanks set)
{
    while (!s.empty() && IsIn(set, s.back()))
        s.remove_suffix(1);
    return s;
}

constexpr std::string_view Trim(std::string_view s, Blanks set)
{
    return TrimEnd(TrimStart(s, set), set);
}

}  // namespace pottiva
