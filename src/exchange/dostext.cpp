#include "exchange/dostext.h"
#include "data/asciichars.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace pottiva {

namespace {

// What a byte above 0x7F stands for, as far as telling the pages apart goes.
enum Kind : std::uint8_t {
    Up,  // capital letter
    Lo,  // small letter
    Deg,  // degree sign
    Frac,  // ½ ¼ ¾
    Pun,  // a sign that recipes use
    Apo,  // typographic single quote, mostly an apostrophe
    OpQ,  // opening double quote
    ClQ,  // closing double quote
    Dash,  // en or em dash
    Ell,  // ellipsis
    Rare,  // a sign that recipes hardly use
    Unl,  // box drawing, Greek, mathematics: not recipe text
    Und,  // no character at all
    Sp,  // no-break space
};

using Table = std::array<Kind, 128>;

// Windows-1252, bytes 0x80 to 0xFF.
constexpr Table kWindows = {
    Pun, Und, Rare, Rare, Rare, Ell, Rare, Rare, Rare, Rare, Up,   Rare, Up,   Und,  Up,   Und,  // 80
    Und, Apo, Apo,  OpQ,  ClQ,  Pun, Dash, Dash, Rare, Pun,  Lo,   Rare, Lo,   Und,  Lo,   Up,  // 90
    Sp,  Pun, Pun,  Pun,  Rare, Pun, Rare, Pun,  Rare, Pun,  Rare, Pun,  Rare, Rare, Pun,  Rare,  // A0
    Deg, Pun, Pun,  Pun,  Rare, Pun, Rare, Pun,  Rare, Rare, Deg,  Pun,  Frac, Frac, Frac, Pun,  // B0
    Up,  Up,  Up,   Up,   Up,   Up,  Up,   Up,   Up,   Up,   Up,   Up,   Up,   Up,   Up,   Up,  // C0
    Up,  Up,  Up,   Up,   Up,   Up,  Up,   Pun,  Up,   Up,   Up,   Up,   Up,   Up,   Up,   Lo,  // D0
    Lo,  Lo,  Lo,   Lo,   Lo,   Lo,  Lo,   Lo,   Lo,   Lo,   Lo,   Lo,   Lo,   Lo,   Lo,   Lo,  // E0
    Lo,  Lo,  Lo,   Lo,   Lo,   Lo,  Lo,   Pun,  Lo,   Lo,   Lo,   Lo,   Lo,   Lo,   Lo,   Lo,  // F0
};

// DOS code page 437, bytes 0x80 to 0xFF.
constexpr Table kDos = {
    Up,  Lo,  Lo,   Lo,   Lo,  Lo,  Lo,   Lo,   Lo,  Lo,   Lo,   Lo,   Lo,   Lo,  Up,   Up,  // 80
    Up,  Lo,  Up,   Lo,   Lo,  Lo,  Lo,   Lo,   Lo,  Up,   Up,   Pun,  Pun,  Pun, Rare, Rare,  // 90
    Lo,  Lo,  Lo,   Lo,   Lo,  Up,  Rare, Deg,  Pun, Rare, Rare, Frac, Frac, Pun, Pun,  Pun,  // A0
    Unl, Unl, Unl,  Unl,  Unl, Unl, Unl,  Unl,  Unl, Unl,  Unl,  Unl,  Unl,  Unl, Unl,  Unl,  // B0
    Unl, Unl, Unl,  Unl,  Unl, Unl, Unl,  Unl,  Unl, Unl,  Unl,  Unl,  Unl,  Unl, Unl,  Unl,  // C0
    Unl, Unl, Unl,  Unl,  Unl, Unl, Unl,  Unl,  Unl, Unl,  Unl,  Unl,  Unl,  Unl, Unl,  Unl,  // D0
    Unl, Lo,  Unl,  Unl,  Unl, Unl, Pun,  Unl,  Unl, Unl,  Unl,  Unl,  Unl,  Unl, Unl,  Unl,  // E0
    Unl, Pun, Rare, Rare, Unl, Unl, Pun,  Rare, Deg, Rare, Pun,  Unl,  Unl,  Pun, Rare, Sp,  // F0
};

// Code page 437 byte to Windows-1252 byte; `replaced` marks a character that
// Windows-1252 lacks and that the byte only comes close to.
struct To1252 {
    unsigned char byte;
    bool replaced;
};

constexpr To1252 R(char c)
{
    return {static_cast<unsigned char>(c), true};
}
constexpr To1252 K(unsigned b)
{
    return {static_cast<unsigned char>(b), false};
}

constexpr std::array<To1252, 128> kDosTo1252 = {
    // 80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    K(0xC7),
    K(0xFC),
    K(0xE9),
    K(0xE2),
    K(0xE4),
    K(0xE0),
    K(0xE5),
    K(0xE7),
    K(0xEA),
    K(0xEB),
    K(0xE8),
    K(0xEF),
    K(0xEE),
    K(0xEC),
    K(0xC4),
    K(0xC5),
    // 90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    K(0xC9),
    K(0xE6),
    K(0xC6),
    K(0xF4),
    K(0xF6),
    K(0xF2),
    K(0xFB),
    K(0xF9),
    K(0xFF),
    K(0xD6),
    K(0xDC),
    K(0xA2),
    K(0xA3),
    K(0xA5),
    R('P'),
    K(0x83),
    // A0: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    K(0xE1),
    K(0xED),
    K(0xF3),
    K(0xFA),
    K(0xF1),
    K(0xD1),
    K(0xAA),
    K(0xBA),
    K(0xBF),
    R('\xAC'),
    K(0xAC),
    K(0xBD),
    K(0xBC),
    K(0xA1),
    K(0xAB),
    K(0xBB),
    // B0: shades and box drawing
    R('#'),
    R('#'),
    R('#'),
    R('|'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('|'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    // C0
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('-'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('='),
    R('+'),
    R('+'),
    // D0: box drawing, then blocks
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('+'),
    R('#'),
    R('#'),
    R('#'),
    R('#'),
    R('#'),
    // E0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    R('a'),
    K(0xDF),
    R('G'),
    R('p'),
    R('S'),
    R('s'),
    K(0xB5),
    R('t'),
    R('F'),
    R('O'),
    R('O'),
    R('d'),
    R('8'),
    R('f'),
    R('e'),
    R('n'),
    // F0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
    R('='),
    K(0xB1),
    R('>'),
    R('<'),
    R('('),
    R(')'),
    K(0xF7),
    R('~'),
    K(0xB0),
    R('\xB7'),
    K(0xB7),
    R('v'),
    R('n'),
    K(0xB2),
    R('\x95'),
    K(0xA0),
};

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsLetter(unsigned char c, const Table& t)
{
    return IsAsciiLetter(c) || (c >= 0x80 && (t[c - 0x80] == Up || t[c - 0x80] == Lo));
}

bool IsSmall(unsigned char c, const Table& t)
{
    return (c >= 'a' && c <= 'z') || (c >= 0x80 && t[c - 0x80] == Lo);
}

bool IsLineSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAsciiPunct(unsigned char c)
{
    return c == '.' || c == ',' || c == '!' || c == '?' || c == ';' || c == ':' || c == ')';
}

// How plausible the text reads in one page; higher is better.
int Score(std::string_view text, const Table& t)
{
    int score = 0;
    const std::size_t n = text.size();
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < n; ++i) {
        // Recipe text is mostly ASCII: pass over it eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char b = at(i);
        if (b < 0x80)
            continue;
        const unsigned char prev = i > 0 ? at(i - 1) : ' ';
        const unsigned char prev2 = i > 1 ? at(i - 2) : ' ';
        const unsigned char next = i + 1 < n ? at(i + 1) : ' ';
        const bool letterBefore = IsLetter(prev, t);
        const bool letterAfter = IsLetter(next, t);
        switch (t[b - 0x80]) {
        case Up:
        case Lo:
            // "375øF" is a degree sign, "dÆt" an apostrophe: a letter right
            // after a digit, or a capital inside a small word, is not one.
            if (IsDigit(prev) || (t[b - 0x80] == Up && IsSmall(prev, t)))
                break;
            if (letterBefore || letterAfter)
                score += letterBefore && letterAfter ? 2 : 1;
            else if (t[b - 0x80] == Lo && IsLineSpace(prev) && IsLineSpace(next))
                score += 1;  // a word of its own: "à la mode"
            break;
        case Deg:
            if (IsDigit(prev) || (prev == ' ' && IsDigit(prev2)))
                score += 3;
            else if (next == 'F' || next == 'C' || next == 'f' || next == 'c')
                score += 2;
            break;
        case Frac:
            score +=
                IsDigit(prev) || IsDigit(next) || prev == ' ' || next == ' ' || prev == '\n' || next == '\r' ? 2 : 1;
            break;
        case Pun: score += 1; break;
        case Dash:
            score += (IsLineSpace(prev) && IsLineSpace(next)) || (letterBefore && letterAfter)
                             || (IsDigit(prev) && IsDigit(next))
                         ? 2
                         : 1;
            break;
        case Ell: score += letterBefore || prev == '.' ? 1 : 0; break;
        case Apo: score += letterBefore && letterAfter ? 2 : 1; break;
        case OpQ: score += !letterBefore && (letterAfter || IsDigit(next)) ? 2 : 0; break;
        case ClQ: score += (letterBefore || IsAsciiPunct(prev)) && !letterAfter ? 2 : 0; break;
        case Rare:
        case Sp: break;
        case Unl: score -= 2; break;
        case Und: score -= 5; break;
        }
    }
    return score;
}

}  // namespace

int DosLeaning(std::string_view text)
{
    return Score(text, kDos) - Score(text, kWindows);
}

CodePage GuessCodePage(std::string_view text)
{
    return DosLeaning(text) > 0 ? CodePage::Dos437 : CodePage::Windows1252;
}

std::size_t Dos437ToWindows1252(char* text, std::size_t size)
{
    std::size_t replaced = 0;
    for (char& c : std::span<char>(text, size)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            continue;
        const To1252 to = kDosTo1252[b - 0x80];
        c = static_cast<char>(to.byte);
        replaced += to.replaced ? 1 : 0;
    }
    return replaced;
}

namespace {

// What stands for a Windows-1252 character that code page 437 lacks, from
// 0x80 up; empty where the page has the character.
constexpr std::array<std::string_view, 128> kFor437 = {
    // 80
    "EUR",
    "?",
    ",",
    "f",
    "\"",
    "...",
    "+",
    "+",
    "^",
    "%",
    "S",
    "<",
    "OE",
    "?",
    "Z",
    "?",
    // 90
    "?",
    "'",
    "'",
    "\"",
    "\"",
    "*",
    "-",
    "-",
    "~",
    "(tm)",
    "s",
    ">",
    "oe",
    "?",
    "z",
    "Y",
    // A0
    " ",
    "",
    "",
    "",
    "*",
    "",
    "|",
    "S",
    "\"",
    "(c)",
    "",
    "",
    "",
    "-",
    "(R)",
    "-",
    // B0
    "",
    "",
    "",
    "3",
    "'",
    "",
    "P",
    "",
    ",",
    "1",
    "",
    "",
    "",
    "",
    "3/4",
    "",
    // C0
    "A",
    "A",
    "A",
    "A",
    "",
    "",
    "",
    "",
    "E",
    "",
    "E",
    "E",
    "I",
    "I",
    "I",
    "I",
    // D0
    "D",
    "",
    "O",
    "O",
    "O",
    "O",
    "",
    "x",
    "O",
    "U",
    "U",
    "U",
    "",
    "Y",
    "Th",
    "",
    // E0
    "",
    "",
    "",
    "a",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // F0
    "d",
    "",
    "",
    "",
    "",
    "o",
    "",
    "",
    "o",
    "",
    "",
    "",
    "",
    "y",
    "th",
    "",
};

}  // namespace

std::size_t Windows1252ToDos437(std::string_view text, std::string& out)
{
    // The page's own characters, turned round once.
    static const std::array<int, 128> k437 = [] {
        std::array<int, 128> to{};
        to.fill(-1);
        for (std::size_t i = 0; i < kDosTo1252.size(); ++i) {
            const To1252 t = kDosTo1252[i];
            if (!t.replaced && t.byte >= 0x80 && to[t.byte - 0x80] < 0)
                to[t.byte - 0x80] = static_cast<int>(0x80 + i);
        }
        return to;
    }();
    std::size_t replaced = 0;
    out.clear();
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (k437[b - 0x80] >= 0) {
            out += static_cast<char>(k437[b - 0x80]);
        } else {
            const std::string_view instead = kFor437[b - 0x80];
            out += instead.empty() ? std::string_view("?") : instead;
            ++replaced;
        }
    }
    return replaced;
}

}  // namespace pottiva
