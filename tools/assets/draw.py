"""Drawing helpers shared by every picture of the demo pack: palette, font, shapes, captions.

Everything is drawn with Pillow from code, so the same inputs always give the same pixels.
"""

import math

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"

# The game's palette (shared constants header of the game).
TEXT = (80, 94, 102)
RED = (255, 115, 107)
BLUE = (115, 163, 255)
PINK = (255, 50, 120)
FRIENDLY = (255, 120, 135)
SING = (255, 160, 96)
DANCE = (0, 200, 140)
STADY = (33, 165, 255)
BOY_COLOURS = [(245, 130, 60), (60, 150, 205), (90, 200, 118)]
BOY_NAMES = ["优马", "广人", "翔太"]

WHITE = (255, 255, 255)
SKIN = (255, 224, 196)
SKIN_SHADE = (240, 196, 164)
GOLD = (250, 200, 60)
GREY = (170, 170, 170)
DARK = (60, 60, 70)

_fonts = {}


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT_FILE, size)
    return _fonts[size]


class Unit:
    """Coordinates counted in units of `s` from a centre: u(x0, y0, x1, y1, ...) gives pixels,
    as a flat tuple that boxes, polygons and lines all take."""

    def __init__(self, cx, cy, s):
        self.cx, self.cy, self.s = cx, cy, s

    def __call__(self, *v):
        return tuple((self.cx if i % 2 == 0 else self.cy) + x * self.s for i, x in enumerate(v))


def canvas(size, fill=(0, 0, 0, 0)):
    img = Image.new("RGBA", size, fill)
    return img, ImageDraw.Draw(img)


def mix(a, b, t):
    """Blend colour a toward b by t (0..1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t=0.45):
    return mix(c, WHITE, t)


def darker(c, t=0.35):
    return mix(c, (0, 0, 0), t)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def text_size(text, size):
    box = font(size).getbbox(text)
    return box[2] - box[0], box[3] - box[1]


def multiline_size(text, size, spacing=4):
    lines = text.split("\n")
    w = max(text_size(line, size)[0] for line in lines)
    h = len(lines) * (size + spacing) - spacing
    return w, h


def caption(d, centre, text, size, fill=WHITE, outline=None, stroke=0):
    """Text centred on a point; several lines stack around it."""
    x, y = centre
    lines = text.split("\n")
    line_h = size + 4
    top = y - line_h * len(lines) / 2
    for i, line in enumerate(lines):
        d.text((x, top + line_h * i + line_h / 2), line, font=font(size), fill=fill, anchor="mm",
               stroke_width=stroke, stroke_fill=outline)


def fit_size(text, size, max_w, max_h=None):
    """The largest font size up to `size` at which the text fits the box."""
    while size > 8:
        w, h = multiline_size(text, size)
        if w <= max_w and (max_h is None or h <= max_h):
            break
        size -= 1
    return size


def rounded(d, box, radius, fill, outline=None, width=0):
    d.rounded_rectangle(box, radius=radius, fill=fill, outline=outline, width=width)


def vertical_gradient(img, box, top, bottom, radius=0):
    """Fills a (rounded) box with a top-to-bottom gradient."""
    x0, y0, x1, y1 = [int(v) for v in box]
    h = max(1, y1 - y0)
    grad = Image.new("RGBA", (x1 - x0, h))
    gd = ImageDraw.Draw(grad)
    for y in range(h):
        gd.line([(0, y), (x1 - x0, y)], fill=rgba(mix(top, bottom, y / h)))
    mask = Image.new("L", (x1 - x0, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, x1 - x0 - 1, h - 1), radius=radius, fill=255)
    img.paste(grad, (x0, y0), mask)


def star_points(cx, cy, r_out, r_in, n=5, turn=0.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / n - math.pi / 2 + turn
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(d, centre, r, fill, outline=None, width=0):
    d.polygon(star_points(centre[0], centre[1], r, r * 0.45), fill=fill, outline=outline,
              width=width)


def heart_points(cx, cy, s, steps=48):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 17, cy - y * s / 17))
    return pts


def heart(d, centre, s, fill, outline=None, width=0):
    d.polygon(heart_points(centre[0], centre[1], s), fill=fill, outline=outline, width=width)


def sparkle(d, centre, r, fill):
    cx, cy = centre
    d.polygon([(cx, cy - r), (cx + r * 0.22, cy - r * 0.22), (cx + r, cy),
               (cx + r * 0.22, cy + r * 0.22), (cx, cy + r), (cx - r * 0.22, cy + r * 0.22),
               (cx - r, cy), (cx - r * 0.22, cy - r * 0.22)], fill=fill)


def save(img, path):
    """PNG or JPEG by extension, with fixed settings so reruns give the same bytes."""
    if path.endswith(".jpg"):
        img.convert("RGB").save(path, "JPEG", quality=88)
    else:
        img.save(path, "PNG")
