#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/result.h"

namespace pottiva {

// Every data file holds Windows-1252 bytes; the windows and the command line
// speak UTF-8. These two are the only crossing between the two.

// Never fails: every byte has a character. The five bytes that Windows-1252
// leaves undefined map to the C1 controls of the same number, as Windows does,
// so a file read and written back keeps its bytes.
std::string Cp1252ToUtf8(std::string_view bytes);

// Refuses text that Windows-1252 cannot hold, naming the characters, and
// malformed UTF-8. Text is never written with "?" in place of a character.
Result<std::string> Utf8ToCp1252(std::string_view utf8);

// The code point of the UTF-8 sequence at `i`, moving `i` past it. A
// malformed or overlong sequence, a surrogate or a stray byte is none, and
// `i` moves past its first byte only, so a reader can go on after it.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i);
// The UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// A Windows-1252 text as a message names it: in UTF-8, between double quotes.
std::string Quoted(std::string_view cp1252);

// Case in Windows-1252: the ASCII letters and the accented letters of the
// code page (Š Œ Ž Ÿ and À to Þ but ×, with their small letters) change case.
char LowerCp1252(char c);
char UpperCp1252(char c);
std::string LowerCp1252(std::string_view text);

}  // namespace pottiva
