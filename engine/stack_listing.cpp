#include "calculator_state.h"
#include "number_text.h"

namespace ostra {

void CalculatorState::Commandbsst_Click()
{
    DisplayText = "X=" + NumberToText(X) + " Y=" + NumberToText(Y) + " Z=" + NumberToText(Z) + " ="
        + NumberToText(T) + " F=" + NumberToText(F);
    ShowDisplayText();
    ResultShown = 1;
}

} // namespace ostra
