"""Toys, items, the chick, hands, hearts, stars, mood faces and the game's illustrations.

Shapes are laid out in units around a centre (draw.Unit), so one drawing serves every size.
"""

import math

from . import draw as D

TOY_NAMES = ["足球", "电车", "肥皂泡", "蜡笔", "棒球", "图画书", "口琴", "游戏机", "礼物盒"]
ITEM_NAMES = ["玩具狂欢", "摸头狂欢", "心情保持"]

INK = (60, 50, 50)
WOOD = (190, 130, 70)
DARK_GREY = (60, 60, 70)


def _toy(d, toy, cx, cy, s, accent, grey=False):
    """Draws toy 0..8 centred at (cx, cy), fitting a box of half-size s."""

    def col(c):
        return (150, 150, 155) if grey else c

    u = D.Unit(cx, cy, s)
    ink = (110, 110, 115) if grey else INK
    lw = max(2, int(s / 18))
    white = col(D.WHITE)
    if toy == 0:  # football
        d.ellipse(u(-1, -1, 1, 1), fill=white, outline=ink, width=lw)
        d.polygon(D.star_points(cx, cy, s * 0.38, s * 0.3, 5), fill=col(accent))
        for k in range(5):
            a = -math.pi / 2 + k * 2 * math.pi / 5
            x, y = 0.78 * math.cos(a), 0.78 * math.sin(a)
            d.ellipse(u(x - 0.18, y - 0.18, x + 0.18, y + 0.18), fill=col(accent))
    elif toy == 1:  # train
        d.rounded_rectangle(u(-1, -0.45, 0.5, 0.45), radius=s * 0.15, fill=col(accent),
                            outline=ink, width=lw)
        d.rounded_rectangle(u(0.3, -0.75, 1, 0.45), radius=s * 0.15,
                            fill=col(D.darker(accent, 0.15)), outline=ink, width=lw)
        for k in range(3):
            x = -0.85 + k * 0.42
            d.rectangle(u(x, -0.3, x + 0.28, 0.05), fill=col((200, 235, 255)))
        for x in (-0.65, -0.05, 0.65):
            d.ellipse(u(x - 0.22, 0.3, x + 0.22, 0.74), fill=col(DARK_GREY))
        d.line(u(-1, 0.9, 1, 0.9), fill=ink, width=lw)
    elif toy == 2:  # bubbles and their wand
        d.line(u(-0.9, 0.9, -0.2, 0.2), fill=col(accent), width=lw * 2)
        d.ellipse(u(-0.35, -0.05, 0.05, 0.35), outline=col(accent), width=lw * 2)
        for x, y, r in ((0.35, -0.3, 0.42), (-0.3, -0.65, 0.25), (0.7, 0.45, 0.22)):
            d.ellipse(u(x - r, y - r, x + r, y + r), fill=col((210, 240, 255)),
                      outline=col((150, 190, 240)), width=lw)
            d.arc(u(x - r * 0.6, y - r * 0.6, x, y), 180, 270, fill=D.WHITE, width=lw)
    elif toy == 3:  # crayons
        for k, c in enumerate([accent, (250, 90, 90), (250, 210, 60), (90, 170, 240)]):
            x = -0.75 + k * 0.5
            d.rectangle(u(x - 0.17, -0.55, x + 0.17, 0.9), fill=col(c), outline=ink, width=lw)
            d.polygon(u(x - 0.17, -0.55, x + 0.17, -0.55, x, -0.95), fill=col(c), outline=ink)
            d.rectangle(u(x - 0.17, 0.1, x + 0.17, 0.35), fill=white)
    elif toy == 4:  # glove and ball
        d.ellipse(u(-0.95, -0.7, 0.35, 0.9), fill=col(WOOD), outline=ink, width=lw)
        d.ellipse(u(-0.6, -0.35, 0, 0.55), fill=col(D.darker(WOOD, 0.2)))
        d.ellipse(u(0.15, -0.95, 0.95, -0.15), fill=white, outline=ink, width=lw)
        d.arc(u(0.05, -0.95, 0.55, -0.15), 300, 60, fill=col(accent), width=lw)
        d.arc(u(0.55, -0.95, 1.05, -0.15), 120, 240, fill=col(accent), width=lw)
    elif toy == 5:  # picture book
        d.polygon(u(0, -0.6, -1, -0.8, -1, 0.7, 0, 0.9), fill=col(accent), outline=ink)
        d.polygon(u(0, -0.6, 1, -0.8, 1, 0.7, 0, 0.9), fill=col(D.lighter(accent, 0.3)),
                  outline=ink)
        D.star(d, u(-0.5, 0), s * 0.28, white)
        D.heart(d, u(0.5, 0), s * 0.3, white)
    elif toy == 6:  # harmonica
        d.rounded_rectangle(u(-1, -0.35, 1, 0.35), radius=s * 0.12, fill=col(accent), outline=ink,
                            width=lw)
        d.rectangle(u(-0.9, -0.12, 0.9, 0.12), fill=col((230, 230, 235)))
        for k in range(8):
            x = -0.8 + k * 0.228
            d.rectangle(u(x, -0.08, x + 0.1, 0.08), fill=col(DARK_GREY))
        d.text(u(0.6, -0.75), "♪", font=D.font(max(10, int(s * 0.7))), fill=col(accent),
               anchor="mm")
    elif toy == 7:  # game console
        d.rounded_rectangle(u(-1, -0.55, 1, 0.55), radius=s * 0.4, fill=col(accent), outline=ink,
                            width=lw)
        d.rounded_rectangle(u(-0.4, -0.38, 0.4, 0.25), radius=6, fill=col((190, 230, 200)))
        d.rectangle(u(-0.82, -0.06, -0.52, 0.06), fill=col(DARK_GREY))
        d.rectangle(u(-0.73, -0.15, -0.61, 0.15), fill=col(DARK_GREY))
        for x, y in ((0.62, -0.1), (0.78, 0.08)):
            d.ellipse(u(x - 0.08, y - 0.08, x + 0.08, y + 0.08), fill=col((250, 90, 90)))
    else:  # gift box
        d.rectangle(u(-0.85, -0.35, 0.85, 0.9), fill=col(accent), outline=ink, width=lw)
        d.rectangle(u(-0.95, -0.6, 0.95, -0.3), fill=col(D.darker(accent, 0.15)), outline=ink,
                    width=lw)
        d.rectangle(u(-0.12, -0.6, 0.12, 0.9), fill=col(D.GOLD))
        d.ellipse(u(-0.55, -1, -0.02, -0.55), outline=col(D.GOLD), width=lw * 2)
        d.ellipse(u(0.02, -1, 0.55, -0.55), outline=col(D.GOLD), width=lw * 2)


