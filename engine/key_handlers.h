#pragma once

#include "calculator_state.h"

#include <array>
#include <string_view>

namespace ostra {

using KeyHandler = void (CalculatorState::*)();

// A key whose Click the engine handles: its caption on the face and its handler.
struct EngineKey {
    std::string_view caption;
    KeyHandler handler;
};

// Every key the engine handles, written once: the window wires its keys from
// it, and the engine tests and the fuzzer press keys through it. "OFF" belongs
// to the window, and the eight blank keys have no handler.
inline constexpr std::array<EngineKey, 30> kEngineKeys = {{
    {"0", &CalculatorState::Commandb0_Click},
    {"1", &CalculatorState::CommandB1_Click},
    {"2", &CalculatorState::Commandb2_Click},
    {"3", &CalculatorState::Commandb3_Click},
    {"4", &CalculatorState::Commandb4_Click},
    {"5", &CalculatorState::Commandb5_Click},
    {"6", &CalculatorState::Commandb6_Click},
    {"7", &CalculatorState::Commandb7_Click},
    {"8", &CalculatorState::Commandb8_Click},
    {"9", &CalculatorState::Commandb9_Click},
    {".", &CalculatorState::Commandbdec_Click},
    {"CLX", &CalculatorState::Commandbclx_Click},
    {"Enter", &CalculatorState::Commandbenter_Click},
    {"R!", &CalculatorState::Command1_Click},
    {"X<>Y", &CalculatorState::Commandbxy_Click},
    {"+", &CalculatorState::Commandbplus_Click},
    {"-", &CalculatorState::Commandbminus_Click},
    {"X", &CalculatorState::Commandbmult_Click},
    {"/", &CalculatorState::Commandbdiv_Click},
    {"yX", &CalculatorState::Commandbyx_Click},
    {"F", &CalculatorState::Commandbf_Click},
    {"CHS", &CalculatorState::CommandbChs_Click},
    {"1/X", &CalculatorState::Commandbinv_Click},
    {"sqrtX", &CalculatorState::Commandbsqrtx_Click},
    {"eX", &CalculatorState::Commandbex_Click},
    {"10X", &CalculatorState::Commandb10x_Click},
    {"SIN", &CalculatorState::Commandbsin_Click},
    {"COS", &CalculatorState::Commandbcos_Click},
    {"TAN", &CalculatorState::Commandbtan_Click},
    {"SST", &CalculatorState::Commandbsst_Click},
}};

// The handler of the key with this caption, or nullptr if the engine has none.
constexpr KeyHandler HandlerOf(std::string_view caption)
{
    for (const EngineKey &key : kEngineKeys)
        if (key.caption == caption)
            return key.handler;
    return nullptr;
}

} // namespace ostra
