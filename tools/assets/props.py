"""Toys, items, the chick, hands, hearts, stars, mood faces and the game's illustrations."""

import math

from . import draw as D

TOY_NAMES = ["足球", "电车", "肥皂泡", "蜡笔", "棒球", "图画书", "口琴", "游戏机", "礼物盒"]
ITEM_NAMES = ["玩具狂欢", "摸头狂欢", "心情保持"]


def _toy(d, toy, cx, cy, s, accent, grey=False):
    """Draws toy 0..8 centred at (cx, cy) within a box of half-size s."""

    def col(c):
        return (150, 150, 155) if grey else c

    ink = (110, 110, 115) if grey else (60, 50, 50)
    lw = max(2, int(s / 18))
    if toy == 0:
        d.ellipse((cx - s, cy - s, cx + s, cy + s), fill=col((255, 255, 255)), outline=ink, width=lw)
        d.polygon(D.star_points(cx, cy, s * 0.38, s * 0.3, 5), fill=col(accent))
        for k in range(5):
            a = -math.pi / 2 + k * 2 * math.pi / 5
            x, y = cx + s * 0.78 * math.cos(a), cy + s * 0.78 * math.sin(a)
            d.ellipse((x - s * 0.18, y - s * 0.18, x + s * 0.18, y + s * 0.18), fill=col(accent))
    elif toy == 1:
        d.rounded_rectangle((cx - s, cy - s * 0.45, cx + s * 0.5, cy + s * 0.45), radius=s * 0.15,
                            fill=col(accent), outline=ink, width=lw)
        d.rounded_rectangle((cx + s * 0.3, cy - s * 0.75, cx + s, cy + s * 0.45), radius=s * 0.15,
                            fill=col(D.darker(accent, 0.15)), outline=ink, width=lw)
        for k in range(3):
            x = cx - s * 0.85 + k * s * 0.42
            d.rectangle((x, cy - s * 0.3, x + s * 0.28, cy + s * 0.05), fill=col((200, 235, 255)))
        for x in (cx - s * 0.65, cx - s * 0.05, cx + s * 0.65):
            d.ellipse((x - s * 0.22, cy + s * 0.3, x + s * 0.22, cy + s * 0.74), fill=col((60, 60, 70)))
        d.line([(cx - s, cy + s * 0.9), (cx + s, cy + s * 0.9)], fill=ink, width=lw)
    elif toy == 2:
        d.line([(cx - s * 0.9, cy + s * 0.9), (cx - s * 0.2, cy + s * 0.2)], fill=col(accent),
               width=lw * 2)
        d.ellipse((cx - s * 0.35, cy - s * 0.05, cx + s * 0.05, cy + s * 0.35), outline=col(accent),
                  width=lw * 2)
        for (x, y, r) in ((0.35, -0.3, 0.42), (-0.3, -0.65, 0.25), (0.7, 0.45, 0.22)):
            d.ellipse((cx + s * (x - r), cy + s * (y - r), cx + s * (x + r), cy + s * (y + r)),
                      fill=col((210, 240, 255)), outline=col((150, 190, 240)), width=lw)
            d.arc((cx + s * (x - r * 0.6), cy + s * (y - r * 0.6), cx + s * x, cy + s * y), 180, 270,
                  fill=(255, 255, 255), width=lw)
    elif toy == 3:
        colours = [accent, (250, 90, 90), (250, 210, 60), (90, 170, 240)]
        for k, c in enumerate(colours):
            x = cx - s * 0.75 + k * s * 0.5
            d.rectangle((x - s * 0.17, cy - s * 0.55, x + s * 0.17, cy + s * 0.9), fill=col(c),
                        outline=ink, width=lw)
            d.polygon([(x - s * 0.17, cy - s * 0.55), (x + s * 0.17, cy - s * 0.55),
                       (x, cy - s * 0.95)], fill=col(c), outline=ink)
            d.rectangle((x - s * 0.17, cy + s * 0.1, x + s * 0.17, cy + s * 0.35), fill=col((255, 255, 255)))
    elif toy == 4:
        d.ellipse((cx - s * 0.95, cy - s * 0.7, cx + s * 0.35, cy + s * 0.9), fill=col((190, 130, 70)),
                  outline=ink, width=lw)
        d.ellipse((cx - s * 0.6, cy - s * 0.35, cx, cy + s * 0.55), fill=col(D.darker((190, 130, 70), 0.2)))
        d.ellipse((cx + s * 0.15, cy - s * 0.95, cx + s * 0.95, cy - s * 0.15), fill=col((255, 255, 255)),
                  outline=ink, width=lw)
        d.arc((cx + s * 0.05, cy - s * 0.95, cx + s * 0.55, cy - s * 0.15), 300, 60, fill=col(accent),
              width=lw)
        d.arc((cx + s * 0.55, cy - s * 0.95, cx + s * 1.05, cy - s * 0.15), 120, 240, fill=col(accent),
              width=lw)
    elif toy == 5:
        d.polygon([(cx, cy - s * 0.6), (cx - s, cy - s * 0.8), (cx - s, cy + s * 0.7), (cx, cy + s * 0.9)],
                  fill=col(accent), outline=ink)
        d.polygon([(cx, cy - s * 0.6), (cx + s, cy - s * 0.8), (cx + s, cy + s * 0.7), (cx, cy + s * 0.9)],
                  fill=col(D.lighter(accent, 0.3)), outline=ink)
        D.star(d, (cx - s * 0.5, cy), s * 0.28, col((255, 255, 255)))
        D.heart(d, (cx + s * 0.5, cy), s * 0.3, col((255, 255, 255)))
    elif toy == 6:
        d.rounded_rectangle((cx - s, cy - s * 0.35, cx + s, cy + s * 0.35), radius=s * 0.12,
                            fill=col(accent), outline=ink, width=lw)
        d.rectangle((cx - s * 0.9, cy - s * 0.12, cx + s * 0.9, cy + s * 0.12), fill=col((230, 230, 235)))
        for k in range(8):
            x = cx - s * 0.8 + k * s * 0.228
            d.rectangle((x, cy - s * 0.08, x + s * 0.1, cy + s * 0.08), fill=col((60, 60, 70)))
        d.text((cx + s * 0.6, cy - s * 0.75), "♪", font=D.font(max(10, int(s * 0.7))), fill=col(accent),
               anchor="mm")
    elif toy == 7:
        d.rounded_rectangle((cx - s, cy - s * 0.55, cx + s, cy + s * 0.55), radius=s * 0.4,
                            fill=col(accent), outline=ink, width=lw)
        d.rounded_rectangle((cx - s * 0.4, cy - s * 0.38, cx + s * 0.4, cy + s * 0.25), radius=6,
                            fill=col((190, 230, 200)))
        d.rectangle((cx - s * 0.82, cy - s * 0.06, cx - s * 0.52, cy + s * 0.06), fill=col((50, 50, 60)))
        d.rectangle((cx - s * 0.73, cy - s * 0.15, cx - s * 0.61, cy + s * 0.15), fill=col((50, 50, 60)))
        for (x, y) in ((0.62, -0.1), (0.78, 0.08)):
            d.ellipse((cx + s * (x - 0.08), cy + s * (y - 0.08), cx + s * (x + 0.08), cy + s * (y + 0.08)),
                      fill=col((250, 90, 90)))
    else:
        d.rectangle((cx - s * 0.85, cy - s * 0.35, cx + s * 0.85, cy + s * 0.9), fill=col(accent),
                    outline=ink, width=lw)
        d.rectangle((cx - s * 0.95, cy - s * 0.6, cx + s * 0.95, cy - s * 0.3), fill=col(D.darker(accent, 0.15)),
                    outline=ink, width=lw)
        d.rectangle((cx - s * 0.12, cy - s * 0.6, cx + s * 0.12, cy + s * 0.9), fill=col(D.GOLD))
        d.ellipse((cx - s * 0.55, cy - s * 1.0, cx - s * 0.02, cy - s * 0.55), outline=col(D.GOLD), width=lw * 2)
        d.ellipse((cx + s * 0.02, cy - s * 1.0, cx + s * 0.55, cy - s * 0.55), outline=col(D.GOLD), width=lw * 2)


