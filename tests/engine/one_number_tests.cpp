/*
 * Drives the keys that work on one number through the fixture and checks the stack, W, the
 * display, the shift F and the messages. Apart from CHS and F, these keys begin with an Enter
 * step, which duplicates X after a result or pushes the number being keyed, and then put their
 * result in X. A failed calculation shows a message and leaves the argument in X. F selects a
 * key's second function, and whether a key clears it afterwards differs from key to key.
 */
#include "calculator_fixture.h"
#include "number_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostra::testing {
namespace {

using OneNumber = Calculator;

// Gives the double with exactly these bits, with no decimal rounding in between.
double FromBits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// Each case starts with the argument on show in X (so the Enter step
// duplicates it), 5 in Y, and the given shift. Results of the numeric routines
// are written as bit patterns (hexadecimal literals), not as calls of the
// routines the keys use, so that a key computing another formula fails.
TEST_F(OneNumber, ResultsAndTraps)
{
    struct Case {
        const char *key;
        std::int16_t f;
        double argument;
        double result; // X afterwards; the argument itself after a trapped failure
        const char *message;
        std::int16_t fAfter;
    };
    const char *none = "";
    const char *trap = "Divide overflow";
    // With F at 1, sqrtX squares and eX and 10X take logarithms, while SIN, COS and TAN return the
    // argument; these clear F even after a trapped failure, but 1/X ignores it and leaves it set.
    // Overflow is trapped, as for 1/X of 1e-310, whose reciprocal is about 1e310. Underflow is
    // not: the square of 1e-200 is quietly 0.
    const Case cases[] = {
        {"1/X", 0, 4, 0.25, none, 0},
        {"1/X", 1, 4, 0.25, none, 1},
        {"1/X", 1, 0, 0, trap, 1},
        {"1/X", 0, 1e-310, 1e-310, trap, 0},
        {"sqrtX", 0, 2, 0x1.6a09e667f3bcdp+0, none, 0}, // 1.4142135623730951
        {"sqrtX", 1, 12, 144, none, 0},
        {"sqrtX", 1, -3, 9, none, 0},
        {"sqrtX", 0, -4, -4, trap, 0},
        {"sqrtX", 1, 1e200, 1e200, trap, 0},
        {"sqrtX", 1, 1e-200, 0, none, 0},
        {"eX", 0, 1, FromBits(0x4005BF0A8B145703), none, 0},
        {"eX", 0, 2, 0x1.d8e64b8d4dc98p+2, none, 0},     // 7.3890560989304035
        {"eX", 0, 709, 0x1.d422d2be45f5p+1022, none, 0}, // 8.2184074614575644E+307
        {"eX", 0, 710, 710, trap, 0},
        {"eX", 0, -800, 0, none, 0},                              // below the least double
        {"eX", 1, 2.718281828459, 0x1.fffffffffff69p-1, none, 0}, // 0.99999999999998324
        {"eX", 1, 0, 0, trap, 0},
        {"eX", 1, -1, -1, trap, 0},
        {"10X", 0, 3, 1000, none, 0},
        {"10X", 0, 308, 1e308, none, 0},
        {"10X", 0, 309, 309, trap, 0},
        {"10X", 1, 1000, std::nextafter(3.0, 0.0), none, 0},
        {"10X", 1, 100, 2, none, 0},
        {"10X", 1, 10, 1, none, 0},
        {"10X", 1, 0, 0, trap, 0},
        {"10X", 1, -10, -10, trap, 0},
        {"SIN", 0, 30, 0x1p-1, none, 0}, // 0.5
        {"SIN", 1, 30, 30, none, 0},
        {"COS", 0, 60, 0x1.ffffffffffffep-2, none, 0}, // 0.49999999999999989
        {"COS", 1, 60, 60, none, 0},
        {"TAN", 0, 45, 1 + 2 * std::numeric_limits<double>::epsilon(), none,
            0}, // nearest to 1.00000000000000038
        {"TAN", 1, 45, 45, none, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            std::string(c.key) + " F=" + std::to_string(c.f) + " on " + NumberToText(c.argument));
        // The fake box appends to its list, so messages of the case before must go.
        messages.shown.clear();
        SetStack({c.argument, 5, 4, 8});
        // Makes the Enter step duplicate X instead of reading the box, which still holds the text
        // of the case before.
        calc.ResultShown = 1;
        calc.F = c.f;
        Press(c.key);
        EXPECT_EQ(calc.X, c.result);
        EXPECT_EQ(calc.W, c.result);
        EXPECT_EQ(calc.Y, c.argument); // the argument stays under the result
        EXPECT_EQ(calc.Z, 5);
        EXPECT_EQ(calc.T, 4);
        EXPECT_EQ(calc.DisplayText, NumberToText(c.result));
        EXPECT_EQ(display.text, calc.DisplayText);
        EXPECT_EQ(calc.ResultShown, 1);
        EXPECT_EQ(calc.F, c.fAfter);
        if (*c.message)
            EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(messages.shown.empty());
    }
}

// The degree factor's literal shows in the results of SIN, COS and TAN above,
// and in the special angles below.
TEST_F(OneNumber, ePowerOfOneIsTheKeysLiteralNotE)
{
    // The key raises its own literal to the power of X, so a power of 1 shows that literal
    // exactly. It lies slightly below e, so the natural logarithm taken next falls just short of
    // 1.
    Press("1 eX");
    EXPECT_EQ(calc.X, 2.718281828459);
    Press("F eX");
    EXPECT_LT(calc.X, 1);
    EXPECT_GT(calc.X, 0.9999999);
}

// The degree factor puts 90 degrees slightly past a quarter turn. The cosine is therefore a tiny
// negative number instead of 0, and the tangent a huge negative one that is still finite, so
// nothing is trapped.
TEST_F(OneNumber, SpecialAnglesCarryTheFactorsDeviation)
{
    Press("90 COS");
    EXPECT_LT(calc.X, 0);
    EXPECT_GT(calc.X, -1e-15);
    Press("CLX 90 TAN");
    EXPECT_LT(calc.X, -1e15);
    EXPECT_TRUE(std::isfinite(calc.X));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OneNumber, ShiftTogglesAndTouchesNothingElse)
{
    Press("3 Enter 4");
    Press("F");
    EXPECT_EQ(calc.F, 1);
    Press("F");
    EXPECT_EQ(calc.F, 0);
    // The 4 is still being keyed and has not reached the stack.
    ExpectStack({3, 0, 0, 0});
    EXPECT_EQ(Shown(), "␣4");
    EXPECT_EQ(calc.ResultShown, 0);
}

// The shift left on by 1/X makes sqrtX square 0.25 to 0.0625 instead of taking its root, 0.5;
// sqrtX then clears it.
TEST_F(OneNumber, ShiftSurvivesReciprocalSoTheNextKeySquares)
{
    Press("4 F 1/X");
    EXPECT_EQ(calc.X, 0.25);
    EXPECT_EQ(calc.F, 1);
    Press("sqrtX");
    EXPECT_EQ(calc.X, 0.0625);
    EXPECT_EQ(calc.F, 0);
}

// The Enter step puts 7 in X and moves 1, 2 and 3 up, losing the 4. The key then clears F, which
// the next round needs, as its own press of F toggles.
TEST_F(OneNumber, ShiftedAngleKeysOnlyEnter)
{
    for (const char *key : {"SIN", "COS", "TAN"}) {
        SCOPED_TRACE(key);
        SetStack({1, 2, 3, 4});
        calc.ResultShown = 0;
        // Digits extend an entry in progress, so the 7 of the round before must be removed.
        calc.DisplayText.clear();
        Press(std::string("F 7 ") + key);
        ExpectStack({7, 1, 2, 3});
        EXPECT_EQ(Shown(), "␣7");
        EXPECT_EQ(calc.ResultShown, 1);
        EXPECT_EQ(calc.F, 0);
    }
}

// F does not end the entry: 1 and 2 join to 12, whose square is 144.
TEST_F(OneNumber, ShiftPressedWhileKeying)
{
    Press("1 F 2 sqrtX");
    ExpectStack({144, 0, 0, 0});
}

// A keyed 9 is pushed once, giving 9, 7, 5, 4, and its root then replaces it. Unlike after a
// result, no copy of the argument stays in Y.
TEST_F(OneNumber, ResultTakesThePlaceOfTheKeyedNumber)
{
    SetStack({7, 5, 4, 8});
    Press("9 sqrtX");
    ExpectStack({3, 7, 5, 4});
}

// CHS works on X, here the 3, and the 5 never reaches the stack. The entry still counts as open,
// so the next Enter pushes the shown -3 on top of the one already in X.
TEST_F(OneNumber, ChangeSignWhileKeyingNegatesXAndDiscardsTheEntry)
{
    Press("3 Enter 5 CHS");
    ExpectStack({-3, 0, 0, 0});
    EXPECT_EQ(calc.W, -3);
    EXPECT_EQ(Shown(), "-3");
    EXPECT_EQ(calc.ResultShown, 0);
    Press("Enter"); // converts the shown text
    ExpectStack({-3, -3, 0, 0});
}

TEST_F(OneNumber, ChangeSignAfterAResult)
{
    Press("3 Enter CHS Enter");
    ExpectStack({-3, -3, 0, 0});
}

// The constant overwrites X without a push, so 2, 3 and 4 stay where they are.
TEST_F(OneNumber, ShiftedChangeSignLoadsTheConstant)
{
    SetStack({1, 2, 3, 4});
    Press("F CHS");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.X), 0x401921FB54442EEAu);
    ExpectStack({6.28318530718, 2, 3, 4});
    EXPECT_EQ(Shown(), "␣6.28318530718");
    EXPECT_EQ(calc.F, 0);
}

