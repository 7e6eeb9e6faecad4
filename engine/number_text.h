#pragma once

#include <string>
#include <string_view>

namespace ostra {

// The display text of a number: a blank (0 or more, negative zero included) or
// "-", then 15 significant digits as C's %.15G writes them in the "C" locale.
// Independent of the process locale. The value must be finite, as every
// register is.
std::string NumberToText(double value);

// The number at the start of a text: leading white space skipped, then an
// optional "-", digits with at most one ".", and an optional exponent. No digit
// gives 0. Independent of the process locale. Throws RuntimeError for a
// magnitude beyond the largest double; never returns an infinity or a NaN.
double TextToNumber(std::string_view text);

} // namespace ostra
