#include "data/leadingnumber.h"
#include "data/asciichars.h"

namespace pottiva {

namespace {

constexpr std::uint64_t kPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1'000ULL,
    10'000ULL,
    100'000ULL,
    1'000'000ULL,
    10'000'000ULL,
    100'000'000ULL,
    1'000'000'000ULL,
    10'000'000'000ULL,
    100'000'000'000ULL,
    1'000'000'000'000ULL,
    10'000'000'000'000ULL,
    100'000'000'000'000ULL,
    1'000'000'000'000'000ULL,
    10'000'000'000'000'000ULL,
    100'000'000'000'000'000ULL,
    1'000'000'000'000'000'000ULL,
};

}  // namespace

double Decimal::toDouble() const
{
    return static_cast<double>(units) / static_cast<double>(kPowersOfTen[places]);
}

// Example: 0.25 (units 25, places 2) to 1 decimal gives divisor 10, q 2, r 5. That is an exact
// half with q even, so the result is 0.2; 0.35 gives q 3, odd, which rounds up to 0.4.
double Decimal::roundedTo(int decimals) const
{
    // A negative count of decimals is treated as zero.
    if (decimals < 0)
        decimals = 0;
    if (places <= decimals)
        return toDouble();
    const std::uint64_t divisor = kPowersOfTen[places - decimals];
    std::uint64_t q = units / divisor;
    const std::uint64_t r = units % divisor;
    // divisor is a power of ten, so divisor - r cannot wrap and r > divisor - r
    // says "more than half" without doubling r.
    if (r > divisor - r || (r == divisor - r && q % 2 == 1))
        ++q;
    return static_cast<double>(q) / static_cast<double>(kPowersOfTen[decimals]);
}

Decimal LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    Decimal d;
    bool point = false;
    bool full = false;  // no further digit changes the value
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            // A second full stop ends the number, so "1.2.3" reads as 1.2.
            if (point)
                break;
            point = true;
            continue;
        }
        if (!IsDigit(c))
            break;
        if (full)
            continue;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checks that units * 10 + digit stays within kDecimalMaxUnits without computing it, so
        // the check itself cannot overflow.
        const bool fits = d.units <= (kDecimalMaxUnits - digit) / 10;
        if (!point) {
            if (fits) {
                d.units = d.units * 10 + digit;
            } else {
                // From here every later digit, including any decimals, is skipped.
                d.units = kDecimalMaxUnits;
                full = true;
            }
        } else if (fits && d.places < kDecimalMaxPlaces) {
            d.units = d.units * 10 + digit;
            ++d.places;
        } else {
            // A decimal that does not fit is cut off, not rounded.
            full = true;
        }
    }
    return d;
}

bool IsPlainNumber(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    bool digit = false;
    bool point = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] == '.') {
            if (point)
                return false;
            point = true;
        } else if (IsDigit(text[i])) {
            digit = true;
        } else {
            return false;
        }
    }
    // A lone "." or a text of only blanks has no digit, so it is not a number.
    return digit;
}

}  // namespace pottiva