def toy(size, toy_index, boy, variant=""):
    """A toy in a boy's version: plain (room and grid), "c" not given yet, "b" large (windows)."""
    w, h = size
    img, d = D.canvas(size)
    accent = D.BOY_COLOURS[boy]
    s = min(w, h) * 0.36
    if variant == "b":
        d.ellipse((4, 4, w - 5, h - 5), fill=D.lighter(accent, 0.8), outline=D.lighter(accent, 0.4),
                  width=4)
        _toy(d, toy_index, w / 2, h / 2 - h * 0.05, s * 0.95, accent)
        d.text((w / 2, h - 22), TOY_NAMES[toy_index], font=D.font(22), fill=D.darker(accent, 0.3),
               anchor="mm")
    elif variant == "c":
        _toy(d, toy_index, w / 2, h / 2, s, accent, grey=True)
        d.text((w / 2, h / 2), "?", font=D.font(int(h * 0.5)), fill=(255, 255, 255, 220),
               anchor="mm", stroke_width=3, stroke_fill=(120, 120, 125))
    else:
        _toy(d, toy_index, w / 2, h / 2, s, accent)
    return img


def item(size, index, large=False):
    """The three items: toy fever (a toy box of stars), hand fever (a gold hand), condition keep."""
    w, h = size
    img, d = D.canvas(size)
    colours = [(255, 150, 60), (250, 190, 40), (255, 110, 150)]
    c = colours[index]
    d.ellipse((6, 6, w - 7, h - 7), fill=D.lighter(c, 0.7), outline=c, width=5)
    cx, cy, s = w / 2, h / 2 - h * 0.04, min(w, h) * 0.3
    if index == 0:
        d.rectangle((cx - s, cy, cx + s, cy + s * 0.9), fill=(200, 120, 60), outline=(120, 70, 40), width=3)
        for k, (x, y) in enumerate(((-0.5, -0.2), (0.1, -0.55), (0.6, -0.15), (-0.1, 0.05))):
            _toy(d, k * 2, cx + s * x, cy + s * y, s * 0.35, D.BOY_COLOURS[k % 3])
        D.sparkle(d, (cx + s * 0.95, cy - s * 0.8), s * 0.3, D.GOLD)
    elif index == 1:
        hand(d, cx, cy, s * 1.05, (250, 200, 60))
        D.sparkle(d, (cx - s * 0.95, cy - s * 0.7), s * 0.3, (255, 255, 255))
        D.sparkle(d, (cx + s * 0.9, cy + s * 0.2), s * 0.22, (255, 255, 255))
    else:
        D.heart(d, (cx, cy), s * 0.95, (255, 100, 140), outline=D.WHITE, width=3)
        d.ellipse((cx + s * 0.25, cy + s * 0.15, cx + s * 1.05, cy + s * 0.95), fill=D.WHITE,
                  outline=(120, 120, 130), width=3)
        d.line([(cx + s * 0.65, cy + s * 0.55), (cx + s * 0.65, cy + s * 0.3)], fill=(60, 60, 70), width=3)
        d.line([(cx + s * 0.65, cy + s * 0.55), (cx + s * 0.85, cy + s * 0.6)], fill=(60, 60, 70), width=3)
    if large:
        d.text((w / 2, h - 24), ITEM_NAMES[index], font=D.font(24), fill=D.darker(c, 0.35), anchor="mm",
               stroke_width=2, stroke_fill=D.WHITE)
    return img


