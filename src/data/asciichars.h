#pragma once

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

}  // namespace pottiva
