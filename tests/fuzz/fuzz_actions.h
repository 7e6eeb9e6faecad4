#pragma once

#include "calculator_state.h"
#include "key_handlers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The calculator fuzzer's byte codes. Each byte, taken modulo kActionCount,
// picks an action: a key of the engine's table, in its order; one of the Help
// menu's two entries; "type" (the next byte is a length, and that many bytes
// replace the box's text); or "end" (File, Exit or OFF: the sequence stops).
namespace ostra::fuzz {

struct MenuEntry {
    std::string_view caption;
    void (*run)(CalculatorState &);
};

inline constexpr std::array<MenuEntry, 2> kMenuEntries = {{
    {"Help", [](CalculatorState &c) { c.mnuHelpHelptext_Click(3); }},
    {"About", [](CalculatorState &c) { c.mnuHelpAbout_Click(4); }},
}};

inline constexpr std::size_t kFirstMenuEntry = kEngineKeys.size();
inline constexpr std::size_t kType = kFirstMenuEntry + kMenuEntries.size();
inline constexpr std::size_t kEnd = kType + 1;
inline constexpr std::size_t kActionCount = kEnd + 1;

constexpr std::string_view ActionName(std::size_t action)
{
    if (action < kFirstMenuEntry)
        return kEngineKeys[action].caption;
    if (action < kType)
        return kMenuEntries[action - kFirstMenuEntry].caption;
    return action == kType ? "type" : "end";
}

// The byte code of a named action, for writing seeds.
constexpr std::optional<std::uint8_t> CodeOf(std::string_view name)
{
    for (std::size_t action = 0; action < kActionCount; ++action)
        if (ActionName(action) == name)
            return static_cast<std::uint8_t>(action);
    return std::nullopt;
}

} // namespace ostra::fuzz
