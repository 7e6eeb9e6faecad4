// Feeds any bytes to TextToNumber and checks the result against glibc's strtod_l
// in the "C" locale, run on the number's own characters as found by a separate,
// slow scan of the text.
#include "number_text.h"
#include "runtime_error.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <locale.h>

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "text_to_number_fuzzer: %s\n", what);
    std::abort();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t DigitsAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - at;
}

// The characters of the number at the start of the text, white space left out:
// an optional "-", digits with at most one ".", and an exponent only when it has
// a digit. Empty when there is no digit before the exponent.
std::string NumberAtStart(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n\v\f");
    if (begin == std::string_view::npos)
        return {};
    std::size_t at = begin + (text[begin] == '-');
    const std::size_t whole = DigitsAt(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = DigitsAt(text, at + 1);
        at += 1 + fraction;
    }
    if (whole + fraction == 0)
        return {};
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t digitsAt = at + 1;
        if (digitsAt < text.size() && (text[digitsAt] == '+' || text[digitsAt] == '-'))
            ++digitsAt;
        if (const std::size_t exponent = DigitsAt(text, digitsAt); exponent > 0)
            at = digitsAt + exponent;
    }
    return std::string(text.substr(begin, at - begin));
}

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c == nullptr)
        Fail("no \"C\" locale");
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    // No digit reads as +0, a lone "-" included.
    const std::string number = NumberAtStart(text);
    double expected = 0;
    bool overflow = false;
    if (!number.empty()) {
        char *end = nullptr;
        errno = 0;
        expected = strtod_l(number.c_str(), &end, CLocale());
        overflow = errno == ERANGE && std::isinf(expected);
        if (end != number.c_str() + number.size())
            Fail("strtod_l did not read the whole number the scan found");
    }

    double value = 0;
    try {
        value = ostra::TextToNumber(text);
    } catch (const ostra::RuntimeError &) {
        if (!overflow)
            Fail("TextToNumber threw for a number within the double range");
        return 0;
    }
    if (overflow)
        Fail("TextToNumber did not throw for a number beyond the double range");
    if (!std::isfinite(value))
        Fail("TextToNumber returned a NaN or an infinity");
    if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(expected)) {
        std::fprintf(
            stderr, "read %a, strtod_l gives %a for \"%s\"\n", value, expected, number.c_str());
        Fail("TextToNumber differs from strtod_l");
    }
    return 0;
}