def hand(d, cx, cy, s, colour, outline=(150, 110, 80)):
    """An open hand seen from the back, fingers up."""
    lw = max(2, int(s / 14))
    d.rounded_rectangle((cx - s * 0.55, cy - s * 0.15, cx + s * 0.5, cy + s * 0.8), radius=s * 0.3,
                        fill=colour, outline=outline, width=lw)
    for k in range(4):
        x = cx - s * 0.45 + k * s * 0.3
        top = cy - s * (0.9 if k in (1, 2) else 0.75)
        d.rounded_rectangle((x - s * 0.12, top, x + s * 0.12, cy + s * 0.1), radius=s * 0.12,
                            fill=colour, outline=outline, width=lw)
    d.rounded_rectangle((cx + s * 0.35, cy - s * 0.05, cx + s * 0.9, cy + s * 0.2), radius=s * 0.12,
                        fill=colour, outline=outline, width=lw)
    d.rectangle((cx - s * 0.5, cy - s * 0.05, cx + s * 0.45, cy + s * 0.2), fill=colour)


def hand_picture(size, gold=False, pointer=False):
    w, h = size
    img, d = D.canvas(size)
    colour = (250, 200, 60) if gold else D.SKIN
    hand(d, w / 2, h / 2 + h * 0.05, min(w, h) * 0.42, colour)
    if pointer:
        D.sparkle(d, (w * 0.15, h * 0.15), w * 0.1, D.PINK)
    if gold:
        D.sparkle(d, (w * 0.85, h * 0.18), w * 0.1, D.WHITE)
    return img


