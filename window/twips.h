#pragma once

// The window is laid out in twips, 1440 to the inch: 15 twips are one pixel at
// 96 dots per inch, the resolution of the window's picture.
constexpr int Pixels(int twips)
{
    return twips / 15;
}
