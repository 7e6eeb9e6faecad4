#include "key_table.h"

#include "key_handlers.h"
#include "main_window.h"

#include <cstddef>
#include <string_view>
#include <utility>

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

    {"OFF", "Off", "CommandbOn", 4, 1, 16, "To Switch off Calculator (Quit Program)"},
    {"F", "Shift", "Commandbf", 4, 2, 28, nullptr, kOrangeFace},
    {" ", "blank", "Command9", 4, 3, 39},
    {" ", "blank", "Command8", 4, 4, 38},
    {" ", "blank", "Command7", 4, 5, 37},
    {"0", "0", "Commandb0", 4, 7, 13},
    {".", "Decimal point", "Commandbdec", 4, 8, 14, nullptr, kDarkFace, 1, true},
    {" ", "blank", "Command6", 4, 9, 36},
    {"+", "Plus", "Commandbplus", 4, 10, 12},
}};

constexpr std::array<WindowKey, 1> kWindowKeys = {{
    {"OFF", &Form1::CommandbOn_Click},
}};

// The checks compare captions alone: under its sanitizers GCC takes no
// handler's address for a constant, and a caption is all a mistake changes.
namespace {

// How many handlers the key with this caption runs, of the engine's and the
// window's own.
constexpr int HandlersOf(std::string_view caption)
{
    int handlers = 0;
    for (const ostra::EngineKey &key : ostra::kEngineKeys)
        handlers += key.caption == caption ? 1 : 0;
    for (const WindowKey &key : kWindowKeys)
        handlers += key.caption == caption ? 1 : 0;
    return handlers;
}

constexpr bool IsOnTheFace(std::string_view caption)
{
    for (const KeySpec &key : kKeys)
        if (key.caption == caption)
            return true;
    return false;
}

// A caption as a template argument, so that the compiler's message for a
// failed check names the key: "caption = Caption<5>{"X<>Y"}".
template <std::size_t N> struct Caption {
    char text[N]{};
    constexpr explicit Caption(std::string_view caption) { caption.copy(text, N - 1); }
};

template <Caption caption, bool runsOne> constexpr bool KeyRunsItsHandler()
{
    static_assert(runsOne, "the key with this caption runs no handler, or two");
    return true;
}

template <Caption caption, bool onTheFace> constexpr bool HandlerHasItsKey()
{
    static_assert(onTheFace, "the handler for this caption has no key on the face");
    return true;
}

// A key with a caption runs exactly one handler, and a blank key none.
template <std::size_t I> constexpr bool KeyChecked()
{
    constexpr std::string_view caption = kKeys[I].caption;
    constexpr bool runsOne = HandlersOf(caption) == (caption == " " ? 0 : 1);
    return KeyRunsItsHandler<Caption<caption.size() + 1>(caption), runsOne>();
}

template <const auto &table, std::size_t I> constexpr bool HandlerChecked()
{
    constexpr std::string_view caption = table[I].caption;
    return HandlerHasItsKey<Caption<caption.size() + 1>(caption), IsOnTheFace(caption)>();
}

template <std::size_t... I> constexpr bool EveryKeyRunsItsHandler(std::index_sequence<I...>)
{
    return (KeyChecked<I>() && ...);
}

// Each handler of the table has its key on the face.
template <const auto &table, std::size_t... I>
constexpr bool EveryHandlerHasItsKey(std::index_sequence<I...>)
{
    return (HandlerChecked<table, I>() && ...);
}

} // namespace

// A caption mistyped here or in engine/key_handlers.h does not build, and the
// compiler names it.
static_assert(EveryKeyRunsItsHandler(std::make_index_sequence<kKeys.size()>()));
using ostra::kEngineKeys;
static_assert(EveryHandlerHasItsKey<kEngineKeys>(std::make_index_sequence<kEngineKeys.size()>()));
static_assert(EveryHandlerHasItsKey<kWindowKeys>(std::make_index_sequence<kWindowKeys.size()>()));
