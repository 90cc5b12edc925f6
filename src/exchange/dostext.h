#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pottiva {

// Old recipe archives come from DOS programs as often as from Windows ones,
// and a file may mix both. These tell the two apart by the bytes above 0x7F
// and bring DOS text into the Windows-1252 bytes that a cookbook holds.

enum class CodePage { Windows1252, Dos437 };

// Which page reads `text` as the more plausible recipe text: accented
// letters inside words, a degree sign after a number, fractions beside
// digits, typographic quotes where quotes go. Text without such bytes, and a
// tie, is Windows-1252.
CodePage GuessCodePage(std::string_view text);

// How much better `text` reads as DOS than as Windows-1252; the sum over the
// pieces of one text decides the text (above 0: DOS).
int DosLeaning(std::string_view text);

// Turns DOS code page 437 bytes into Windows-1252 in place, byte for byte.
// A character that Windows-1252 cannot hold becomes its closest letter or
// sign (α a, ≥ >, a box-drawing line - | +); gives back how many did.
std::size_t Dos437ToWindows1252(char* text, std::size_t size);
inline std::size_t Dos437ToWindows1252(std::string& text)
{
    return Dos437ToWindows1252(text.data(), text.size());
}

// Windows-1252 text as DOS code page 437, for files that DOS programs and
// their readers expect. A character that code page 437 cannot hold becomes
// its closest letters or signs ("é" stays, "Õ" O, "€" EUR, "…" ...); gives
// back how many did.
std::size_t Windows1252ToDos437(std::string_view text, std::string& out);

}  // namespace pottiva
