"""Interface pictures: buttons, window frames, bars, gauges, badges and small icons."""

import math

from . import draw as D

BUTTON_COLOURS = {
    "pink": D.PINK,
    "orange": (250, 150, 60),
    "blue": (90, 150, 240),
    "green": (70, 185, 120),
    "grey": (150, 150, 155),
    "red": (235, 90, 90),
    "gold": (235, 175, 40),
    "teal": (40, 180, 175),
    "purple": (160, 110, 220),
}


def button(size, caption, colour="pink", size_text=None):
    """A rounded picture button with its caption; a darker lip at the bottom reads as pressable."""
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    r = min(h // 2, 28)
    D.rounded(d, (0, 4, w - 1, h - 1), r, D.darker(c, 0.3))
    D.vertical_gradient(img, (0, 0, w - 1, h - 6), D.lighter(c, 0.35), c, r)
    d = D.ImageDraw.Draw(img)
    D.rounded(d, (0, 0, w - 1, h - 6), r, None, outline=D.lighter(c, 0.7), width=2)
    d.rounded_rectangle((r * 0.6, 4, w - r * 0.6, h * 0.3), radius=r // 2,
                        fill=D.lighter(c, 0.55))
    if caption:
        size_text = size_text or D.fit_size(caption, int(h * 0.45), w - 24, h - 16)
        D.caption(d, (w / 2, (h - 6) / 2), caption, size_text, D.WHITE, D.darker(c, 0.45), 2)
    return img


def round_button(size, symbol, caption=None, colour="pink"):
    """A round icon button: a symbol drawn in code and an optional caption under it."""
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    pad = 3
    d.ellipse((pad, pad + 3, w - pad, h - pad), fill=D.darker(c, 0.3))
    d.ellipse((pad, pad, w - pad, h - pad - 3), fill=c, outline=D.WHITE, width=3)
    cx, cy = w / 2, (h - 3) / 2 - (h * 0.08 if caption else 0)
    s = min(w, h) * 0.28
    _symbol(d, symbol, cx, cy, s)
    if caption:
        D.caption(d, (w / 2, h * 0.74), caption, int(h * 0.17), D.WHITE, D.darker(c, 0.45), 1)
    return img


def _symbol(d, symbol, cx, cy, s):
    white = D.WHITE
    if symbol == "gear":
        for k in range(8):
            a = math.pi * k / 4
            d.line([(cx, cy), (cx + s * 1.05 * math.cos(a), cy + s * 1.05 * math.sin(a))],
                   fill=white, width=int(s * 0.45))
        d.ellipse((cx - s * 0.8, cy - s * 0.8, cx + s * 0.8, cy + s * 0.8), fill=white)
        d.ellipse((cx - s * 0.32, cy - s * 0.32, cx + s * 0.32, cy + s * 0.32), fill=D.GREY)
    elif symbol == "share":
        pts = [(cx + s * 0.8, cy - s * 0.8), (cx - s * 0.8, cy), (cx + s * 0.8, cy + s * 0.8)]
        d.line(pts, fill=white, width=int(s * 0.22))
        for p in pts:
            d.ellipse((p[0] - s * 0.32, p[1] - s * 0.32, p[0] + s * 0.32, p[1] + s * 0.32),
                      fill=white)
    elif symbol == "close":
        w = int(s * 0.4)
        d.line([(cx - s, cy - s), (cx + s, cy + s)], fill=white, width=w)
        d.line([(cx - s, cy + s), (cx + s, cy - s)], fill=white, width=w)
    elif symbol == "pause":
        d.rectangle((cx - s * 0.7, cy - s, cx - s * 0.2, cy + s), fill=white)
        d.rectangle((cx + s * 0.2, cy - s, cx + s * 0.7, cy + s), fill=white)
    elif symbol == "star":
        D.star(d, (cx, cy), s * 1.2, white)


def tv_icon(size):
    """The small video sign: a television with a play triangle."""
    w, h = size
    img, d = D.canvas(size)
    d.line([(w * 0.35, 2), (w * 0.5, h * 0.22)], fill=D.DARK, width=3)
    d.line([(w * 0.65, 2), (w * 0.5, h * 0.22)], fill=D.DARK, width=3)
    D.rounded(d, (2, h * 0.22, w - 3, h - 3), 8, (255, 200, 80), outline=D.DARK, width=3)
    D.rounded(d, (8, h * 0.32, w - 9, h - 10), 5, (90, 170, 240))
    cx, cy = w / 2, h * 0.6
    d.polygon([(cx - 6, cy - 8), (cx - 6, cy + 8), (cx + 8, cy)], fill=D.WHITE)
    return img


def window_frame(size, inset):
    """The nine-slice window: a cream panel with a pink border whose corners fit the insets."""
    w, h = size
    img, d = D.canvas(size)
    c = (255, 150, 170)
    D.rounded(d, (2, 6, w - 3, h - 1), inset * 0.6, (210, 190, 180, 160))
    D.rounded(d, (2, 2, w - 3, h - 5), inset * 0.6, c)
    D.rounded(d, (12, 12, w - 13, h - 15), inset * 0.45, (255, 252, 242))
    # Corner dots stay inside the corner cells, so stretching never smears them.
    for x, y in ((inset * 0.4, inset * 0.4), (w - inset * 0.4, inset * 0.4),
                 (inset * 0.4, h - inset * 0.45), (w - inset * 0.4, h - inset * 0.45)):
        D.heart(d, (x, y), 8, c)
    return img


def name_window(size):
    """The edit box background: a white field with a thin border inside a 10-pixel margin."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (10, 10, w - 11, h - 11), 14, D.WHITE, outline=(200, 170, 170), width=3)
    return img


def plate(size, colour):
    """A window title plate: a ribbon the title is written on."""
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    d.polygon([(0, h * 0.25), (w * 0.12, h * 0.25), (w * 0.12, h * 0.95), (w * 0.05, h * 0.75),
               (0, h * 0.95)], fill=D.darker(c, 0.2))
    d.polygon([(w, h * 0.25), (w * 0.88, h * 0.25), (w * 0.88, h * 0.95), (w * 0.95, h * 0.75),
               (w, h * 0.95)], fill=D.darker(c, 0.2))
    D.rounded(d, (w * 0.08, 2, w * 0.92, h - 6), (h - 8) // 2, c, outline=D.lighter(c, 0.6),
              width=3)
    return img


def bar(size, colour, caption=None, kind="title"):
    """Title bar, header and footer: a coloured band; the footer and header are lighter."""
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    if kind == "title":
        D.vertical_gradient(img, (0, 0, w, h), D.lighter(c, 0.2), c)
        d = D.ImageDraw.Draw(img)
        for x in range(0, w, 40):
            D.star(d, (x + 20, h * 0.2), 5, D.lighter(c, 0.5))
        d.line([(0, h - 3), (w, h - 3)], fill=D.darker(c, 0.2), width=4)
    elif kind == "header":
        D.vertical_gradient(img, (0, 0, w, h), (255, 250, 240), (255, 228, 228))
        d = D.ImageDraw.Draw(img)
        d.line([(0, h - 2), (w, h - 2)], fill=c, width=3)
    else:
        D.vertical_gradient(img, (0, 0, w, h), (255, 236, 236), (255, 214, 220))
        d = D.ImageDraw.Draw(img)
        d.line([(0, 2), (w, 2)], fill=c, width=4)
        for x in range(20, w, 60):
            D.heart(d, (x, h - 14), 6, D.lighter(c, 0.5))
    if caption:
        D.caption(d, (w / 2, h / 2), caption, int(h * 0.3), (255, 255, 255, 90))
    return img


def gauge_empty(size):
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (0, 0, w - 1, h - 1), h // 2, (235, 225, 225), outline=(150, 130, 130), width=2)
    return img


def gauge_fill(size, colour, light=False):
    """A gauge fill the size of its empty base; the preview ("up") fill is a paler tone."""
    w, h = size
    img, d = D.canvas(size)
    c = D.lighter(colour, 0.55) if light else colour
    D.rounded(d, (0, 0, w - 1, h - 1), h // 2, c, outline=(150, 130, 130), width=2)
    d.rounded_rectangle((h // 2, 3, w - h // 2, h * 0.4), radius=3, fill=D.lighter(c, 0.4))
    return img


def friend_gauge(size):
    """The header's friendship frame: room for the mood icon on the left and the bar."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (h * 0.7, 0, w - 1, h - 1), h / 2, (255, 255, 255), outline=D.FRIENDLY, width=3)
    D.heart(d, (w - 16, h / 2), 9, D.FRIENDLY)
    return img


def star_gauge(size):
    """The star-coin counter: a star on the left and a dark field, since the game writes the
    number in white."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (h * 0.35, h * 0.14, w - 1, h - h * 0.14), h * 0.36, (150, 110, 60),
              outline=D.GOLD, width=3)
    D.star(d, (h * 0.5, h / 2), h * 0.46, D.GOLD, outline=D.darker(D.GOLD, 0.3), width=2)
    return img


def panel(size, colour, radius=24, title=None):
    """A plain rounded panel (lesson status panel, profile card, talk frame)."""
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    D.rounded(d, (0, 4, w - 1, h - 1), radius, (0, 0, 0, 40))
    D.rounded(d, (0, 0, w - 1, h - 5), radius, (255, 253, 248, 245), outline=c, width=4)
    if title:
        D.rounded(d, (14, 8, 158, 48), 18, c)
    return img


def heading(size, text, colour):
    """A section heading: a ribbon line with its title."""
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    d.line([(8, h / 2), (w - 8, h / 2)], fill=D.lighter(c, 0.4), width=3)
    tw = D.text_size(text, int(h * 0.6))[0] + 60
    D.rounded(d, ((w - tw) / 2, 2, (w + tw) / 2, h - 3), (h - 5) // 2, c)
    D.caption(d, (w / 2, h / 2 - 1), text, int(h * 0.6), D.WHITE)
    D.star(d, ((w - tw) / 2 + 18, h / 2), h * 0.22, D.WHITE)
    D.star(d, ((w + tw) / 2 - 18, h / 2), h * 0.22, D.WHITE)
    return img


def tile(size, locked=False, selection=False):
    """Item and toy frames (open or locked) and the selection frame drawn over a chosen tile."""
    w, h = size
    img, d = D.canvas(size)
    if selection:
        for k in range(3):
            D.rounded(d, (k * 2, k * 2, w - 1 - k * 2, h - 1 - k * 2), 22, None,
                      outline=(255, 90, 140) if k != 1 else (255, 230, 120), width=3)
        for x, y in ((10, 10), (w - 10, 10), (10, h - 10), (w - 10, h - 10)):
            D.star(d, (x, y), 9, D.GOLD)
        return img
    if locked:
        D.rounded(d, (2, 2, w - 3, h - 3), 20, (215, 212, 210), outline=(170, 165, 160), width=3)
        cx, cy = w / 2, h / 2 + 6
        d.rounded_rectangle((cx - 22, cy - 8, cx + 22, cy + 24), radius=6, fill=(150, 145, 140))
        d.arc((cx - 15, cy - 34, cx + 15, cy + 6), 180, 360, fill=(150, 145, 140), width=7)
        d.ellipse((cx - 5, cy + 2, cx + 5, cy + 12), fill=(215, 212, 210))
    else:
        D.rounded(d, (2, 2, w - 3, h - 3), 20, (255, 250, 235), outline=(240, 180, 120), width=4)
        D.rounded(d, (10, 10, w - 11, h - 11), 14, None, outline=(250, 225, 190), width=2)
    return img


def number_strip(size, glyph=25):
    """The character map: 0-9 and, in the cell after "9", a plus sign."""
    w, h = size
    img, d = D.canvas(size)
    c = (255, 90, 130)
    for i in range(w // glyph):
        x = i * glyph + glyph / 2
        if i < 10:
            d.text((x, h / 2), str(i), font=D.font(24), fill=c, anchor="mm", stroke_width=2,
                   stroke_fill=D.WHITE)
        else:
            t = 4
            d.rectangle((x - 9, h / 2 - t / 2 - 1, x + 9, h / 2 + t / 2), fill=c, outline=D.WHITE)
            d.rectangle((x - t / 2 - 1, h / 2 - 9, x + t / 2, h / 2 + 9), fill=c, outline=D.WHITE)
    return img


def badge(size, colour=(255, 70, 90)):
    """The lesson count badge: a red circle the count label sits on."""
    w, h = size
    img, d = D.canvas(size)
    d.ellipse((2, 2, w - 3, h - 3), fill=colour, outline=D.WHITE, width=3)
    return img


def arrow(size, colour, direction="down"):
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    if direction == "down":
        pts = [(w * 0.3, 0), (w * 0.7, 0), (w * 0.7, h * 0.45), (w, h * 0.45), (w / 2, h - 1),
               (0, h * 0.45), (w * 0.3, h * 0.45)]
    else:
        pts = [(w * 0.3, h - 1), (w * 0.7, h - 1), (w * 0.7, h * 0.55), (w, h * 0.55), (w / 2, 0),
               (0, h * 0.55), (w * 0.3, h * 0.55)]
    d.polygon(pts, fill=c, outline=D.WHITE, width=2)
    return img


def balloon(size, colour, tail="down"):
    """Speech and value balloons (the label is the game's, the balloon is empty)."""
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    th = h * 0.2
    D.rounded(d, (2, 2, w - 3, h - th), min(24, (h - th) / 2), D.WHITE, outline=c, width=3)
    d.polygon([(w / 2 - th * 0.8, h - th - 2), (w / 2 + th * 0.8, h - th - 2), (w / 2, h - 2)],
              fill=D.WHITE, outline=c)
    d.line([(w / 2 - th * 0.8 + 2, h - th - 2), (w / 2 + th * 0.8 - 2, h - th - 2)], fill=D.WHITE,
           width=3)
    return img


def choice(size):
    """A choice button of the outing dialogue; its caption is a label of the game."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (0, 4, w - 1, h - 1), h // 2, (200, 110, 140))
    D.vertical_gradient(img, (0, 0, w - 1, h - 6), (255, 190, 210), (245, 130, 165), h // 2)
    d = D.ImageDraw.Draw(img)
    D.heart(d, (h * 0.45, h / 2 - 3), 10, D.WHITE)
    return img


def next_mark(size):
    w, h = size
    img, d = D.canvas(size)
    d.polygon([(2, 2), (w - 3, 2), (w / 2, h - 3)], fill=D.PINK, outline=D.WHITE, width=2)
    return img


def line(size, colour):
    w, h = size
    img, d = D.canvas(size)
    c = BUTTON_COLOURS.get(colour, colour)
    for x in range(0, w, 12):
        d.rectangle((x, 0, x + 7, h - 1), fill=D.lighter(c, 0.4))
    return img


def dummy(size):
    """The invisible touch button's picture: the game shows it at opacity 0."""
    img, d = D.canvas(size, (255, 255, 255, 40))
    return img
