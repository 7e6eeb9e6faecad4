/*
 * Computes each result with the plain operator or library function and passes it through one
 * finiteness test, so operands are not examined beforehand and a failure shows up only in the
 * result.
 */
#include "checked_math.h"

#include "runtime_error.h"

#include <cmath>

namespace ostra {

namespace {

double Checked(double result)
{
    if (!std::isfinite(result))
        throw RuntimeError("result is not a finite double");
    return result;
}

} // namespace

double Add(double a, double b)
{
    return Checked(a + b);
}

double Subtract(double a, double b)
{
    return Checked(a - b);
}

double Multiply(double a, double b)
{
    return Checked(a * b);
}

double Divide(double a, double b)
{
    return Checked(a / b);
}

double Power(double base, double exponent)
{
    // A negative base with a fractional exponent gives a NaN and throws, while pow(0, 0) is 1 and
    // passes.
    return Checked(std::pow(base, exponent));
}

double NaturalLog(double x)
{
    return Checked(std::log(x)); // log(0) is -inf, log of a negative number NaN
}

double SquareRoot(double x)
{
    return Checked(std::sqrt(x)); // sqrt(-0) is -0, no error
}

double Sine(double radians)
{
    return Checked(std::sin(radians));
}

double Cosine(double radians)
{
    return Checked(std::cos(radians));
}

double Tangent(double radians)
{
    return Checked(std::tan(radians));
}

} // namespace ostra
