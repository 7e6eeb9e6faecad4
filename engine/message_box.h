#pragma once

#include <string>

namespace ostra {

// A modal message box: shows the text and returns once the user has dismissed it.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void Show(const std::string &text) = 0;
};

} // namespace ostra
