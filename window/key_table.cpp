#include "key_table.h"

#include "main_window.h"

// The 39 keys, row by row as they stand on the face.
const std::array<KeySpec, 39> kKeys = {{
    {"sqrtX", "Square root", "Commandbsqrtx", 1, 1, 23, nullptr, Run<&Form1::Commandbsqrtx_Click>},
    {"eX", "e to the power of X", "Commandbex", 1, 2, 22, nullptr, Run<&Form1::Commandbex_Click>},
    {"10X", "10 to the power of X", "Commandb10x", 1, 3, 21, nullptr,
        Run<&Form1::Commandb10x_Click>},
    {"yX", "Y to the power of X", "Commandbyx", 1, 4, 20, nullptr, Run<&Form1::Commandbyx_Click>},
    {"1/X", "Reciprocal", "Commandbinv", 1, 5, 19, nullptr, Run<&Form1::Commandbinv_Click>},
    {"CHS", "Change sign", "CommandbChs", 1, 6, 18, nullptr, Run<&Form1::CommandbChs_Click>},
    {"7", "7", "Commandb7", 1, 7, 6, nullptr, Run<&Form1::Commandb7_Click>},
    {"8", "8", "Commandb8", 1, 8, 7, nullptr, Run<&Form1::Commandb8_Click>},
    {"9", "9", "Commandb9", 1, 9, 8, nullptr, Run<&Form1::Commandb9_Click>},
    {"/", "Divide", "Commandbdiv", 1, 10, 9, nullptr, Run<&Form1::Commandbdiv_Click>},

    {" ", "blank", "Command2", 2, 1, 32, nullptr, nullptr},
    {" ", "blank", "Command3", 2, 2, 33, nullptr, nullptr},
    {"SIN", "Sine", "Commandbsin", 2, 3, 24, nullptr, Run<&Form1::Commandbsin_Click>},
    {"COS", "Cosine", "Commandbcos", 2, 4, 25, nullptr, Run<&Form1::Commandbcos_Click>},
    {"TAN", "Tangent", "Commandbtan", 2, 5, 26, nullptr, Run<&Form1::Commandbtan_Click>},
    {" ", "blank", "Command5", 2, 6, 35, nullptr, nullptr},
    {"4", "4", "Commandb4", 2, 7, 3, nullptr, Run<&Form1::Commandb4_Click>},
    {"5", "5", "Commandb5", 2, 8, 4, nullptr, Run<&Form1::Commandb5_Click>},
    {"6", "6", "Commandb6", 2, 9, 5, nullptr, Run<&Form1::Commandb6_Click>},
    {"X", "Multiply", "Commandbmult", 2, 10, 10, nullptr, Run<&Form1::Commandbmult_Click>},

    {" ", "blank", "Command4", 3, 1, 34, nullptr, nullptr},
    {"SST", "Show stack", "Commandbsst", 3, 2, 29, "Show Stack", Run<&Form1::Commandbsst_Click>},
    {"R!", "Roll up", "Command1", 3, 3, 31, "Rotate Stack", Run<&Form1::Command1_Click>},
    {"X<>Y", "Swap X and Y", "Commandbxy", 3, 4, 30, nullptr, Run<&Form1::Commandbxy_Click>},
    {"CLX", "Clear X", "Commandbclx", 3, 5, 27, nullptr, Run<&Form1::Commandbclx_Click>},
    {"Enter", "Enter", "Commandbenter", 3, 6, 15, nullptr, Run<&Form1::Commandbenter_Click>,
        kDarkFace, 2},
    {"1", "1", "CommandB1", 3, 7, 0, nullptr, Run<&Form1::CommandB1_Click>},
    {"2", "2", "Commandb2", 3, 8, 1, nullptr, Run<&Form1::Commandb2_Click>},
    {"3", "3", "Commandb3", 3, 9, 2, nullptr, Run<&Form1::Commandb3_Click>},
    {"-", "Minus", "Commandbminus", 3, 10, 11, nullptr, Run<&Form1::Commandbminus_Click>},

    {"OFF", "Off", "CommandbOn", 4, 1, 16, "To Switch off Calculator (Quit Program)",
        Run<&Form1::CommandbOn_Click>},
    {"F", "Shift", "Commandbf", 4, 2, 28, nullptr, Run<&Form1::Commandbf_Click>, kOrangeFace},
    {" ", "blank", "Command9", 4, 3, 39, nullptr, nullptr},
    {" ", "blank", "Command8", 4, 4, 38, nullptr, nullptr},
    {" ", "blank", "Command7", 4, 5, 37, nullptr, nullptr},
    {"0", "0", "Commandb0", 4, 7, 13, nullptr, Run<&Form1::Commandb0_Click>},
    {".", "Decimal point", "Commandbdec", 4, 8, 14, nullptr, Run<&Form1::Commandbdec_Click>,
        kDarkFace, 1, true},
    {" ", "blank", "Command6", 4, 9, 36, nullptr, nullptr},
    {"+", "Plus", "Commandbplus", 4, 10, 12, nullptr, Run<&Form1::Commandbplus_Click>},
}};
