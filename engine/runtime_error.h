#pragma once

#include <stdexcept>

namespace ostra {

// A failure of a key's arithmetic, a numeric routine or a conversion. An armed
// error trap turns it into the "Divide overflow" message; elsewhere the key's
// outermost handler meets it (see CalculatorState::Handler).
class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ostra
