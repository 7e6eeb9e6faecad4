/*
 * Each key first calls Commandbenter_Click to settle the number being keyed, then computes from Y
 * and X with Y on the left, so 7 Enter 2 - gives 5.
 */
#include "calculator_state.h"
#include "checked_math.h"

namespace ostra {

void CalculatorState::Commandbplus_Click()
{
    Handler([&] {
        Commandbenter_Click();
        // Add throws before W is assigned, so after an overflow the drops and the push do not run.
        W = Add(Y, X);
        Drop(W);
        Drop(W);
        Push(W);
        ShowW();
    });
}

void CalculatorState::Commandbminus_Click()
{
    Handler([&] {
        Commandbenter_Click();
        W = Subtract(Y, X);
        Drop(W);
        Drop(W);
        Push(W);
        ShowW();
    });
}

void CalculatorState::Commandbmult_Click()
{
    Handler([&] {
        Commandbenter_Click();
        W = Multiply(Y, X);
        Drop(W);
        Drop(W);
        Push(W);
        ShowW();
    });
}

void CalculatorState::Commandbdiv_Click()
{
    Handler([&] {
        Commandbenter_Click();
        // The enter stays outside the trap: an entry beyond the range shows "Overflow", a failed
        // division "Divide overflow".
        ErrorTrap([&] {
            W = Divide(Y, X);
            Drop(W);
            Drop(W);
            Push(W);
            ShowW();
        });
    });
}

// "yX" replaces X alone: Y keeps the base and the stack does not drop, unlike
// the four arithmetic keys.
void CalculatorState::Commandbyx_Click()
{
    Handler([&] {
        Commandbenter_Click();
        ErrorTrap([&] {
            const double r = Power(Y, X);
            W = r;
            X = r;
            ShowW();
        });
    });
}

} // namespace ostra
