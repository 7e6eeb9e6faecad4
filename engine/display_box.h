#pragma once

#include <string>

namespace ostra {

// The display box as the engine sees it: one text, read whole and replaced whole.
class DisplayBox {
public:
    virtual ~DisplayBox() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string &text) = 0;
};

} // namespace ostra
