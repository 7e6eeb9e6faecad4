#pragma once

#include <optional>

// Reads the command line before the application exists, so that --help,
// --version and a wrong argument are answered with no display. Qt's own
// options (-platform, -display, -style, -reverse, ...) are known here and left
// in argv for QApplication to take. Returns the exit status when the program
// is to end at once, and nothing when the window is to open.
std::optional<int> AnswerCommandLine(int &argc, char **argv);
