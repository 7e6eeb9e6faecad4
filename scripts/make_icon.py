#!/usr/bin/python3
"""Draws the application icon, app/icons/<size>/ostra-calculator.png.

The icon is the calculator in miniature, cut from its own face picture: the
brushed body of window/resources/calculator_face.jpg, its dark display bezel
with the grey display, and a grid of dark keys with the orange shift key. It
is drawn once large and scaled down to each size a desktop asks for.
"""

from pathlib import Path

from PIL import Image, ImageDraw

ROOT = Path(__file__).resolve().parent.parent
FACE = ROOT / "window" / "resources" / "calculator_face.jpg"
OUTPUT = ROOT / "app" / "icons"
SIZES = (16, 32, 48, 64, 128, 256)
CANVAS = 1024

BEZEL = (40, 43, 49)
DISPLAY = (192, 192, 192)
KEY = (64, 64, 64)
KEY_LIGHT = (110, 110, 110)
SHIFT = (255, 128, 0)
OUTLINE = (92, 95, 102)


def icon():
    # The body: the bare strip of the face left of the keys, stretched along
    # its brush streaks.
    body = Image.open(FACE).convert("RGB").crop((14, 130, 44, 430))
    body = body.resize((CANVAS, CANVAS), Image.Resampling.BICUBIC)

    mask = Image.new("L", (CANVAS, CANVAS), 0)
    ImageDraw.Draw(mask).rounded_rectangle(
        (96, 40, CANVAS - 97, CANVAS - 41), radius=96, fill=255)
    picture = Image.new("RGBA", (CANVAS, CANVAS), (0, 0, 0, 0))
    picture.paste(body, (0, 0), mask)

    draw = ImageDraw.Draw(picture)
    draw.rounded_rectangle((96, 40, CANVAS - 97, CANVAS - 41), radius=96,
                           outline=OUTLINE, width=12)
    draw.rounded_rectangle((176, 120, CANVAS - 177, 360), radius=28, fill=BEZEL)
    draw.rectangle((208, 152, CANVAS - 209, 328), fill=DISPLAY)

    # Four columns, three rows of keys; the shift key in the bottom row.
    left, top, pitch, size = 184, 420, 172, 136
    for row in range(3):
        for column in range(4):
            x, y = left + column * pitch, top + row * pitch
            face = SHIFT if (row, column) == (2, 0) else KEY
            draw.rectangle((x, y, x + size, y + size), fill=face)
            draw.line((x, y, x + size, y), fill=KEY_LIGHT, width=8)
            draw.line((x, y, x, y + size), fill=KEY_LIGHT, width=8)
    return picture


def main():
    picture = icon()
    for size in SIZES:
        folder = OUTPUT / str(size)
        folder.mkdir(parents=True, exist_ok=True)
        picture.resize((size, size), Image.Resampling.LANCZOS).save(
            folder / "ostra-calculator.png", optimize=True)


if __name__ == "__main__":
    main()
