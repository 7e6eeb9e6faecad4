#pragma once

class QWidget;

// Gives WINDOW the calculator's icon: the one installed in the desktop's
// icon theme (hicolor, in any of the desktop's data folders) where the
// calculator is installed, the built-in one otherwise. Its boxes take it from
// the window. The installed files are looked up by name: a full theme lookup
// parses the theme's whole index and would make the window show later.
void GiveCalculatorIcon(QWidget *window);
