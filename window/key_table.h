#pragma once

#include <QRgb>

#include <array>
#include <string_view>

class Form1;

constexpr QRgb kDarkFace = 0x404040;
constexpr QRgb kOrangeFace = 0xff8000;

// One key of the calculator's face. Rows and columns count from 1; a key
// spans one row but for "Enter". A key runs the handler for its caption, the
// engine's (engine/key_handlers.h) or the window's own (kWindowKeys); the
// eight blank keys run none.
struct KeySpec {
    const char *caption;
    const char *spokenName; // what a screen reader says for the key
    const char *control;
    int row;
    int column;
    int tabIndex;
    const char *tooltip = nullptr; // nullptr: none
    QRgb face = kDarkFace;
    int rows = 1;
    bool largeCaption = false; // "." has a caption font of its own
};

// A key whose Click the window handles itself: its caption and its handler.
struct WindowKey {
    std::string_view caption;
    void (Form1::*handler)();
};

// Defined constexpr in key_table.cpp, where they are checked against the
// engine's table as they build.
extern const std::array<KeySpec, 39> kKeys;
extern const std::array<WindowKey, 1> kWindowKeys;

constexpr int kKeyWidth = 735;
constexpr int kKeyHeight = 615;
constexpr int kRowPitch = 960;
constexpr std::array<int, 4> kRowTops = {2400, 3360, 4320, 5280};
constexpr std::array<int, 10> kColumnLefts
    = {840, 1680, 2520, 3480, 4320, 5160, 6120, 6960, 7800, 8760};
