#include "calculator_state.h"

#include "number_text.h"

namespace ostra {

CalculatorState::CalculatorState(DisplayBox &result, MessageBox &messages)
    : result_(result)
    , messages_(messages)
{ }

void CalculatorState::Push(double Fin)
{
    T = Z;
    Z = Y;
    Y = X;
    X = Fin;
}

// Drop puts its argument into Z and clears T, so that the two-number keys'
// Drop, Drop, Push leaves the result in X, Z and T and the old Z in Y:
// 3 Enter 4 + leaves 7, 0, 7, 7.
void CalculatorState::Drop(double Fdum)
{
    T = Fdum;
    X = Y;
    Y = Z;
    Z = T;
    T = 0;
}

void CalculatorState::Command1_Click()
{
    const double saved = T;
    T = Z;
    Z = Y;
    Y = X;
    X = saved;
}

void CalculatorState::Commandbxy_Click()
{
    const double saved = X;
    X = Y;
    Y = saved;
}

void CalculatorState::ShowDisplayText()
{
    result_.SetText(DisplayText);
}

void CalculatorState::ClearDisplay()
{
    DisplayText.assign(1, ' '); // one blank, in the sign place of a shown value
    ShowDisplayText();
}

void CalculatorState::ShowW()
{
    DisplayText = NumberToText(W);
    ShowDisplayText();
}

void CalculatorState::AppendEntry(char c)
{
    if (ResultShown == 1) {
        ClearDisplay();
        ResultShown = 0;
    }
    DisplayText += c;
    ShowDisplayText();
}

void CalculatorState::Commandb0_Click()
{
    AppendEntry('0');
}
void CalculatorState::CommandB1_Click()
{
    AppendEntry('1');
}
void CalculatorState::Commandb2_Click()
{
    AppendEntry('2');
}
void CalculatorState::Commandb3_Click()
{
    AppendEntry('3');
}
void CalculatorState::Commandb4_Click()
{
    AppendEntry('4');
}
void CalculatorState::Commandb5_Click()
{
    AppendEntry('5');
}
void CalculatorState::Commandb6_Click()
{
    AppendEntry('6');
}
void CalculatorState::Commandb7_Click()
{
    AppendEntry('7');
}
void CalculatorState::Commandb8_Click()
{
    AppendEntry('8');
}
void CalculatorState::Commandb9_Click()
{
    AppendEntry('9');
}
void CalculatorState::Commandbdec_Click()
{
    AppendEntry('.');
}

void CalculatorState::Commandbclx_Click()
{
    ClearDisplay();
    F = 0;
    ResultShown = 0;
}

void CalculatorState::Commandbenter_Click()
{
    Handler([&] {
        // The conversion comes first: if it fails, nothing has changed yet.
        W = ResultShown == 1 ? X : TextToNumber(result_.Text());
        T = Z;
        Z = Y;
        Y = X;
        X = W;
        ShowW();
        ResultShown = 1;
    });
}

} // namespace ostra
