#include "calculator_state.h"
#include "number_text.h"

namespace ostra {

// The listing names X, Y, Z and F; T is the fourth number, after a bare "="
// with no letter (X= 1 Y= 2 Z= 0 = 0 F= 0), as the listing has always read.
void CalculatorState::Commandbsst_Click()
{
    DisplayText = "X=" + NumberToText(X) + " Y=" + NumberToText(Y) + " Z=" + NumberToText(Z) + " ="
        + NumberToText(T) + " F=" + NumberToText(F);
    ShowDisplayText();
    ResultShown = 1;
}

} // namespace ostra