def chick(size, mood="talk", silhouette=False, wings="down"):
    """The guide chick: talking, happy, excited; a dark silhouette for the loading gauge."""
    w, h = size
    img, d = D.canvas(size)
    body = (70, 70, 80) if silhouette else (255, 220, 70)
    cx, cy = w / 2, h * 0.56
    r = min(w, h) * 0.42
    if wings == "up":
        d.polygon([(cx - r * 0.5, cy - r * 0.1), (cx - r * 1.15, cy - r * 0.9), (cx - r * 0.9, cy + r * 0.1)],
                  fill=D.darker(body, 0.1))
        d.polygon([(cx + r * 0.5, cy - r * 0.1), (cx + r * 1.15, cy - r * 0.9), (cx + r * 0.9, cy + r * 0.1)],
                  fill=D.darker(body, 0.1))
    d.ellipse((cx - r, cy - r * 0.92, cx + r, cy + r * 0.92), fill=body)
    d.polygon([(cx - r * 0.2, cy - r * 0.85), (cx, cy - r * 1.25), (cx + r * 0.15, cy - r * 0.85)], fill=body)
    if wings == "down":
        d.ellipse((cx - r * 1.05, cy - r * 0.05, cx - r * 0.55, cy + r * 0.5), fill=D.darker(body, 0.1))
        d.ellipse((cx + r * 0.55, cy - r * 0.05, cx + r * 1.05, cy + r * 0.5), fill=D.darker(body, 0.1))
    if silhouette:
        return img
    eye = (50, 40, 40)
    for side in (-1, 1):
        x = cx + side * r * 0.35
        if mood == "happy":
            d.arc((x - r * 0.14, cy - r * 0.35, x + r * 0.14, cy - r * 0.05), 200, 340, fill=eye, width=4)
        else:
            d.ellipse((x - r * 0.1, cy - r * 0.32, x + r * 0.1, cy - r * 0.08), fill=eye)
        d.ellipse((x + side * r * 0.12 - r * 0.12, cy + r * 0.02, x + side * r * 0.12 + r * 0.12,
                   cy + r * 0.14), fill=(255, 160, 150))
    open_mouth = mood in ("talk", "excited")
    d.polygon([(cx - r * 0.16, cy - r * 0.02), (cx + r * 0.16, cy - r * 0.02),
               (cx, cy + r * (0.28 if open_mouth else 0.16))], fill=(250, 140, 40))
    if mood == "excited":
        D.sparkle(d, (cx + r * 1.0, cy - r * 0.8), r * 0.25, (255, 120, 160))
        D.sparkle(d, (cx - r * 1.0, cy - r * 0.6), r * 0.18, (255, 120, 160))
    return img


def heart_picture(size, full=True):
    w, h = size
    img, d = D.canvas(size)
    if full:
        D.heart(d, (w / 2, h / 2), min(w, h) * 0.46, (255, 90, 130), outline=D.WHITE, width=2)
    else:
        D.heart(d, (w / 2, h / 2), min(w, h) * 0.46, (230, 220, 225), outline=(200, 180, 190), width=2)
    return img


def star_picture(size, colour=D.GOLD):
    w, h = size
    img, d = D.canvas(size)
    D.star(d, (w / 2, h / 2 + 2), min(w, h) * 0.47, colour, outline=D.darker(colour, 0.3), width=2)
    return img


