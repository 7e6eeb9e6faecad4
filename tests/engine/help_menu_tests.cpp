/*
 * Calls the menu handlers directly, as they take an argument and have no key caption.
 */
#include "calculator_fixture.h"

namespace ostra::testing {
namespace {

using HelpMenu = Calculator;

TEST_F(HelpMenu, ShowsItsTextsAndLeavesAnEntryInProgressAlone)
{
    Press("7 Enter 12");
    calc.mnuHelpHelptext_Click(3);
    calc.mnuHelpAbout_Click(4);
    EXPECT_EQ(messages.shown,
        (std::vector<std::string>{"Help Menu will be added here", "Program By Parlow"}));
    EXPECT_EQ(Shown(), "␣12");
    EXPECT_EQ(display.text, " 12");
    // The 12 is still being keyed, so "+" enters it and adds the 7.
    Press("+");
    EXPECT_EQ(calc.X, 19);
}

} // namespace
} // namespace ostra::testing
