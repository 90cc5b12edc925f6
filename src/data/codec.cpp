/*
 * Converts text between the Windows-1252 bytes of the data files and UTF-8, and changes the case
 * of Windows-1252 bytes. Decoding goes byte by byte through kHigh for 0x80..0x9F and keeps every
 * other byte's number as its code point. Encoding reads UTF-8 with NextUtf8 and maps each code
 * point back through ByteFor. Describe and Quoted build the UTF-8 wording of messages. The case
 * functions work on single bytes, so a text's length never changes.
 */
#include "data/codec.h"

#include <array>
#include <cstdio>
#include <optional>

namespace pottiva {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte that holds `cp` in Windows-1252, or -1 when none does. Code points below 0x80 and from
// 0xA0 to 0xFF keep their number, so 0xE5 gives byte 0xE5. Any other code point is searched in
// kHigh, and a hit at index i gives 0x80 + i.
int ByteFor(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

// The character itself, then its code point in at least four upper-case hex digits. The longest
// suffix, for U+10FFFF, needs 11 bytes plus the terminator, which fits in `code`.
std::string Describe(char32_t cp)
{
    std::string s = "\"";
    AppendUtf8(s, cp);
    char code[16];
    std::snprintf(code, sizeof code, "\" (U+%04X)", static_cast<unsigned>(cp));
    return s + code;
}

}  // namespace

// `i` must be below s.size() on entry. For the bytes C3 A5: 0xC3 starts a two-byte sequence,
// giving cp = 0x03; the continuation 0xA5 adds its low six bits 0x25, so cp = (0x03 << 6) | 0x25 =
// 0xE5, and `i` moves on by 2.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    } else {
        ++i;
        return std::nullopt;
    }
    // A sequence cut short by the end of the text is malformed, and the continuation loop never
    // reads past s.size().
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point each length may carry, indexed by `len`; the first two entries are
    // never used. C0 80 decodes to 0, below 0x80, so this overlong form is refused.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// Each continuation byte carries six bits under the 10 prefix. For example, 0xE5 is below 0x800
// and gives 0xC0 | 3 = C3, then 0x80 | 0x25 = A5.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // ASCII stays one byte and each higher byte grows to two or three bytes, so the reserve leaves
    // room for an eighth of the bytes to grow.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

// Stops at the first malformed sequence, but it goes through the whole text for the characters
// that cannot be held, so the message can list them all.
Result<std::string> Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::string bad;
    std::size_t badCount = 0;
    std::u32string seen;

    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // Any byte from 0x80 up is checked by NextUtf8, and a malformed sequence ends the
        // conversion at once, with no partial output.
        const std::optional<char32_t> cp = NextUtf8(utf8, i);
        if (!cp)
            return Refused("The text is not valid UTF-8.");
        const int byte = ByteFor(*cp);
        if (byte >= 0) {
            out.push_back(static_cast<char>(byte));
        } else if (seen.find(*cp) == std::u32string::npos) {
            seen.push_back(*cp);
            ++badCount;
            if (!bad.empty())
                bad += ", ";
            bad += Describe(*cp);
        }
    }
    if (badCount > 0) {
        return Refused((badCount == 1 ? "This character cannot be stored in a cookbook: "
                                      : "These characters cannot be stored in a cookbook: ")
                       + bad + (badCount == 1 ? ". Please replace or remove it." : ". Please replace or remove them."));
    }
    return out;
}

std::string Quoted(std::string_view cp1252)
{
    return "\"" + Cp1252ToUtf8(cp1252) + "\"";
}

char LowerCp1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // Upper-case letters sit 0x20 below their small letters: 0xC5 becomes 0xE5. 0xD7 is left alone
    // because the byte 0x20 above it is no letter. 0xDF is outside the range, so it stays as it
    // is.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A: return static_cast<char>(0x9A);  // Š
    case 0x8C: return static_cast<char>(0x9C);  // Œ
    case 0x8E: return static_cast<char>(0x9E);  // Ž
    case 0x9F: return static_cast<char>(0xFF);  // Ÿ
    default: return c;
    }
}

char UpperCp1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // This mirrors LowerCp1252: 0xE0..0xFE, except 0xF7, move down by 0x20, and 0xFF, which has no
    // upper case 0x20 below it, goes to 0x9F.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
    }
}

// A copy with each byte lowered on its own, so multi-byte sequences are never split and the text
// keeps its length.
std::string LowerCp1252(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = LowerCp1252(c);
    return out;
}

}  // namespace pottiva