def toy(size, toy_index, boy, variant=""):
    """A toy in a boy's version: plain (room and grid), "c" not given yet, "b" large (windows)."""
    w, h = size
    img, d = D.canvas(size)
    accent = D.BOY_COLOURS[boy]
    s = min(w, h) * 0.36
    if variant == "b":
        d.ellipse((4, 4, w - 5, h - 5), fill=D.lighter(accent, 0.8),
                  outline=D.lighter(accent, 0.4), width=4)
        _toy(d, toy_index, w / 2, h / 2 - h * 0.05, s * 0.95, accent)
        d.text((w / 2, h - 22), TOY_NAMES[toy_index], font=D.font(22),
               fill=D.darker(accent, 0.3), anchor="mm")
    elif variant == "c":
        _toy(d, toy_index, w / 2, h / 2, s, accent, grey=True)
        d.text((w / 2, h / 2), "?", font=D.font(int(h * 0.5)), fill=D.WHITE, anchor="mm",
               stroke_width=3, stroke_fill=(120, 120, 125))
    else:
        _toy(d, toy_index, w / 2, h / 2, s, accent)
    return img


def item(size, index, large=False):
    """The three items: toy fever (a box of toys), hand fever (a gold hand), condition keep."""
    w, h = size
    img, d = D.canvas(size)
    c = [(255, 150, 60), (250, 190, 40), (255, 110, 150)][index]
    d.ellipse((6, 6, w - 7, h - 7), fill=D.lighter(c, 0.7), outline=c, width=5)
    cx, cy, s = w / 2, h / 2 - h * 0.04, min(w, h) * 0.3
    u = D.Unit(cx, cy, s)
    if index == 0:
        d.rectangle(u(-1, 0, 1, 0.9), fill=(200, 120, 60), outline=(120, 70, 40), width=3)
        for k, (x, y) in enumerate(((-0.5, -0.2), (0.1, -0.55), (0.6, -0.15), (-0.1, 0.05))):
            _toy(d, k * 2, *u(x, y), s * 0.35, D.BOY_COLOURS[k % 3])
        D.sparkle(d, u(0.95, -0.8), s * 0.3, D.GOLD)
    elif index == 1:
        hand(d, cx, cy, s * 1.05, (250, 200, 60))
        D.sparkle(d, u(-0.95, -0.7), s * 0.3, D.WHITE)
        D.sparkle(d, u(0.9, 0.2), s * 0.22, D.WHITE)
    else:
        D.heart(d, (cx, cy), s * 0.95, (255, 100, 140), outline=D.WHITE, width=3)
        d.ellipse(u(0.25, 0.15, 1.05, 0.95), fill=D.WHITE, outline=(120, 120, 130), width=3)
        d.line(u(0.65, 0.55, 0.65, 0.3), fill=DARK_GREY, width=3)
        d.line(u(0.65, 0.55, 0.85, 0.6), fill=DARK_GREY, width=3)
    if large:
        d.text((w / 2, h - 24), ITEM_NAMES[index], font=D.font(24), fill=D.darker(c, 0.35),
               anchor="mm", stroke_width=2, stroke_fill=D.WHITE)
    return img


