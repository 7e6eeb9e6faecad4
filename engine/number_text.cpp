#include "number_text.h"

#include "runtime_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace ostra {

namespace {

constexpr int kDigits = 15;

struct Decimal {
    std::string digits; // exactly the significant digits asked for
    int exponent = 0;   // decimal exponent of the first digit
};

// |value| in scientific form with the given number of significant digits,
// rounded to nearest, or cut toward zero when `truncate` is set.
Decimal Scientific(double magnitude, int digits, bool truncate)
{
    char buffer[64];
    const int precision = truncate ? digits : digits - 1;
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    Decimal decimal;
    decimal.digits.push_back(text[0]);
    decimal.digits.append(text.substr(2, e - 2));
    decimal.digits.resize(
        static_cast<std::size_t>(digits)); // drops the extra digit when truncating
    std::from_chars(
        text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), decimal.exponent);
    return decimal;
}

// The magnitude as %.15G lays it out: fixed form for exponents from -4 to 14,
// exponent form otherwise, trailing zeros dropped.
std::string Layout(Decimal decimal)
{
    std::string &digits = decimal.digits;
    const int exponent = decimal.exponent;
    std::string text;
    if (exponent >= -4 && exponent < kDigits) {
        if (exponent < 0) {
            text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            text = digits;
            text.insert(static_cast<std::size_t>(exponent) + 1, ".");
        }
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
    digits.erase(std::max<std::size_t>(digits.find_last_not_of('0') + 1, 1));
    text = digits.substr(0, 1);
    if (digits.size() > 1)
        text += "." + digits.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::string NumberToText(double value)
{
    const double magnitude = std::fabs(value);
    std::string text = Layout(Scientific(magnitude, kDigits, false));
    // The few largest doubles round up to a text beyond the double range, which
    // could never be entered again; for them the digits are cut instead.
    double check = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), check).ec
        == std::errc::result_out_of_range)
        text = Layout(Scientific(magnitude, kDigits, true));
    return (std::signbit(value) && value != 0 ? "-" : " ") + text;
}

double TextToNumber(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsWhiteSpace(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < n && text[i] == '-')
        ++i;

    // Decimal exponent of the first significant digit, for telling an
    // overflow from an underflow below.
    std::int64_t leadExponent = 0;
    bool seenPoint = false, seenDigit = false, seenSignificant = false;
    std::int64_t integerDigits = 0, fractionZeros = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (IsDigit(c)) {
            seenDigit = true;
            if (!seenSignificant && c != '0')
                seenSignificant = true;
            if (seenSignificant && !seenPoint)
                ++integerDigits;
            if (!seenSignificant && seenPoint)
                ++fractionZeros;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    leadExponent = integerDigits > 0 ? integerDigits - 1 : -fractionZeros - 1;

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            negative = text[j++] == '-';
        if (j < n && IsDigit(text[j])) {
            std::int64_t exponent = 0;
            for (; j < n && IsDigit(text[j]); ++j)
                exponent = std::min<std::int64_t>(exponent * 10 + (text[j] - '0'), 1'000'000'000);
            leadExponent += negative ? -exponent : exponent;
            i = j;
        }
    }

    double value = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + i, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (seenSignificant && leadExponent > 0)
            throw RuntimeError("number beyond the double range");
        return text[start] == '-' ? -0.0 : 0.0;
    }
    return value;
}

} // namespace ostra
