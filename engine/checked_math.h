#pragma once

// The arithmetic and numeric routines of the keys, failing with RuntimeError
// where the result is no finite double. Every register holds a finite value, so
// a NaN result means an invalid operation and an infinite one an overflow or a
// division by zero. Classifying the result itself, instead of reading the
// floating-point status flags, keeps the checks exact in optimised builds.

namespace ostra {

double Add(double a, double b);
double Subtract(double a, double b);
double Multiply(double a, double b);
double Divide(double a, double b);
double Power(double base, double exponent); // also fails for a zero base and negative exponent
double NaturalLog(double x);                // fails for x of 0 or below
double SquareRoot(double x);                // fails for x below 0
double Sine(double radians);
double Cosine(double radians);
double Tangent(double radians);

} // namespace ostra