def mood(size, level):
    """Mood faces 1 (bad) to 4 (very good), coloured from blue to pink."""
    w, h = size
    img, d = D.canvas(size)
    c = [(120, 150, 230), (120, 200, 200), (250, 190, 80), (255, 120, 150)][level - 1]
    d.ellipse((2, 2, w - 3, h - 3), fill=c, outline=D.WHITE, width=3)
    eye = (50, 40, 50)
    for side in (-1, 1):
        x = w / 2 + side * w * 0.18
        if level >= 3:
            d.arc((x - 6, h * 0.32, x + 6, h * 0.5), 200, 340, fill=eye, width=3)
        else:
            d.ellipse((x - 3, h * 0.36, x + 3, h * 0.46), fill=eye)
    if level == 1:
        d.arc((w * 0.3, h * 0.6, w * 0.7, h * 0.85), 200, 340, fill=eye, width=3)
    elif level == 2:
        d.line([(w * 0.34, h * 0.66), (w * 0.66, h * 0.66)], fill=eye, width=3)
    elif level == 3:
        d.arc((w * 0.3, h * 0.48, w * 0.7, h * 0.72), 20, 160, fill=eye, width=3)
    else:
        d.chord((w * 0.28, h * 0.5, w * 0.72, h * 0.82), 0, 180, fill=(200, 60, 80), outline=eye, width=2)
    return img


def power(size, full):
    """A stamina point: a lightning bolt on a disc (grey when spent)."""
    w, h = size
    img, d = D.canvas(size)
    c = (255, 180, 40) if full else (200, 200, 205)
    d.ellipse((2, 2, w - 3, h - 3), fill=c, outline=D.WHITE, width=3)
    d.polygon([(w * 0.56, h * 0.12), (w * 0.28, h * 0.55), (w * 0.48, h * 0.55), (w * 0.4, h * 0.88),
               (w * 0.74, h * 0.42), (w * 0.53, h * 0.42)], fill=D.WHITE if full else (240, 240, 240))
    return img


def banner(size, text, colour, hearts=True, sub=None):
    """A big word banner: friendship up or down, results, the stage's end."""
    w, h = size
    img, d = D.canvas(size)
    c = colour
    D.rounded(d, (6, 10, w - 7, h - 7), h * 0.3, D.WHITE, outline=c, width=6)
    size_text = D.fit_size(text, int(h * 0.5), w - 80, h * 0.6)
    D.caption(d, (w / 2, h / 2 + (-h * 0.08 if sub else 0)), text, size_text, c, D.WHITE, 3)
    if sub:
        D.caption(d, (w / 2, h * 0.76), sub, int(h * 0.15), D.darker(c, 0.2))
    if hearts:
        D.heart(d, (28, h * 0.3), h * 0.12, c)
        D.heart(d, (w - 28, h * 0.72), h * 0.12, c)
        D.sparkle(d, (w - 34, h * 0.26), h * 0.1, D.GOLD)
    return img


def tv(size):
    """The video offer picture: a television showing a play sign."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (w * 0.1, h * 0.18, w * 0.9, h * 0.86), 18, (255, 200, 90), outline=D.DARK, width=4)
    D.rounded(d, (w * 0.17, h * 0.26, w * 0.72, h * 0.78), 12, (100, 180, 245))
    d.polygon([(w * 0.38, h * 0.38), (w * 0.38, h * 0.66), (w * 0.56, h * 0.52)], fill=D.WHITE)
    for k in range(3):
        d.ellipse((w * 0.76, h * (0.32 + k * 0.14), w * 0.84, h * (0.32 + k * 0.14) + w * 0.08),
                  fill=D.DARK)
    d.line([(w * 0.35, h * 0.02), (w * 0.5, h * 0.18)], fill=D.DARK, width=4)
    d.line([(w * 0.65, h * 0.02), (w * 0.5, h * 0.18)], fill=D.DARK, width=4)
    d.text((w * 0.5, h * 0.95), "视频", font=D.font(int(h * 0.1)), fill=D.TEXT, anchor="mm")
    return img


def review(size):
    """The review request picture: five stars over a thumbs-up card."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (w * 0.08, h * 0.1, w * 0.92, h * 0.9), 24, (255, 240, 245), outline=D.PINK, width=4)
    for k in range(5):
        D.star(d, (w * (0.2 + 0.15 * k), h * 0.36), w * 0.06, D.GOLD, outline=D.darker(D.GOLD, 0.3), width=2)
    d.text((w / 2, h * 0.66), "请评价！", font=D.font(int(h * 0.16)), fill=D.PINK, anchor="mm")
    return img