def hand(d, cx, cy, s, colour, outline=(150, 110, 80)):
    """An open hand seen from the back, fingers up."""
    u = D.Unit(cx, cy, s)
    lw = max(2, int(s / 14))
    style = dict(fill=colour, outline=outline, width=lw)
    d.rounded_rectangle(u(-0.55, -0.15, 0.5, 0.8), radius=s * 0.3, **style)
    for k in range(4):
        x = -0.45 + k * 0.3
        top = -0.9 if k in (1, 2) else -0.75
        d.rounded_rectangle(u(x - 0.12, top, x + 0.12, 0.1), radius=s * 0.12, **style)
    d.rounded_rectangle(u(0.35, -0.05, 0.9, 0.2), radius=s * 0.12, **style)
    d.rectangle(u(-0.5, -0.05, 0.45, 0.2), fill=colour)


def hand_picture(size, gold=False, pointer=False):
    w, h = size
    img, d = D.canvas(size)
    hand(d, w / 2, h / 2 + h * 0.05, min(w, h) * 0.42, (250, 200, 60) if gold else D.SKIN)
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
    wing = D.darker(body, 0.1)
    cx, cy, r = w / 2, h * 0.56, min(w, h) * 0.42
    u = D.Unit(cx, cy, r)
    if wings == "up":
        d.polygon(u(-0.5, -0.1, -1.15, -0.9, -0.9, 0.1), fill=wing)
        d.polygon(u(0.5, -0.1, 1.15, -0.9, 0.9, 0.1), fill=wing)
    d.ellipse(u(-1, -0.92, 1, 0.92), fill=body)
    for x in (-0.18, 0, 0.16):  # the tuft on its head
        d.polygon(u(x - 0.1, -0.86, x, -1.2 + abs(x), x + 0.1, -0.86), fill=body)
    if wings == "down":
        d.ellipse(u(-1.05, -0.05, -0.55, 0.5), fill=wing)
        d.ellipse(u(0.55, -0.05, 1.05, 0.5), fill=wing)
    if silhouette:
        return img
    eye = (50, 40, 40)
    for side in (-1, 1):
        x = side * 0.35
        if mood == "happy":
            d.arc(u(x - 0.14, -0.35, x + 0.14, -0.05), 200, 340, fill=eye, width=4)
        else:
            d.ellipse(u(x - 0.1, -0.32, x + 0.1, -0.08), fill=eye)
        cheek = x + side * 0.12
        d.ellipse(u(cheek - 0.12, 0.02, cheek + 0.12, 0.14), fill=(255, 160, 150))
    beak = 0.28 if mood in ("talk", "excited") else 0.16
    d.polygon(u(-0.16, -0.02, 0.16, -0.02, 0, beak), fill=(250, 140, 40))
    if mood == "excited":
        D.sparkle(d, u(1.0, -0.8), r * 0.25, (255, 120, 160))
        D.sparkle(d, u(-1.0, -0.6), r * 0.18, (255, 120, 160))
    return img


