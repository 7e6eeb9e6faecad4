#include "key_table.h"

#include "key_handlers.h"
#include "main_window.h"

#include <string_view>

// The 39 keys, row by row as they stand on the face. The engine's keys find
// their handlers by caption in the engine's own table.
constexpr std::array<KeySpec, 39> kKeys = {{
    {"sqrtX", "Square root", "Commandbsqrtx", 1, 1, 23},
    {"eX", "e to the power of X", "Commandbex", 1, 2, 22},
    {"10X", "10 to the power of X", "Commandb10x", 1, 3, 21},
    {"yX", "Y to the power of X", "Commandbyx", 1, 4, 20},
    {"1/X", "Reciprocal", "Commandbinv", 1, 5, 19},
    {"CHS", "Change sign", "CommandbChs", 1, 6, 18},
    {"7", "7", "Commandb7", 1, 7, 6},
    {"8", "8", "Commandb8", 1, 8, 7},
    {"9", "9", "Commandb9", 1, 9, 8},
    {"/", "Divide", "Commandbdiv", 1, 10, 9},

    {" ", "blank", "Command2", 2, 1, 32},
    {" ", "blank", "Command3", 2, 2, 33},
    {"SIN", "Sine", "Commandbsin", 2, 3, 24},
    {"COS", "Cosine", "Commandbcos", 2, 4, 25},
    {"TAN", "Tangent", "Commandbtan", 2, 5, 26},
    {" ", "blank", "Command5", 2, 6, 35},
    {"4", "4", "Commandb4", 2, 7, 3},
    {"5", "5", "Commandb5", 2, 8, 4},
    {"6", "6", "Commandb6", 2, 9, 5},
    {"X", "Multiply", "Commandbmult", 2, 10, 10},

    {" ", "blank", "Command4", 3, 1, 34},
    {"SST", "Show stack", "Commandbsst", 3, 2, 29, "Show Stack"},
    {"R!", "Roll up", "Command1", 3, 3, 31, "Rotate Stack"},
    {"X<>Y", "Swap X and Y", "Commandbxy", 3, 4, 30},
    {"CLX", "Clear X", "Commandbclx", 3, 5, 27},
    {"Enter", "Enter", "Commandbenter", 3, 6, 15, nullptr, kDarkFace, 2},
    {"1", "1", "CommandB1", 3, 7, 0},
    {"2", "2", "Commandb2", 3, 8, 1},
    {"3", "3", "Commandb3", 3, 9, 2},
    {"-", "Minus", "Commandbminus", 3, 10, 11},

    {"OFF", "Off", "CommandbOn", 4, 1, 16, "To Switch off Calculator (Quit Program)", kDarkFace, 1,
        false, &Form1::CommandbOn_Click},
    {"F", "Shift", "Commandbf", 4, 2, 28, nullptr, kOrangeFace},
    {" ", "blank", "Command9", 4, 3, 39},
    {" ", "blank", "Command8", 4, 4, 38},
    {" ", "blank", "Command7", 4, 5, 37},
    {"0", "0", "Commandb0", 4, 7, 13},
    {".", "Decimal point", "Commandbdec", 4, 8, 14, nullptr, kDarkFace, 1, true},
    {" ", "blank", "Command6", 4, 9, 36},
    {"+", "Plus", "Commandbplus", 4, 10, 12},
}};

namespace {

constexpr bool IsBlank(const KeySpec &key)
{
    return std::string_view(key.caption) == " ";
}

// Whether the engine's table has this caption.
constexpr bool IsEngineKey(std::string_view caption)
{
    for (const ostra::EngineKey &engineKey : ostra::kEngineKeys)
        if (engineKey.caption == caption)
            return true;
    return false;
}

// Each key with a caption runs exactly one handler, the engine's for its
// caption or the window's own, and a blank key runs none.
constexpr bool EveryKeyHasItsHandler()
{
    for (const KeySpec &key : kKeys) {
        const bool engine = IsEngineKey(key.caption);
        const bool window = key.windowHandler != nullptr;
        if (IsBlank(key) ? engine || window : engine == window)
            return false;
    }
    return true;
}

// Each key of the engine's table stands on the face.
constexpr bool EveryEngineKeyIsOnTheFace()
{
    for (const ostra::EngineKey &engineKey : ostra::kEngineKeys) {
        bool found = false;
        for (const KeySpec &key : kKeys)
            found = found || engineKey.caption == key.caption;
        if (!found)
            return false;
    }
    return true;
}

} // namespace

// A caption mistyped here or in engine/key_handlers.h does not build. Under its
// sanitizers GCC takes no handler's address for a constant, so the sanitizer
// build leaves the check to the others, which all make it.
#ifndef OSTRA_SANITIZED
static_assert(EveryKeyHasItsHandler(), "a key's caption finds no handler, or two");
#endif
static_assert(EveryEngineKeyIsOnTheFace(), "a key of the engine's table is not on the face");