def krkr(size):
    """Sparkles laid over another picture ("kirakira")."""
    w, h = size
    img, d = D.canvas(size)
    for k, (x, y, r) in enumerate(((0.1, 0.15, 0.07), (0.9, 0.2, 0.06), (0.15, 0.85, 0.05),
                                   (0.88, 0.8, 0.07), (0.5, 0.05, 0.05), (0.05, 0.5, 0.04),
                                   (0.95, 0.5, 0.04))):
        D.sparkle(d, (w * x, h * y), min(w, h) * r * 1.6, D.GOLD if k % 2 else (255, 140, 180))
    return img


def coins(size):
    w, h = size
    img, d = D.canvas(size)
    for k, (x, y) in enumerate(((0.3, 0.62), (0.55, 0.7), (0.72, 0.5), (0.42, 0.4), (0.62, 0.28))):
        cx, cy, r = w * x, h * y, min(w, h) * 0.2
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=D.GOLD, outline=D.darker(D.GOLD, 0.3), width=3)
        D.star(d, (cx, cy), r * 0.55, D.WHITE)
    d.text((w / 2, h * 0.93), "星之币", font=D.font(int(h * 0.12)), fill=D.darker(D.GOLD, 0.4), anchor="mm")
    return img


def grandpa(size):
    """Grandpa, who runs the music festival: a picture character of the stories."""
    w, h = size
    img, d = D.canvas(size)
    cx, r = w / 2, w * 0.26
    hy = h * 0.3
    d.rounded_rectangle((cx - r * 1.3, hy + r * 0.8, cx + r * 1.3, h - 4), radius=r * 0.5,
                        fill=(150, 110, 80))
    d.polygon([(cx - r * 0.4, hy + r * 0.8), (cx + r * 0.4, hy + r * 0.8), (cx, hy + r * 1.8)],
              fill=(255, 255, 255))
    d.ellipse((cx - r, hy - r, cx + r, hy + r), fill=D.SKIN, outline=D.SKIN_SHADE, width=3)
    d.pieslice((cx - r * 1.02, hy - r * 1.02, cx + r * 1.02, hy + r * 0.2), 160, 200, fill=(230, 230, 230))
    d.pieslice((cx - r * 1.02, hy - r * 1.02, cx + r * 1.02, hy + r * 0.2), 340, 20, fill=(230, 230, 230))
    d.chord((cx - r * 0.7, hy + r * 0.15, cx + r * 0.7, hy + r * 1.1), 0, 180, fill=(240, 240, 240))
    for side in (-1, 1):
        x = cx + side * r * 0.38
        d.arc((x - r * 0.16, hy - r * 0.2, x + r * 0.16, hy + r * 0.05), 200, 340, fill=(60, 50, 50), width=4)
        d.ellipse((x - r * 0.28, hy - r * 0.32, x + r * 0.28, hy + r * 0.16), outline=(90, 70, 50), width=3)
        d.line([(x - r * 0.2, hy - r * 0.42), (x + r * 0.2, hy - r * 0.48)], fill=(220, 220, 220), width=6)
    d.ellipse((cx - r * 0.1, hy + r * 0.05, cx + r * 0.1, hy + r * 0.25), fill=D.SKIN_SHADE)
    d.text((cx, h - 30), "爷爷", font=D.font(int(w * 0.09)), fill=D.WHITE, anchor="mm")
    return img