def heart_picture(size, full=True):
    w, h = size
    img, d = D.canvas(size)
    fill, outline = ((255, 90, 130), D.WHITE) if full else ((230, 220, 225), (200, 180, 190))
    D.heart(d, (w / 2, h / 2), min(w, h) * 0.46, fill, outline=outline, width=2)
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
        d.chord((w * 0.28, h * 0.5, w * 0.72, h * 0.82), 0, 180, fill=(200, 60, 80), outline=eye,
                width=2)
    return img


def power(size, full):
    """A stamina point: a lightning bolt on a disc (grey when spent)."""
    w, h = size
    img, d = D.canvas(size)
    d.ellipse((2, 2, w - 3, h - 3), fill=(255, 180, 40) if full else (200, 200, 205),
              outline=D.WHITE, width=3)
    bolt = [(0.56, 0.12), (0.28, 0.55), (0.48, 0.55), (0.4, 0.88), (0.74, 0.42), (0.53, 0.42)]
    d.polygon([(w * x, h * y) for x, y in bolt], fill=D.WHITE if full else (240, 240, 240))
    return img


def banner(size, text, colour, sub=None):
    """A big word banner: friendship up or down, the results, the stage's end."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (6, 10, w - 7, h - 7), h * 0.3, D.WHITE, outline=colour, width=6)
    size_text = D.fit_size(text, int(h * 0.5), w - 80, h * 0.6)
    D.caption(d, (w / 2, h / 2 - (h * 0.08 if sub else 0)), text, size_text, colour, D.WHITE, 3)
    if sub:
        D.caption(d, (w / 2, h * 0.76), sub, int(h * 0.15), D.darker(colour, 0.2))
    D.heart(d, (28, h * 0.3), h * 0.12, colour)
    D.heart(d, (w - 28, h * 0.72), h * 0.12, colour)
    D.sparkle(d, (w - 34, h * 0.26), h * 0.1, D.GOLD)
    return img


def tv(size):
    """The video offer picture: a television showing a play sign, at the bottom of a frame that
    leaves room above it for the window's title plate."""
    w, h = size
    img, d = D.canvas(size)
    t = h - w * 200 / 260  # the empty band on top
    th = h - t

    def y(f):
        return t + th * f

    D.rounded(d, (w * 0.1, y(0.18), w * 0.9, y(0.86)), 18, (255, 200, 90), outline=D.DARK,
              width=4)
    D.rounded(d, (w * 0.17, y(0.26), w * 0.72, y(0.78)), 12, (100, 180, 245))
    d.polygon([(w * 0.38, y(0.38)), (w * 0.38, y(0.66)), (w * 0.56, y(0.52))], fill=D.WHITE)
    for k in range(3):
        top = y(0.32 + k * 0.14)
        d.ellipse((w * 0.76, top, w * 0.84, top + w * 0.08), fill=D.DARK)
    d.line([(w * 0.35, y(0.02)), (w * 0.5, y(0.18)), (w * 0.65, y(0.02))], fill=D.DARK, width=4)
    d.text((w * 0.5, y(0.95)), "视频", font=D.font(int(th * 0.1)), fill=D.TEXT, anchor="mm")
    return img


