/*
 * Checks the SST key, which writes the four registers and the shift into the display as one line
 * and changes none of them. The line counts as a shown result, so an unfinished entry is dropped,
 * the next digit starts afresh and the next operation uses X twice.
 */
#include "calculator_fixture.h"

namespace ostra::testing {
namespace {

using StackListing = Calculator;

TEST_F(StackListing, ListsTheFourRegistersAndTheShift)
{
    struct Case {
        Registers stack;
        std::int16_t f;
        const char *listing;
    };
    // The fourth register is listed after a bare "=", and a number that is not negative has a
    // blank in its sign place, -0.0 included.
    const Case cases[] = {
        {{12.5, 0, 0, 0}, 0, "X=␣12.5␣Y=␣0␣Z=␣0␣=␣0␣F=␣0"},
        {{0, 6, 1.2, 3}, 0, "X=␣0␣Y=␣6␣Z=␣1.2␣=␣3␣F=␣0"},
        {{-2.5, 4, 0, 0}, 1, "X=-2.5␣Y=␣4␣Z=␣0␣=␣0␣F=␣1"},
        {{-0.0, 1e300, -1.5e-7, 0.1}, 0, "X=␣0␣Y=␣1E+300␣Z=-1.5E-07␣=␣0.1␣F=␣0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listing);
        SetStack(c.stack);
        calc.F = c.f;
        calc.W = 42;
        Press("SST");
        EXPECT_EQ(Shown(), c.listing);
        EXPECT_EQ(display.text, calc.DisplayText);
        EXPECT_EQ(calc.ResultShown, 1);
        ExpectStack(c.stack);
        EXPECT_EQ(calc.W, 42);
        EXPECT_EQ(calc.F, c.f);
    }
}

TEST_F(StackListing, DiscardsAnEntryInProgress)
{
    Press("7 Enter 1 2 SST");
    ExpectStack({7, 0, 0, 0});
    Press("Enter");
    ExpectStack({7, 7, 0, 0});
}

TEST_F(StackListing, NextDigitStartsANewEntry)
{
    Press("SST 5");
    EXPECT_EQ(Shown(), "␣5");
}

TEST_F(StackListing, NextOperationDuplicatesX)
{
    // The Enter step makes the stack 4, 4, 3, 0, so the sum is 4 + 4 and the 3 ends in Y.
    Press("3 Enter 4 Enter SST +");
    ExpectStack({8, 3, 8, 8});
}

TEST_F(StackListing, PressedTwiceGivesTheSameLine)
{
    Press("F 2 SST");
    const std::string once = calc.DisplayText;
    Press("SST");
    EXPECT_EQ(calc.DisplayText, once);
    EXPECT_EQ(calc.F, 1);
}

} // namespace
} // namespace ostra::testing