// Both zeros equal 0, so signbit is needed here; the text shows no minus, and the sign lives only
// in X and W.
TEST_F(OneNumber, ChangeSignOfZeroIsNegativeZeroShownAsZero)
{
    Press("CHS");
    EXPECT_TRUE(std::signbit(calc.X));
    EXPECT_TRUE(std::signbit(calc.W));
    EXPECT_EQ(calc.X, 0);
    EXPECT_EQ(Shown(), "␣0");
}

// COS and TAN run their Enter step inside the trap, so a number too large to convert gives the
// trap's message instead of "Overflow". The key's tail still runs and clears F, while the stack, W
// and the display text keep their values.
TEST_F(OneNumber, FailedEnterStepInsideTheTrapOfCosAndTan)
{
    for (const char *key : {"COS", "TAN"}) {
        SCOPED_TRACE(key);
        messages.shown.clear();
        SetStack({1, 2, 3, 4});
        calc.W = 9;
        calc.DisplayText = " 1";
        calc.ResultShown = 0;
        calc.F = 1;
        // DisplayText holds a number that converts, so the failure shows that the Enter step reads
        // the box.
        display.text = "-1e400";
        Press(key);
        EXPECT_EQ(messages.shown, std::vector<std::string>{"Divide overflow"});
        ExpectStack({1, 2, 3, 4});
        EXPECT_EQ(calc.W, 9);
        EXPECT_EQ(calc.DisplayText, " 1");
        EXPECT_EQ(calc.ResultShown, 0);
        EXPECT_EQ(calc.F, 0);
    }
}

// In these keys the Enter step comes before the trap, so its failure ends the key at once with its
// own message. SIN belongs here, unlike COS and TAN.
TEST_F(OneNumber, FailedEnterStepBeforeTheTrapShowsOverflow)
{
    for (const char *key : {"1/X", "sqrtX", "eX", "10X", "SIN"}) {
        SCOPED_TRACE(key);
        messages.shown.clear();
        SetStack({1, 2, 3, 4});
        calc.W = 9;
        calc.ResultShown = 0;
        // Set so that a tail that ran would show: all of these keys but 1/X would clear it.
        calc.F = 1;
        display.text = "1e400";
        Press(key);
        EXPECT_EQ(messages.shown, std::vector<std::string>{"Overflow"});
        ExpectStack({1, 2, 3, 4});
        EXPECT_EQ(calc.W, 9);
        EXPECT_EQ(calc.ResultShown, 0);
        EXPECT_EQ(calc.F, 1); // no tail runs
    }
}

} // namespace
} // namespace ostra::testing