def review(size):
    """The review request picture: five stars on a card."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (w * 0.08, h * 0.1, w * 0.92, h * 0.9), 24, (255, 240, 245), outline=D.PINK,
              width=4)
    for k in range(5):
        D.star(d, (w * (0.2 + 0.15 * k), h * 0.36), w * 0.06, D.GOLD,
               outline=D.darker(D.GOLD, 0.3), width=2)
    d.text((w / 2, h * 0.66), "请评价！", font=D.font(int(h * 0.16)), fill=D.PINK, anchor="mm")
    return img


def krkr(size):
    """Sparkles laid over another picture."""
    w, h = size
    img, d = D.canvas(size)
    spots = ((0.1, 0.15, 0.07), (0.9, 0.2, 0.06), (0.15, 0.85, 0.05), (0.88, 0.8, 0.07),
             (0.5, 0.05, 0.05), (0.05, 0.5, 0.04), (0.95, 0.5, 0.04))
    for k, (x, y, r) in enumerate(spots):
        D.sparkle(d, (w * x, h * y), min(w, h) * r * 1.6, D.GOLD if k % 2 else (255, 140, 180))
    return img


def coins(size):
    w, h = size
    img, d = D.canvas(size)
    r = min(w, h) * 0.2
    for x, y in ((0.3, 0.62), (0.55, 0.7), (0.72, 0.5), (0.42, 0.4), (0.62, 0.28)):
        cx, cy = w * x, h * y
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=D.GOLD, outline=D.darker(D.GOLD, 0.3),
                  width=3)
        D.star(d, (cx, cy), r * 0.55, D.WHITE)
    d.text((w / 2, h * 0.93), "星之币", font=D.font(int(h * 0.12)), fill=D.darker(D.GOLD, 0.4),
           anchor="mm")
    return img


def grandpa(size):
    """Grandpa, who runs the music festival: a picture character of the stories."""
    w, h = size
    img, d = D.canvas(size)
    r = w * 0.26
    u = D.Unit(w / 2, h * 0.3, r)
    silver = (230, 230, 230)
    d.rounded_rectangle(u(-1.3, 0.8, 1.3, (h - 4 - h * 0.3) / r), radius=r * 0.5,
                        fill=(150, 110, 80))
    d.polygon(u(-0.4, 0.8, 0.4, 0.8, 0, 1.8), fill=D.WHITE)
    d.ellipse(u(-1, -1, 1, 1), fill=D.SKIN, outline=D.SKIN_SHADE, width=3)
    d.pieslice(u(-1.02, -1.02, 1.02, 0.2), 160, 200, fill=silver)
    d.pieslice(u(-1.02, -1.02, 1.02, 0.2), 340, 20, fill=silver)
    d.chord(u(-0.7, 0.15, 0.7, 1.1), 0, 180, fill=(240, 240, 240))  # beard
    for x in (-0.38, 0.38):
        d.arc(u(x - 0.16, -0.2, x + 0.16, 0.05), 200, 340, fill=(60, 50, 50), width=4)
        d.ellipse(u(x - 0.28, -0.32, x + 0.28, 0.16), outline=(90, 70, 50), width=3)  # glasses
        d.line(u(x - 0.2, -0.42, x + 0.2, -0.48), fill=(220, 220, 220), width=6)
    d.ellipse(u(-0.1, 0.05, 0.1, 0.25), fill=D.SKIN_SHADE)
    d.text((w / 2, h - 30), "爷爷", font=D.font(int(w * 0.09)), fill=D.WHITE, anchor="mm")
    return img


def howto(size):
    """How to play the stage: the ring, the pointer over the star, and a tap."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (4, 4, w - 5, h - 5), 24, (255, 248, 240), outline=(250, 170, 120), width=4)
    r = min(w, h) * 0.3
    u = D.Unit(w * 0.36, h * 0.52, r)
    d.ellipse(u(-1, -1, 1, 1), outline=(255, 150, 180), width=10)
    D.star(d, u(0.7, -0.7), r * 0.22, D.GOLD, outline=D.darker(D.GOLD, 0.3), width=2)
    d.ellipse(u(0.5, -0.9, 0.9, -0.5), outline=(255, 60, 100), width=5)
    d.arc(u(-1.25, -1.25, 1.25, 1.25), 250, 300, fill=(120, 120, 130), width=5)
    hand(d, w * 0.8, h * 0.62, min(w, h) * 0.14, D.SKIN)
    d.text((w * 0.8, h * 0.3), "点击！", font=D.font(int(h * 0.09)), fill=D.PINK, anchor="mm")
    d.text((w / 2, h * 0.1), "指针和星星重合时点击", font=D.font(int(h * 0.065)), fill=D.TEXT,
           anchor="mm")
    return img


