/*
 * Checks the conversions between doubles and the calculator's text, NumberToText and TextToNumber,
 * first against tables of exact cases and then by properties over long or random input. The last
 * test joins the two: it feeds the text made by one to the other and compares the result with
 * strtod_l and printf. The locale test changes state of the whole process and must put it back,
 * because the printf comparison relies on the "C" locale. Comparisons with == cannot tell -0 from
 * +0, so where the sign of a zero matters signbit or the bit pattern is compared.
 */
#include "number_text.h"
#include "runtime_error.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include <locale.h>

namespace ostra {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
// The least normal positive double, not the most negative one; the subnormals lie between it and
// kDenormMin.
constexpr double kMin = std::numeric_limits<double>::min();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

// Texts carry a sign place and at most fifteen significant digits, so 0.1 + 0.2, stored as
// 0.30000000000000004, shows as 0.3. The plain form ends where a sixteenth digit would be needed:
// 999999999999999 stays plain and 1e15 becomes 1E+15. At the small end 0.0001 stays plain and
// 0.00001 becomes 1E-05.
TEST(NumberToText, SignPlaceDigitsAndExponentForm)
{
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {3, " 3"},
        {12.5, " 12.5"},
        {-2.5, "-2.5"},
        {0.75, " 0.75"},
        {0.1 + 0.2, " 0.3"},
        {1.0 / 3, " 0.333333333333333"},
        {100000, " 100000"},
        {123456789012345, " 123456789012345"},
        {999999999999999, " 999999999999999"},
        {1e15, " 1E+15"},
        {1234567890123456, " 1.23456789012346E+15"},
        {0.0001, " 0.0001"},
        {0.00012345, " 0.00012345"},
        {0.00001, " 1E-05"},
        {1.5e-7, " 1.5E-07"},
        {1e300, " 1E+300"},
        {-1e-300, "-1E-300"},
        {1e100, " 1E+100"},
        {kDenormMin, " 4.94065645841247E-324"},
        {kMin, " 2.2250738585072E-308"},
        {6.28318530718, " 6.28318530718"},
        {2.718281828459, " 2.718281828459"},
        // The largest doubles would round beyond the range; their digits are cut.
        {kMax, " 1.79769313486231E+308"},
        {-kMax, "-1.79769313486231E+308"},
        {std::nextafter(kMax, 0.0), " 1.79769313486231E+308"},
        {1.79769313486231e308, " 1.79769313486231E+308"},
        {1.7976931348623149e308, " 1.79769313486231E+308"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberToText(c.value), c.text);
    }
}

// The longest number at the start counts and the rest is ignored: "2.5e1.5" reads 2.5e1, which is
// 25, and "2e+" reads 2 because its exponent has no digit. Text that does not start with a number,
// "+5" and "inf" included, gives 0 and not an error.
TEST(TextToNumber, ReadsTheNumberAtTheStart)
{
    struct Case {
        const char *text;
        double value;
    };
    const Case cases[] = {
        {"", 0},
        {" ", 0},
        {".", 0},
        {"-", 0},
        {"-.", 0},
        {"Tobal's Ostra Calculator\r\n", 0},
        {"inf", 0},
        {"nan", 0},
        {"+5", 0},
        {"0x10", 0},
        {"12", 12},
        {" 12.5", 12.5},
        {"-2.5", -2.5},
        {" 1.2.3", 1.2},
        {"12abc", 12},
        {"007", 7},
        {"5.", 5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"\t\r\n 42", 42},
        {"1 2", 1},
        {"1-2", 1},
        {" 1E+300", 1e300},
        {" 1.5E-07", 1.5e-7},
        {"2e3", 2000},
        {"2E", 2},
        {"2e+", 2},
        {"2e-x", 2},
        {"2.5e1.5", 25},
        {"1e-400", 0},
        {"4.94065645841247E-324", kDenormMin},
        {"0e999999999999999999999", 0},
        {"0.000e5000", 0},
        {"1.79769313486231E+308", 1.79769313486231e308},
        {"1.7976931348623158e308", kMax},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"9007199254740993", 9007199254740992.0}, // halfway: rounds to even
        {"9007199254740993.0000000000000000001", 9007199254740994.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToNumber(c.text), c.value);
    }
}

// A negative number too small for a double keeps its sign as it becomes zero, which EXPECT_EQ with
// 0 would not show.
TEST(TextToNumber, TinyNegativeGivesNegativeZero)
{
    EXPECT_TRUE(std::signbit(TextToNumber("-1e-999")));
    EXPECT_TRUE(std::signbit(TextToNumber("-0")));
    EXPECT_FALSE(std::signbit(TextToNumber("1e-999")));
}

