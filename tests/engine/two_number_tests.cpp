/*
 * Checks the keys that combine two numbers, Y being the left operand and X the right. The Enter
 * step runs first and pushes the keyed number or a copy of a shown X, so the operands are settled
 * only after it. A sum, difference, product or quotient ends up in X, Z and T with the former Z in
 * Y, while yX replaces X only. Failures of "/" and "yX" are caught by a trap and shown as "Divide
 * overflow"; the other three keys have no trap and show "Overflow".
 */
#include "calculator_fixture.h"
#include "number_text.h"

#include <cmath>

namespace ostra::testing {
namespace {

using TwoNumber = Calculator;

TEST_F(TwoNumber, WorkedExample)
{
    struct Case {
        const char *key;
        double w;
        Registers stack;
        const char *shown;
    };
    // The key pushes the waiting 4 to make 4, 3, 10, 20, so the operands are 3 and 4: 3 - 4 = -1,
    // 3 / 4 = 0.75 and 3 to the power 4 is 81.
    const Case cases[] = {
        {"+", 7, {7, 10, 7, 7}, "␣7"},
        {"-", -1, {-1, 10, -1, -1}, "-1"},
        {"X", 12, {12, 10, 12, 12}, "␣12"},
        {"/", 0.75, {0.75, 10, 0.75, 0.75}, "␣0.75"},
        {"yX", 81, {81, 3, 10, 20}, "␣81"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Later passes begin with a result on show, so the first is given the same start.
        calc.ResultShown = 1;
        Press("CLX 30 Enter 20 Enter 10 Enter 3 Enter 4");
        ExpectStack({3, 10, 20, 30});
        Press(c.key);
        EXPECT_EQ(calc.W, c.w);
        ExpectStack(c.stack);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(display.text, calc.DisplayText);
        EXPECT_EQ(calc.ResultShown, 1);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TwoNumber, FromAFreshState)
{
    Press("3 Enter 4 +");
    ExpectStack({7, 0, 7, 7});
    EXPECT_EQ(Shown(), "␣7");
    Press("X"); // works on X and a copy of it
    ExpectStack({49, 0, 49, 49});
}

TEST_F(TwoNumber, OperationOnAShownValueUsesXTwice)
{
    struct Case {
        const char *key;
        double x;
    };
    const Case cases[] = {{"+", 10}, {"-", 0}, {"X", 25}, {"/", 1}, {"yX", 3125}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        SetStack({5, 1, 2, 3});
        calc.ResultShown = 1;
        Press(c.key);
        EXPECT_EQ(calc.X, c.x);
    }
}

TEST_F(TwoNumber, FailuresInTheTrapShowDivideOverflowAndKeepTheEnterStep)
{
    struct Case {
        const char *keyed;
        const char *key;
        Registers stack;
    };
    // The failures are a zero divisor, a quotient of 1e600, the square root of -8, zero to a
    // negative power and 10 to the power 400. The push is done before the calculation fails, so
    // the stack keeps both operands.
    const Case cases[] = {
        {"5 Enter 0", "/", {0, 5, 0, 0}},
        {"CLX Enter", "/", {0, 0, 0, 0}}, // 0 / 0 with 0 on show
        {"'1e300 Enter CLX '1e-300", "/", {1e-300, 1e300, 0, 0}},
        {"8 Enter CHS .5", "yX", {0.5, -8, 0, 0}},
        {"0 Enter CLX '-1", "yX", {-1, 0, 0, 0}}, // zero base, negative exponent
        {"10 Enter 400", "yX", {400, 10, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.keyed) + " " + c.key);
        display = FakeDisplay{};
        calc.DisplayText.clear();
        messages.shown.clear();
        SetStack({0, 0, 0, 0});
        calc.ResultShown = 0;
        calc.F = 0;
        Press(c.keyed);
        // Set only after the keying, because CHS with the shift on would load 6.28318530718
        // instead of negating the 8.
        calc.F = 1;
        Press(c.key);
        EXPECT_EQ(messages.shown, std::vector<std::string>{"Divide overflow"});
        ExpectStack(c.stack);
        EXPECT_EQ(calc.W, c.stack.X);
        EXPECT_EQ(calc.DisplayText, NumberToText(c.stack.X));
        EXPECT_EQ(calc.ResultShown, 1);
        EXPECT_EQ(calc.F, 1); // "/" and "yX" leave the shift alone
    }
}

TEST_F(TwoNumber, DivideByZeroThenNextDigitStartsANewEntry)
{
    Press("5 Enter 0 /");
    EXPECT_EQ(Shown(), "␣0");
    Press("7");
    EXPECT_EQ(Shown(), "␣7");
}

TEST_F(TwoNumber, QuotientBelowTheSmallestDoubleIsZero)
{
    // The quotient 1e-600 rounds to 0, which counts as a result and not as a failure.
    Press("'1e-300 Enter CLX '1e300 /");
    EXPECT_EQ(calc.X, 0);
    EXPECT_EQ(Shown(), "␣0");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TwoNumber, PowerResults)
{
    Press("2 Enter CHS 3 yX");
    ExpectStack({-8, -2, 0, 0});
    Press("CLX 2 Enter 10 yX");
    EXPECT_EQ(calc.X, 1024);
    EXPECT_EQ(calc.Y, 2);
}

TEST_F(TwoNumber, NoneChangesTheShift)
{
    for (const char *key : {"+", "-", "X", "/", "yX"}) {
        SCOPED_TRACE(key);
        calc.F = 1;
        Press(std::string("2 Enter 3 ") + key);
        EXPECT_EQ(calc.F, 1);
    }
}

TEST_F(TwoNumber, OverflowWithoutATrapAbandonsTheKey)
{
    struct Case {
        const char *key;
        double x;
        const char *typed;
    };
    const Case cases[] = {
        {"+", 1.5e308, "1.5e308"},
        {"-", -1.5e308, "1.5e308"},
        {"X", 1e200, "1e200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        messages.shown.clear();
        SetStack({c.x, 1, 2, 3});
        // At 0 the Enter step reads the typed text, and that push succeeds. The arithmetic after
        // it fails, as 3e308 and 1e400 are beyond the largest double, about 1.8e308.
        calc.ResultShown = 0;
        calc.F = 1;
        display.text = c.typed;
        Press(c.key);
        EXPECT_EQ(messages.shown, std::vector<std::string>{"Overflow"});
        // What the Enter step left stays; no tail clears the shift.
        ExpectStack({TextToNumber(c.typed), c.x, 1, 2});
        EXPECT_EQ(calc.W, TextToNumber(c.typed));
        EXPECT_EQ(calc.DisplayText, NumberToText(calc.X));
        EXPECT_EQ(calc.ResultShown, 1);
        EXPECT_EQ(calc.F, 1);
    }
}

} // namespace
} // namespace ostra::testing
