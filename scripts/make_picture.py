#!/usr/bin/python3
"""Draws the calculator's face, window/resources/calculator_face.jpg.

The window lays its display box and keys on top of this picture, so the picture
only frames them: a recessed bezel around the display, a dark well under each
key, the body and the lettering. Run it again after changing the layout below;
with the same PIL and font the output is the same bytes every run.
"""

import random
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFont

WIDTH, HEIGHT = 685, 440
# The window cuts off the picture's rightmost columns; nothing is drawn there
# but the body itself.
VISIBLE_WIDTH = 674

DISPLAY = (56, 40, 513, 81)  # x, y, width, height
KEY_WIDTH, KEY_HEIGHT = 49, 41
KEY_COLUMNS = (56, 112, 168, 232, 288, 344, 408, 464, 520, 584)
KEY_ROWS = (160, 224, 288, 352)
TALL_KEY_COLUMN = 344  # Enter spans the last two rows.
# The columns fall into clusters by their spacing.
KEY_GROUP = {56: 0, 112: 0, 168: 0, 232: 1, 288: 1, 344: 1, 408: 2, 464: 2, 520: 2, 584: 3}

# Only this font, so that a missing font fails instead of changing the bytes.
FONT = Path("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf")

OUTPUT = Path(__file__).resolve().parent.parent / "window" / "resources" / "calculator_face.jpg"

BODY_TOP = (178, 181, 186)
BODY_BOTTOM = (136, 139, 146)
RIM = (214, 217, 222)
RIM_SHADOW = (92, 95, 102)
BEZEL = (40, 43, 49)
BEZEL_SHADOW = (18, 19, 22)
BEZEL_LIGHT = (206, 209, 214)
WELL = (96, 99, 106)
WELL_LIGHT = (200, 203, 209)
PANEL = (0, 0, 0, 26)  # a faint darkening behind each group of keys
LETTERING = (40, 43, 49)
LETTERING_SMALL = (70, 74, 82)
STREAK_DEPTH = 5


def key_boxes():
    """Yields (left, top, right, bottom) of every key, inclusive."""
    for row_index, top in enumerate(KEY_ROWS):
        for left in KEY_COLUMNS:
            height = KEY_HEIGHT
            if left == TALL_KEY_COLUMN:
                if row_index == 3:
                    continue
                if row_index == 2:
                    height = KEY_ROWS[3] + KEY_HEIGHT - top
            yield left, top, left + KEY_WIDTH - 1, top + height - 1


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def brushed_body():
    """A vertical gradient with fine horizontal brush streaks."""
    body = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(body)
    for y in range(HEIGHT):
        draw.line([(0, y), (WIDTH - 1, y)], fill=mix(BODY_TOP, BODY_BOTTOM, y / (HEIGHT - 1)))

    # Streaks: seeded noise at a coarse horizontal scale, stretched across the width,
    # lightening or darkening each pixel by a few levels.
    rng = random.Random(1971)
    coarse_width = WIDTH // 24
    coarse = Image.frombytes("L", (coarse_width, HEIGHT), rng.randbytes(coarse_width * HEIGHT))
    streaks = coarse.resize((WIDTH, HEIGHT), Image.Resampling.BICUBIC)
    lighter = streaks.point(lambda v: max(v - 128, 0) * STREAK_DEPTH // 128)
    darker = streaks.point(lambda v: max(128 - v, 0) * STREAK_DEPTH // 128)
    body = ImageChops.add(body, Image.merge("RGB", (lighter,) * 3))
    return ImageChops.subtract(body, Image.merge("RGB", (darker,) * 3))


def main():
    if not FONT.is_file():
        sys.exit(f"{FONT} is missing; install fonts-liberation2")

    img = brushed_body()
    draw = ImageDraw.Draw(img)
    right_edge = VISIBLE_WIDTH - 1

    # A thin lit rim inside the visible edge, with a dark line outside it.
    draw.rounded_rectangle([2, 2, right_edge - 2, HEIGHT - 3], radius=14, outline=RIM_SHADOW)
    draw.rounded_rectangle([3, 3, right_edge - 3, HEIGHT - 4], radius=13, outline=RIM)

    # Display bezel: a recess in shadow along its top edge that catches light on its lower edge.
    x, y, w, h = DISPLAY
    outer = [x - 9, y - 9, x + w - 1 + 9, y + h - 1 + 9]
    draw.rounded_rectangle([outer[0], outer[1], outer[2], outer[3] + 1], radius=8, fill=BEZEL_LIGHT)
    draw.rounded_rectangle(outer, radius=8, fill=BEZEL_SHADOW)
    draw.rounded_rectangle([outer[0], outer[1] + 2, outer[2], outer[3]], radius=8, fill=BEZEL)
    draw.rectangle([x - 2, y - 2, x + w + 1, y + h + 1], fill=BEZEL_SHADOW)

    # Faint plates group the keys in the same clusters as their spacing.
    groups = {}
    for box in key_boxes():
        group = groups.setdefault(KEY_GROUP[box[0]], list(box))
        group[:] = [min(group[0], box[0]), min(group[1], box[1]),
                    max(group[2], box[2]), max(group[3], box[3])]
    plates = Image.new("RGBA", img.size)
    plate_draw = ImageDraw.Draw(plates)
    for left, top, right, bottom in groups.values():
        plate_draw.rounded_rectangle([left - 5, top - 5, right + 5, bottom + 5], radius=6,
                                     fill=PANEL)
    img.paste(plates, mask=plates)
    draw = ImageDraw.Draw(img)

    # Key wells: a recess just larger than each key, lit along its lower lip.
    for left, top, right, bottom in key_boxes():
        draw.rounded_rectangle([left - 2, top - 2, right + 2, bottom + 3], radius=4, fill=WELL_LIGHT)
        draw.rounded_rectangle([left - 2, top - 2, right + 2, bottom + 2], radius=4, fill=WELL)

    title = ImageFont.truetype(str(FONT), 17)
    small = ImageFont.truetype(str(FONT), 10)
    baseline = 148
    draw.text((x - 1, baseline), "OSTRA", font=title, fill=LETTERING, anchor="ls")
    draw.text((x + w, baseline), "RPN SCIENTIFIC", font=small, fill=LETTERING_SMALL, anchor="rs")

    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    img.save(OUTPUT, "JPEG", quality=90, subsampling=2, dpi=(96, 96), progressive=False,
             optimize=False)

    # The window and the header test rely on a JFIF 1.01 header at 96 dots per inch;
    # stop here if this PIL writes anything else.
    app0 = OUTPUT.read_bytes()[:20]
    expected = bytes.fromhex("ffd8 ffe0 0010") + b"JFIF\0" + bytes.fromhex("0101 01 0060 0060")
    if app0[: len(expected)] != expected:
        sys.exit(f"{OUTPUT} has an unexpected JFIF header: {app0.hex()}")


if __name__ == "__main__":
    main()
