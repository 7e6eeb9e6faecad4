#include "calculator_state.h"
#include "checked_math.h"

namespace ostra {

namespace {

// The keys' own constants, as their literals give them: none is the double
// nearest to the mathematical constant it stands for.
constexpr double kDegreeFactor = 0.0174532925199433;
constexpr double kPowerBase = 2.718281828459;
constexpr double kLoadedConstant = 6.28318530718;
constexpr double kTen = 10;
constexpr double kOne = 1;

} // namespace

void CalculatorState::Commandbf_Click()
{
    F = static_cast<std::int16_t>(1 - F);
}

void CalculatorState::CommandbChs_Click()
{
    if (F == 1)
        X = kLoadedConstant;
    else
        X = -X;
    W = X;
    ShowW();
    F = 0;
}

// "1/X" has no shifted meaning and leaves F as it is, set or not.
void CalculatorState::Commandbinv_Click()
{
    Handler([&] {
        Commandbenter_Click();
        ErrorTrap([&] {
            const double r = Divide(kOne, X);
            W = r;
            X = r;
            ShowW();
        });
    });
}

void CalculatorState::Commandbsqrtx_Click()
{
    Handler([&] {
        Commandbenter_Click();
        ErrorTrap([&] {
            const double r = F == 1 ? Multiply(X, X) : SquareRoot(X);
            W = r;
            X = r;
            ShowW();
        });
        F = 0;
    });
}

void CalculatorState::Commandbex_Click()
{
    Handler([&] {
        Commandbenter_Click();
        ErrorTrap([&] {
            const double r = F == 1 ? NaturalLog(X) : Power(kPowerBase, X);
            W = r;
            X = r;
            ShowW();
        });
        F = 0;
    });
}

void CalculatorState::Commandb10x_Click()
{
    Handler([&] {
        Commandbenter_Click();
        ErrorTrap([&] {
            const double r = F == 1 ? Divide(NaturalLog(X), NaturalLog(kTen)) : Power(kTen, X);
            W = r;
            X = r;
            ShowW();
        });
        F = 0;
    });
}

double CalculatorState::Degrees() const
{
    return Multiply(X, kDegreeFactor);
}

// "SIN" enters outside its trap, as "1/X" and the roots and powers do, while
// "COS" and "TAN" enter inside theirs: a number beyond the range under "SIN"
// shows "Overflow" and keeps F; under "COS" or "TAN" it shows "Divide
// overflow" and F is cleared.
void CalculatorState::Commandbsin_Click()
{
    Handler([&] {
        Commandbenter_Click();
        ErrorTrap([&] {
            if (F == 1)
                return;
            const double r = Sine(Degrees());
            W = r;
            X = r;
            ShowW();
        });
        F = 0;
    });
}

void CalculatorState::Commandbcos_Click()
{
    Handler([&] {
        ErrorTrap([&] {
            Commandbenter_Click();
            if (F == 1)
                return;
            const double r = Cosine(Degrees());
            W = r;
            X = r;
            ShowW();
        });
        F = 0;
    });
}

void CalculatorState::Commandbtan_Click()
{
    Handler([&] {
        ErrorTrap([&] {
            Commandbenter_Click();
            if (F == 1)
                return;
            const double r = Tangent(Degrees());
            W = r;
            X = r;
            ShowW();
        });
        F = 0;
    });
}

} // namespace ostra
