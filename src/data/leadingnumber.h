#pragma once

#include <cstdint>
#include <string_view>

namespace pottiva {

// A non-negative decimal number held exactly as its digits: value = units ÷ 10^places.
// Figures from the nutrition table are decimals ("0.35", "3.5"), and the
// calculator rounds exact halves to the even neighbour, which binary
// fractions would blur.
struct Decimal {
    std::uint64_t units = 0;
    int places = 0;

    double toDouble() const;
    // Rounded to `places` decimals, halves to the even neighbour.
    double roundedTo(int decimals) const;
    bool isZero() const { return units == 0; }
};

// At most 18 digits are held. A whole part with more digits stands at the
// largest number that fits (999…9); decimals past what fits are dropped.
inline constexpr std::uint64_t kDecimalMaxUnits = 999'999'999'999'999'999ULL;
inline constexpr int kDecimalMaxPlaces = 18;

// The leading-number reading used wherever a number is taken from text:
// leading blanks (spaces, tabs) are skipped, digits with at most one full
// stop as decimal separator are taken, reading stops at the first other
// character, and text without a leading number gives 0. A comma is not a
// decimal separator; a sign is an "other character".
Decimal LeadingNumber(std::string_view text);

// Whether `text` is a number and nothing else, blanks aside: digits with at
// most one full stop, at least one digit.
bool IsPlainNumber(std::string_view text);

}  // namespace pottiva