def tips(size, text, colour):
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (4, 4, w - 5, h - 5), 20, D.lighter(colour, 0.8), outline=colour, width=4)
    D.rounded(d, (16, 14, 120, 50), 16, colour)
    d.text((68, 32), "诀窍", font=D.font(24), fill=D.WHITE, anchor="mm")
    D.caption(d, (w / 2, h / 2 + 18), text, D.fit_size(text, 30, w - 40, h - 70), D.TEXT)
    return img


# The stage minigame: ring, pointer, time gauge, waiting plate.

def ring(size):
    """The ring the pointer runs on: radius 248, so that at the game's 1.05 scale it is 260."""
    w, h = size
    img, d = D.canvas(size)
    u = D.Unit(w / 2, h / 2, 1)
    r = 248
    d.ellipse(u(-r - 14, -r - 14, r + 14, r + 14), outline=(255, 200, 230), width=8)
    d.ellipse(u(-r - 6, -r - 6, r + 6, r + 6), outline=(255, 120, 170), width=12)
    for k in range(12):
        a = k * math.pi / 6
        D.sparkle(d, u((r + 30) * math.sin(a), -(r + 30) * math.cos(a)), 6, D.WHITE)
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
        return img
    d.ellipse((2, 2, w - 3, h - 3), fill=D.WHITE, outline=(90, 110, 160), width=5)
    u = D.Unit(w / 2, h / 2, w)
    for k in range(12):
        sx, sy = math.sin(k * math.pi / 6), -math.cos(k * math.pi / 6)
        d.line(u(0.38 * sx, 0.38 * sy, 0.44 * sx, 0.44 * sy), fill=(90, 110, 160), width=3)
    return img


def wait_plate(size):
    """The waiting plate of the video window; the game writes the countdown on it."""
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (0, 0, w - 1, h - 1), 20, (200, 200, 205), outline=(150, 150, 155), width=3)
    d.text((w / 2, 20), "下次视频", font=D.font(22), fill=D.WHITE, anchor="mm")
    return img


# Particle textures, white: the definitions colour them.

def particle(size, kind):
    w, h = size
    img, d = D.canvas(size)
    if kind == "kira":
        D.sparkle(d, (w / 2, h / 2), w * 0.48, D.WHITE)
    elif kind == "kami":
        d.rectangle((w * 0.15, h * 0.25, w * 0.85, h * 0.75), fill=D.WHITE)
    elif kind == "star":
        D.star(d, (w / 2, h / 2 + 1), w * 0.47, D.WHITE)
    else:
        D.heart(d, (w / 2, h / 2), w * 0.46, D.WHITE)
    return img
