/*
 * Both handlers show a fixed message, ignore their argument and touch no register.
 */
#include "calculator_state.h"

namespace ostra {

void CalculatorState::mnuHelpHelptext_Click(std::int16_t)
{
    messages_.Show("Help Menu will be added here");
}

void CalculatorState::mnuHelpAbout_Click(std::int16_t)
{
    messages_.Show("Program By Parlow");
}

} // namespace ostra
