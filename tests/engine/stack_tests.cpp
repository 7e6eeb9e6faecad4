/*
 * Checks the moves that only rearrange X, Y, Z and T: push, drop, rotation and exchange. They
 * leave W, the display and the flags alone, so after an exchange the display may show a number
 * that is no longer in X. What the next key does then hangs on ResultShown: at 0 it pushes the
 * number in the box, at 1 a copy of X.
 */
#include "calculator_fixture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostra::testing {
namespace {

using StackMoves = Calculator;

TEST_F(StackMoves, EachMoveFromOneTwoThreeFour)
{
    struct Case {
        const char *name;
        void (*move)(CalculatorState &);
        Registers after;
    };
    // Push loses the old T, while Drop moves Y and Z down, puts its argument in Z and clears T. R!
    // brings T round to X, so no value is lost.
    const Case cases[] = {
        {"Push(9)", [](CalculatorState &c) { c.Push(9); }, {9, 1, 2, 3}},
        {"Drop(9)", [](CalculatorState &c) { c.Drop(9); }, {2, 3, 9, 0}},
        {"R!", [](CalculatorState &c) { c.Command1_Click(); }, {4, 1, 2, 3}},
        {"X<>Y", [](CalculatorState &c) { c.Commandbxy_Click(); }, {2, 1, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetStack({1, 2, 3, 4});
        calc.W = 7;
        calc.DisplayText = "x";
        calc.F = 1;
        calc.ResultShown = 1;
        c.move(calc);
        ExpectStack(c.after);
        // No move touches W, the display or the flags.
        EXPECT_EQ(calc.W, 7);
        EXPECT_EQ(calc.DisplayText, "x");
        // The box still holds its starting text, as neither SetStack nor a move writes to it.
        EXPECT_EQ(display.text, "Tobal's Ostra Calculator\n");
        EXPECT_EQ(calc.F, 1);
        EXPECT_EQ(calc.ResultShown, 1);
    }
}

TEST_F(StackMoves, FreshStateHoldsZerosAndMovesChangeNothing)
{
    EXPECT_EQ(calc.DisplayText, "");
    EXPECT_EQ(calc.W, 0);
    EXPECT_EQ(calc.F, 0);
    EXPECT_EQ(calc.ResultShown, 0);
    Press("R! X<>Y");
    ExpectStack({0, 0, 0, 0});
}

TEST_F(StackMoves, FourRotationsAndTwoExchangesGiveTheStackBack)
{
    SetStack({1, 2, 3, 4});
    Press("R! R! R! R!");
    ExpectStack({1, 2, 3, 4});
    Press("X<>Y X<>Y");
    ExpectStack({1, 2, 3, 4});
}

TEST_F(StackMoves, ValuesMoveBitForBit)
{
    const double denormal = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    SetStack({-0.0, denormal, largest, -largest});
    Press("R!");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.X), std::bit_cast<std::uint64_t>(-largest));
    // Compared as bits because -0.0 == 0 holds, and a lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.Y), std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.Z), std::bit_cast<std::uint64_t>(denormal));
    EXPECT_EQ(calc.T, largest);
    calc.Drop(-0.0);
    EXPECT_TRUE(std::signbit(calc.Z));
    EXPECT_EQ(calc.T, 0);
}

TEST_F(StackMoves, ExchangeWhileKeyingLeavesTheEntryInTheDisplay)
{
    Press("3 Enter 4 X<>Y");
    ExpectStack({0, 3, 0, 0});
    EXPECT_EQ(Shown(), "␣4");
    EXPECT_EQ(calc.ResultShown, 0);
    // The pending 4 is pushed onto 0, 3, 0, 0, giving 4, 0, 3, 0, so the sum is 4 + 0 and the 3
    // moves into Y.
    Press("+");
    ExpectStack({4, 3, 4, 4});
}

TEST_F(StackMoves, ExchangeAfterEnterKeepsTheShownValue)
{
    Press("3 Enter X<>Y");
    ExpectStack({0, 3, 0, 0});
    EXPECT_EQ(Shown(), "␣3");
    // Enter duplicates the new X and shows it.
    Press("Enter");
    ExpectStack({0, 0, 3, 0});
    EXPECT_EQ(Shown(), "␣0");
}

} // namespace
} // namespace ostra::testing
