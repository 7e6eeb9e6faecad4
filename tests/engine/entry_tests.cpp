/*
 * Drives the calculator by key captions, or by text placed straight in the display box, and checks
 * how entries reach the stack. ResultShown decides what Enter does: at 0 it reads the number in
 * the box, at 1 it duplicates X. The tests therefore compare that flag, the registers and the text
 * together, and some set the state directly instead of keying it.
 */
#include "calculator_fixture.h"

#include <cmath>

namespace ostra::testing {
namespace {

using Entry = Calculator;

TEST_F(Entry, WorkedExampleKeyByKey)
{
    struct Row {
        const char *key;
        const char *shown;
        Registers stack;
        std::int16_t resultShown;
    };
    // The rows form one session, each starting from the state the row above left, so they cannot
    // be reordered. The second Enter after 3 duplicates X because ResultShown is 1; the Enter
    // after the last CLX pushes a 0 because CLX has set it back to 0.
    const Row rows[] = {
        {"1", "1", {0, 0, 0, 0}, 0},
        {"2", "12", {0, 0, 0, 0}, 0},
        {".", "12.", {0, 0, 0, 0}, 0},
        {"5", "12.5", {0, 0, 0, 0}, 0},
        {"Enter", "␣12.5", {12.5, 0, 0, 0}, 1},
        {"3", "␣3", {12.5, 0, 0, 0}, 0},
        {"Enter", "␣3", {3, 12.5, 0, 0}, 1},
        {"Enter", "␣3", {3, 3, 12.5, 0}, 1},
        {"1", "␣1", {3, 3, 12.5, 0}, 0},
        {".", "␣1.", {3, 3, 12.5, 0}, 0},
        {"2", "␣1.2", {3, 3, 12.5, 0}, 0},
        {".", "␣1.2.", {3, 3, 12.5, 0}, 0},
        {"3", "␣1.2.3", {3, 3, 12.5, 0}, 0},
        {"Enter", "␣1.2", {1.2, 3, 3, 12.5}, 1},
        {"4", "␣4", {1.2, 3, 3, 12.5}, 0},
        {"5", "␣45", {1.2, 3, 3, 12.5}, 0},
        {"CLX", "␣", {1.2, 3, 3, 12.5}, 0},
        {"6", "␣6", {1.2, 3, 3, 12.5}, 0},
        {"Enter", "␣6", {6, 1.2, 3, 3}, 1},
        {"CLX", "␣", {6, 1.2, 3, 3}, 0},
        {"Enter", "␣0", {0, 6, 1.2, 3}, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("after ") + row.key + " showing " + row.shown);
        Press(row.key);
        EXPECT_EQ(Shown(), row.shown);
        // The engine keeps its own copy of the text, which must match the box after each key.
        EXPECT_EQ(display.text, calc.DisplayText);
        ExpectStack(row.stack);
        EXPECT_EQ(calc.ResultShown, row.resultShown);
        EXPECT_EQ(calc.F, 0);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Entry, EnterReadsTheNumberAtTheStartOfTheText)
{
    struct Case {
        const char *keys;
        double entered;
        const char *shown;
    };
    const Case cases[] = {
        {"007 Enter", 7, "␣7"},
        {". Enter", 0, "␣0"},
        {"CLX Enter", 0, "␣0"},
        {"Enter", 0, "␣0"}, // the start banner holds no number
        {"12345678901234567890 Enter", 12345678901234567890.0, "␣1.23456789012346E+19"},
        {".5 Enter", 0.5, "␣0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        // Display, text and flag are reset for each case but the stack is not, so only X and W are
        // compared below.
        display = FakeDisplay{};
        calc.DisplayText.clear();
        calc.ResultShown = 0;
        Press(c.keys);
        EXPECT_EQ(calc.X, c.entered);
        EXPECT_EQ(calc.W, c.entered);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Entry, FirstKeyReplacesTheBannerWithoutABlank)
{
    Press("4");
    EXPECT_EQ(display.text, "4");
}

TEST_F(Entry, SecondEnterDuplicatesXAndLosesT)
{
    SetStack({1, 2, 3, 4});
    // Without this flag Enter would read the banner, which holds no number, and push 0.
    calc.ResultShown = 1;
    Press("Enter");
    ExpectStack({1, 1, 2, 3});
    EXPECT_EQ(Shown(), "␣1");
}

TEST_F(Entry, ClearDiscardsTheEntryAndTheShift)
{
    Press("8 Enter 5 F CLX");
    // The 5 was never entered, so CLX drops it and the stack still holds just the 8.
    ExpectStack({8, 0, 0, 0});
    EXPECT_EQ(calc.F, 0);
    EXPECT_EQ(calc.ResultShown, 0);
    Press("Enter");
    ExpectStack({0, 8, 0, 0}); // a cleared display enters 0, not a copy of X
}

TEST_F(Entry, TypedTextIsEnteredOnlyWhileKeying)
{
    display.text = "  42.5abc";
    Press("Enter");
    EXPECT_EQ(calc.X, 42.5);

    display.text = "99";
    Press("Enter"); // a value is on show: X is duplicated, the typed text ignored
    ExpectStack({42.5, 42.5, 0, 0});

    display.text = "99";
    Press("7"); // the entry key replaces the typed text
    EXPECT_EQ(display.text, " 7");
}

TEST_F(Entry, EnterAfterExchangeDuplicatesTheNewX)
{
    Press("3 Enter 5 Enter X<>Y Enter");
    ExpectStack({3, 3, 5, 0});
    EXPECT_EQ(Shown(), "␣3");
}

TEST_F(Entry, DigitAppendsToAValueRenderedByChangeSign)
{
    // CHS negates X, the 3 already entered, and not the 5 being keyed. The display becomes "-3",
    // and the 1 extends it to "-31".
    Press("3 Enter 5 CHS 1");
    EXPECT_EQ(Shown(), "-31");
    Press("Enter");
    EXPECT_EQ(calc.X, -31);
}

TEST_F(Entry, NumberBeyondTheDoubleRangeAbandonsEnter)
{
    Press("7 Enter 2 Enter 1");
    // X is 2 and Y is 7 here; the 1 is still being keyed and is in no register.
    const Registers before = Stack();
    // The shift is set by hand to show that a failed Enter leaves it alone.
    calc.F = 1;
    display.text = "1e999";
    Press("Enter");
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Overflow"});
    ExpectStack(before);
    EXPECT_EQ(calc.W, 2);
    EXPECT_EQ(calc.DisplayText, " 1");
    EXPECT_EQ(display.text, "1e999");
    EXPECT_EQ(calc.ResultShown, 0);
    EXPECT_EQ(calc.F, 1);
}

TEST_F(Entry, NumberBelowTheSmallestDoubleEntersZero)
{
    display.text = "-1e-999";
    Press("Enter");
    EXPECT_EQ(calc.X, 0);
    // Negative zero compares equal to 0, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(calc.X));
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace ostra::testing