// Hundreds of zeros after the point and no exponent: too small for a double, so
// 0, never "Overflow".
TEST(TextToNumber, LongFractionBelowTheDoubleRangeIsZero)
{
    // With 400 zeros the first text is 1e-401, far below the least double of about 4.9e-324; even
    // 5e-401 raised by e+50 is 5e-351 and still gives 0.
    const std::string zeros(400, '0');
    for (const std::string &text : {"0." + zeros + "1", "." + zeros + "7", "000." + zeros + "123",
             "0." + zeros + "1e-5", "0." + zeros + "5e+50", "-0." + zeros + "1"}) {
        SCOPED_TRACE(text);
        // Starts at 1 so that a call that throws also fails the comparison with 0.
        double value = 1;
        EXPECT_NO_THROW(value = TextToNumber(text));
        EXPECT_EQ(value, 0);
        EXPECT_EQ(std::signbit(value), text[0] == '-');
    }
    // 1e-401 times 1e400 is 0.1, so the range may be judged only after the exponent is combined
    // with the place of the first digit.
    EXPECT_EQ(TextToNumber("0." + zeros + "1e400"), 1e-1);
}

// 1.79769313486232E+308 is the largest double rounded up at fifteen digits, and already out of
// range. The last text has no exponent and overflows by its count of digits alone.
TEST(TextToNumber, BeyondTheDoubleRangeIsAnError)
{
    for (const char *text : {"1e309", "-1e309", "1.79769313486232E+308", "1e99999999999999999999",
             "100000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000"
             "000000000000000000000000000000000000000000000000000000000000000000."}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TextToNumber(text), RuntimeError);
    }
}

// 1,048,576 threes fall short of a third by far less than half a unit in the last place, so the
// nearest double is that of 1.0 / 3.
TEST(TextToNumber, ReadsAMegabyteOfDigits)
{
    const std::string digits = "0." + std::string(1 << 20, '3');
    EXPECT_EQ(TextToNumber(digits), 1.0 / 3);
}

// Both conversions keep "." where the user's locale writes ",".
TEST(NumberText, IndependentOfTheProcessLocale)
{
    // The test command generates the locale and sets OSTRA_REQUIRE_GERMAN_LOCALE,
    // so that there the test cannot silently skip.
    const char *german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (german == nullptr && std::getenv("OSTRA_REQUIRE_GERMAN_LOCALE") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated on this machine";
    ASSERT_NE(german, nullptr) << "the de_DE.UTF-8 locale is not generated on this machine";
    std::locale::global(std::locale("de_DE.UTF-8"));
    char check[16];
    // Without this proof that printf now writes a comma, the checks below could pass with the
    // locale unchanged.
    std::snprintf(check, sizeof check, "%.1f", 2.5);
    EXPECT_STREQ(check, "2,5") << "the locale did not take effect";

    EXPECT_EQ(NumberToText(2.5), " 2.5");
    EXPECT_EQ(NumberToText(-1.5e-7), "-1.5E-07");
    EXPECT_EQ(TextToNumber("2.5"), 2.5);
    // The comma ends the number even in this locale, so just the 2 is read.
    EXPECT_EQ(TextToNumber("2,5"), 2);

    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

// Every shown text reads back as the double nearest to the decimal it shows,
// and is what %.15G writes (with the sign place) in the "C" locale.
TEST(NumberText, ShownTextsReadBackOnASeededSample)
{
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(cLocale, nullptr);
    std::vector<double> sample = {0.0, -0.0, kMax, -kMax, kMin, -kMin, kDenormMin, -kDenormMin,
        std::nextafter(kMin, 0.0), 0.1, 1.0 / 3};
    // Takes both signs of the powers of ten and the neighbours on either side, where the digits
    // and the exponent change together. 1e-324 itself rounds to 0, whose upper neighbour is the
    // least subnormal.
    for (int e = -324; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        sample.insert(sample.end(), {p, -p, std::nextafter(p, 0.0), std::nextafter(p, kMax)});
    }
    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937_64 random(20261222);
    // Random bit patterns spread over the exponents evenly, from subnormal to huge; patterns that
    // are infinities or NaNs are drawn again.
    for (int i = 0; i < 200000; ++i) {
        double d;
        do
            d = std::bit_cast<double>(random());
        while (!std::isfinite(d));
        sample.push_back(d);
    }
    // Few random bit patterns fall among ordinary magnitudes, so these are sampled separately.
    std::uniform_real_distribution<double> everyday(-1e6, 1e6);
    for (int i = 0; i < 50000; ++i)
        sample.push_back(everyday(random));

    for (const double d : sample) {
        const std::string text = NumberToText(d);
        ASSERT_TRUE(text[0] == ' ' || text[0] == '-') << text;
        // Skips the sign place and reads the magnitude; the sign is put back below.
        const double shown = strtod_l(text.c_str() + 1, nullptr, cLocale);
        ASSERT_TRUE(std::isfinite(shown)) << text;
        // Bit for bit, so that the sign of a zero counts: both zeros show " 0",
        // which reads back as +0.
        const double expected = text[0] == '-' ? -shown : shown;
        const double readBack = TextToNumber(text);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(readBack), std::bit_cast<std::uint64_t>(expected))
            << std::hexfloat << d << " shows " << text;

        // From this value up %.15G rounds to 1.79769313486232E+308, while NumberToText cuts the
        // digits to stay in range, so the two differ by design.
        if (std::fabs(d) < 1.797693134862315e308) {
            char printed[64];
            std::snprintf(printed, sizeof printed, "%.15G", std::fabs(d));
            ASSERT_EQ(text.substr(1), printed) << std::hexfloat << d;
        }
    }
    freelocale(cLocale);
}

} // namespace
} // namespace ostra