def howto(size):
    """How to play the stage: the ring, the pointer over the star, and a tap."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (4, 4, w - 5, h - 5), 24, (255, 248, 240), outline=(250, 170, 120), width=4)
    cx, cy, r = w * 0.36, h * 0.52, min(w, h) * 0.3
    d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=(255, 150, 180), width=10)
    D.star(d, (cx + r * 0.7, cy - r * 0.7), r * 0.22, D.GOLD, outline=D.darker(D.GOLD, 0.3), width=2)
    d.ellipse((cx + r * 0.7 - r * 0.2, cy - r * 0.7 - r * 0.2, cx + r * 0.7 + r * 0.2,
               cy - r * 0.7 + r * 0.2), outline=(255, 60, 100), width=5)
    d.arc((cx - r * 1.25, cy - r * 1.25, cx + r * 1.25, cy + r * 1.25), 250, 300, fill=(120, 120, 130), width=5)
    hand(d, w * 0.8, h * 0.62, min(w, h) * 0.14, D.SKIN)
    d.text((w * 0.8, h * 0.3), "点击！", font=D.font(int(h * 0.09)), fill=D.PINK, anchor="mm")
    d.text((w / 2, h * 0.1), "指针和星星重合时点击", font=D.font(int(h * 0.065)), fill=D.TEXT, anchor="mm")
    return img


def tips(size, text, colour):
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (4, 4, w - 5, h - 5), 20, D.lighter(colour, 0.8), outline=colour, width=4)
    D.rounded(d, (16, 14, 120, 50), 16, colour)
    d.text((68, 32), "诀窍", font=D.font(24), fill=D.WHITE, anchor="mm")
    D.caption(d, (w / 2, h / 2 + 18), text, D.fit_size(text, 30, w - 40, h - 70), D.TEXT)
    return img


# Stage minigame pieces.

def ring(size):
    """The ring the pointer runs on: radius 248, so that at the game's 1.05 scale it is 260."""
    w, h = size
    img, d = D.canvas(size)
    cx, cy, r = w / 2, h / 2, 248
    d.ellipse((cx - r - 14, cy - r - 14, cx + r + 14, cy + r + 14), outline=(255, 200, 230, 160), width=8)
    d.ellipse((cx - r - 6, cy - r - 6, cx + r + 6, cy + r + 6), outline=(255, 120, 170), width=12)
    for k in range(12):
        a = k * math.pi / 6
        D.sparkle(d, (cx + (r + 30) * math.sin(a), cy - (r + 30) * math.cos(a)), 6, (255, 255, 255))
    return img


def pointer(size):
    w, h = size
    img, d = D.canvas(size)
    d.ellipse((4, 4, w - 5, h - 5), outline=(255, 60, 110), width=6)
    d.ellipse((w * 0.3, h * 0.3, w * 0.7, h * 0.7), fill=(255, 60, 110, 160))
    return img


def time_gauge(size, full):
    """The radial time gauge: a clock face (empty) and its coloured fill."""
    w, h = size
    img, d = D.canvas(size)
    if full:
        d.ellipse((8, 8, w - 9, h - 9), fill=(120, 200, 255, 200))
    else:
        d.ellipse((2, 2, w - 3, h - 3), fill=(255, 255, 255), outline=(90, 110, 160), width=5)
        for k in range(12):
            a = k * math.pi / 6
            d.line([(w / 2 + (w * 0.38) * math.sin(a), h / 2 - (h * 0.38) * math.cos(a)),
                    (w / 2 + (w * 0.44) * math.sin(a), h / 2 - (h * 0.44) * math.cos(a))],
                   fill=(90, 110, 160), width=3)
    return img


def wait_plate(size):
    """The waiting plate of the video window; the game writes the countdown on it."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (0, 0, w - 1, h - 1), 20, (200, 200, 205), outline=(150, 150, 155), width=3)
    d.text((w / 2, 26), "下次视频", font=D.font(24), fill=D.WHITE, anchor="mm")
    return img


# Particle textures.

def particle(size, kind):
    w, h = size
    img, d = D.canvas(size)
    if kind == "kira":
        D.sparkle(d, (w / 2, h / 2), w * 0.48, (255, 255, 255))
    elif kind == "kami":
        d.rectangle((w * 0.15, h * 0.25, w * 0.85, h * 0.75), fill=(255, 255, 255))
    elif kind == "star":
        D.star(d, (w / 2, h / 2 + 1), w * 0.47, (255, 255, 255))
    else:
        D.heart(d, (w / 2, h / 2), w * 0.46, (255, 255, 255))
    return img
