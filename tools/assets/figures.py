"""The three boys as simple drawn figures: body (hair, clothes by costume) and faces.

A figure is laid out from its canvas size alone, so a face picture drawn on a canvas of the body's
size lands exactly on the body's head when both are centred on each other, as the game does.
Each boy has his palette colour and his own hair; each costume its own clothes and a "C<n>" tag.
"""

import math

from . import draw as D

HAIR = [(150, 80, 40), (40, 55, 95), (120, 90, 50)]

# Face expressions: eyes, mouth and extras by face name.
FACES = {
    "face1": ("open", "smile", ()),
    "face2": ("open", "grin", ()),
    "face3": ("wide", "o", ()),
    "face4": ("happy", "open_smile", ("sparkle",)),
    "face5": ("sad", "frown", ("tears",)),
    "face6": ("angry", "pout", ()),
    "face7": ("wink", "cat", ()),
    "face8": ("open", "smile", ("blush",)),
    "face9": ("half", "wavy", ("blush",)),
    "face10": ("side", "flat", ()),
    # Still faces: their keys are longer than 9 bytes, so the game shows them without blinking.
    "laughing": ("happy", "laugh", ("blush",)),
    "shocked": ("wide", "open", ("sweat",)),
}
BLINK_FACES = ["face%d" % i for i in range(1, 11)]
STILL_FACES = ["laughing", "shocked"]

# Small-form faces by picture number: 0 blink, 2 to 5 the moods 1 to 4 (3 also the idle face).
MINI_FACES = {
    0: ("closed", "smile", ()),
    2: ("sad", "frown", ()),
    3: ("open", "smile", ()),
    4: ("happy", "open_smile", ()),
    5: ("happy", "laugh", ("blush", "sparkle")),
}

COSTUME_NAMES = ["T恤", "条纹衫", "西装", "舞台装"]


class Geometry:
    """Head centre and unit (head radius) of a standing figure on a canvas."""

    def __init__(self, w, h, scale=1.0, cx=None, top=None):
        self.r = min(w * 0.34, h * 0.92 / 4.8) * scale
        self.cx = w / 2 if cx is None else cx
        self.hy = (h * 0.04 if top is None else top) + 1.15 * self.r

    @property
    def torso_top(self):
        return self.hy + self.r * 0.85

    @property
    def torso_bottom(self):
        return self.hy + self.r * 2.55


def _ellipse(d, cx, cy, rx, ry, fill, outline=None, width=0):
    d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=fill, outline=outline, width=width)


def draw_back_hair(d, g, boy):
    r, cx, cy = g.r, g.cx, g.hy
    hair = HAIR[boy]
    if boy == 1:
        d.rounded_rectangle((cx - r * 1.08, cy - r * 1.02, cx + r * 1.08, cy + r * 0.75),
                            radius=r * 0.6, fill=hair)
    elif boy == 2:
        for a in range(150, 400, 25):
            t = math.radians(a)
            _ellipse(d, cx + r * 0.88 * math.cos(t), cy - r * 0.1 + r * 0.85 * math.sin(t),
                     r * 0.32, r * 0.32, hair)
    else:
        d.ellipse((cx - r * 1.06, cy - r * 1.1, cx + r * 1.06, cy + r * 0.45), fill=hair)


def draw_head(d, g):
    r, cx, cy = g.r, g.cx, g.hy
    _ellipse(d, cx - r * 0.95, cy + r * 0.12, r * 0.16, r * 0.2, D.SKIN_SHADE)
    _ellipse(d, cx + r * 0.95, cy + r * 0.12, r * 0.16, r * 0.2, D.SKIN_SHADE)
    _ellipse(d, cx, cy, r * 0.95, r * 0.92, D.SKIN, outline=D.SKIN_SHADE, width=max(1, int(r / 40)))


def draw_front_hair(d, g, boy):
    r, cx, cy = g.r, g.cx, g.hy
    hair = HAIR[boy]
    if boy == 0:
        # Spiky: a crown of points over a fringe of three triangles.
        pts = []
        for i in range(9):
            a = math.pi + math.pi * i / 8
            rr = r * (1.32 if i % 2 else 0.98)
            pts.append((cx + rr * math.cos(a), cy - r * 0.1 + rr * math.sin(a)))
        d.polygon(pts + [(cx + r * 0.98, cy - r * 0.1)], fill=hair)
        d.pieslice((cx - r, cy - r * 1.05, cx + r, cy + r * 0.6), 180, 360, fill=hair)
        for i in range(-2, 3):
            x = cx + i * r * 0.36
            d.polygon([(x - r * 0.26, cy - r * 0.45), (x + r * 0.26, cy - r * 0.45),
                       (x + r * 0.05, cy - r * 0.1)], fill=hair)
    elif boy == 1:
        # Neat: a smooth cap with a fringe swept to one side.
        d.pieslice((cx - r * 1.02, cy - r * 1.05, cx + r * 1.02, cy + r * 0.7), 180, 360, fill=hair)
        d.polygon([(cx - r * 0.98, cy - r * 0.35), (cx + r * 0.7, cy - r * 0.5),
                   (cx - r * 0.55, cy + r * 0.02)], fill=hair)
        d.rectangle((cx - r * 1.02, cy - r * 0.4, cx - r * 0.82, cy + r * 0.55), fill=hair)
        d.rectangle((cx + r * 0.82, cy - r * 0.4, cx + r * 1.02, cy + r * 0.55), fill=hair)
    else:
        # Fluffy: round puffs along the top and a curled cowlick.
        d.pieslice((cx - r * 0.98, cy - r * 1.0, cx + r * 0.98, cy + r * 0.55), 180, 360, fill=hair)
        for i in range(7):
            x = cx - r * 0.75 + i * r * 0.25
            _ellipse(d, x, cy - r * 0.42 + abs(i - 3) * r * 0.03, r * 0.2, r * 0.2, hair)
        w = max(2, int(r * 0.09))
        d.arc((cx - r * 0.05, cy - r * 1.5, cx + r * 0.45, cy - r * 0.95), 120, 420, fill=hair,
              width=w)


def _limb(d, p0, p1, width, fill):
    d.line([p0, p1], fill=fill, width=int(width))
    _ellipse(d, p1[0], p1[1], width / 2, width / 2, fill)
    _ellipse(d, p0[0], p0[1], width / 2, width / 2, fill)


ARM_POSES = {
    # (left hand, right hand) offsets from the shoulders, in head radii.
    "stand": ((-0.35, 1.2), (0.35, 1.2)),
    "arms_up": ((-0.6, -1.0), (0.6, -1.0)),
    "one_up": ((-0.4, 1.15), (0.55, -1.05)),
    "wave": ((-0.35, 1.2), (0.7, -0.7)),
    "mic": ((-0.35, 1.2), (0.1, -0.05)),
    "run1": ((-0.9, 0.3), (0.6, 0.9)),
    "run2": ((-0.6, 0.9), (0.9, 0.3)),
}
LEG_POSES = {
    "stand": ((-0.28, 0.0), (0.28, 0.0)),
    "run1": ((-0.7, -0.2), (0.45, 0.05)),
    "run2": ((-0.45, 0.05), (0.7, -0.2)),
    "hop": ((-0.4, -0.15), (0.4, -0.15)),
}


def _sleeve_colour(boy, costume):
    c = D.BOY_COLOURS[boy]
    return [c, c, (45, 55, 90), (250, 250, 250)][costume]


def draw_body(d, g, boy, costume, arms="stand", legs="stand"):
    """Legs, torso with the costume's clothes, arms and the costume tag, head-less."""
    r, cx = g.r, g.cx
    c = D.BOY_COLOURS[boy]
    top, bottom = g.torso_top, g.torso_bottom
    tw = r * 0.78
    # Legs and shoes.
    trousers = [(70, 70, 90), (70, 110, 180), (120, 120, 130), D.lighter(c, 0.6)][costume]
    for dx, lift in LEG_POSES[legs]:
        x0 = cx + dx * r * 0.5
        foot = (cx + dx * r, bottom + r * (0.95 + lift))
        _limb(d, (x0, bottom - r * 0.1), foot, r * 0.42, trousers)
        _ellipse(d, foot[0], foot[1] + r * 0.12, r * 0.28, r * 0.15, (90, 60, 50))
    # Arms behind the torso edge.
    sleeve = _sleeve_colour(boy, costume)
    for side, (hx, hy) in zip((-1, 1), ARM_POSES[arms]):
        shoulder = (cx + side * tw * 0.92, top + r * 0.25)
        hand = (shoulder[0] + hx * r, shoulder[1] + hy * r)
        _limb(d, shoulder, hand, r * 0.34, sleeve)
        _ellipse(d, hand[0], hand[1], r * 0.17, r * 0.17, D.SKIN)
    # Torso.
    box = (cx - tw, top, cx + tw, bottom)
    if costume == 0:
        d.rounded_rectangle(box, radius=r * 0.3, fill=c)
        d.pieslice((cx - r * 0.3, top - r * 0.2, cx + r * 0.3, top + r * 0.3), 0, 180, fill=D.SKIN)
        D.star(d, (cx, (top + bottom) / 2), r * 0.3, D.lighter(c, 0.6))
    elif costume == 1:
        d.rounded_rectangle(box, radius=r * 0.3, fill=c)
        stripe = r * 0.22
        y = top + stripe * 0.5
        while y < bottom - stripe * 0.3:
            d.rectangle((cx - tw + 2, y, cx + tw - 2, y + stripe * 0.5), fill=(255, 255, 255))
            y += stripe
        d.pieslice((cx - r * 0.3, top - r * 0.2, cx + r * 0.3, top + r * 0.3), 0, 180, fill=D.SKIN)
    elif costume == 2:
        d.rounded_rectangle(box, radius=r * 0.25, fill=(45, 55, 90))
        d.polygon([(cx - r * 0.4, top), (cx + r * 0.4, top), (cx, top + r * 1.0)],
                  fill=(255, 255, 255))
        d.polygon([(cx - r * 0.1, top + r * 0.1), (cx + r * 0.1, top + r * 0.1),
                   (cx + r * 0.14, top + r * 0.8), (cx, top + r * 0.95),
                   (cx - r * 0.14, top + r * 0.8)], fill=c)
        for k in range(2):
            _ellipse(d, cx + r * 0.25, top + r * (1.2 + 0.35 * k), r * 0.06, r * 0.06, D.GOLD)
    else:
        d.rounded_rectangle(box, radius=r * 0.3, fill=(250, 250, 250), outline=D.GOLD,
                            width=max(2, int(r * 0.08)))
        d.rectangle((cx - r * 0.08, top, cx + r * 0.08, bottom), fill=D.GOLD)
        for sx, sy in ((-0.45, 0.5), (0.45, 0.9), (-0.4, 1.35), (0.42, 1.5)):
            D.star(d, (cx + sx * r, top + sy * r), r * 0.16, c)
        u = D.Unit(cx, top, r)
        d.polygon(u(-0.3, 0.05, 0, 0.18, -0.3, 0.32), fill=c)  # bow tie
        d.polygon(u(0.3, 0.05, 0, 0.18, 0.3, 0.32), fill=c)
    # Costume tag.
    size = max(10, int(r * 0.24))
    tx, ty = cx + tw * 0.55, bottom - r * 0.3
    d.rounded_rectangle((tx - size * 0.95, ty - size * 0.62, tx + size * 0.95, ty + size * 0.62),
                        radius=size * 0.3, fill=(255, 255, 255), outline=D.darker(c), width=1)
    d.text((tx, ty), "C%d" % costume, font=D.font(size), fill=D.darker(c), anchor="mm")


def draw_hair_and_head(d, g, boy):
    draw_back_hair(d, g, boy)
    draw_head(d, g)
    draw_front_hair(d, g, boy)


def _eye(d, x, y, s, kind, look=0.0):
    dark = (50, 40, 45)
    w = max(2, int(s * 0.35))
    if kind in ("open", "side", "angry", "sad"):
        _ellipse(d, x, y, s * 0.75, s, dark)
        _ellipse(d, x + s * (0.25 + look), y - s * 0.35, s * 0.28, s * 0.28, (255, 255, 255))
    elif kind == "wide":
        _ellipse(d, x, y, s * 0.95, s * 1.15, (255, 255, 255), outline=dark, width=w)
        _ellipse(d, x, y, s * 0.45, s * 0.45, dark)
    elif kind == "half":
        d.chord((x - s * 0.75, y - s, x + s * 0.75, y + s), 0, 180, fill=dark)
        d.line([(x - s * 0.85, y), (x + s * 0.85, y)], fill=dark, width=w)
    elif kind == "closed":
        d.arc((x - s * 0.8, y - s * 0.6, x + s * 0.8, y + s * 0.6), 10, 170, fill=dark, width=w)
    elif kind == "happy":
        d.arc((x - s * 0.8, y - s * 0.3, x + s * 0.8, y + s * 1.2), 200, 340, fill=dark, width=w)
    elif kind == "dizzy":
        for k in range(3):
            rr = s * (0.3 + 0.3 * k)
            d.arc((x - rr, y - rr, x + rr, y + rr), 30 * k, 30 * k + 300, fill=dark,
                  width=max(1, w // 2))


def draw_face(d, g, expression, boy):
    """Eyes, brows, mouth and extras on the head of geometry g."""
    eyes, mouth, extras = expression
    r, cx, cy = g.r, g.cx, g.hy
    s = r * 0.14
    ey = cy + r * 0.12
    dark = (50, 40, 45)
    lw = max(2, int(r * 0.05))
    look = 0.35 if eyes == "side" else 0.0
    for side in (-1, 1):
        x = cx + side * r * 0.38
        kind = eyes
        if eyes == "wink":
            kind = "open" if side < 0 else "closed"
        _eye(d, x + look * s, ey, s, kind, look)
        # Brows.
        by = ey - s * 1.9
        if eyes == "angry":
            d.line([(x - side * s, by - s * 0.3), (x + side * s, by + s * 0.4)], fill=HAIR[boy],
                   width=lw)
        elif eyes == "sad":
            d.line([(x - side * s, by + s * 0.4), (x + side * s, by - s * 0.3)], fill=HAIR[boy],
                   width=lw)
        elif eyes == "wide":
            d.arc((x - s, by - s * 0.8, x + s, by + s * 0.4), 200, 340, fill=HAIR[boy], width=lw)
    my = cy + r * 0.52
    mw = r * 0.22
    red = (200, 70, 80)
    if mouth == "smile":
        d.arc((cx - mw, my - mw * 0.8, cx + mw, my + mw * 0.5), 20, 160, fill=dark, width=lw)
    elif mouth == "grin":
        d.chord((cx - mw * 1.2, my - mw * 0.6, cx + mw * 1.2, my + mw * 0.9), 0, 180,
                fill=(255, 255, 255), outline=dark, width=lw)
    elif mouth == "open_smile":
        d.chord((cx - mw, my - mw * 0.5, cx + mw, my + mw), 0, 180, fill=red, outline=dark,
                width=lw)
    elif mouth == "laugh":
        d.chord((cx - mw * 1.3, my - mw * 0.7, cx + mw * 1.3, my + mw * 1.3), 0, 180, fill=red,
                outline=dark, width=lw)
    elif mouth == "o":
        _ellipse(d, cx, my + mw * 0.1, mw * 0.4, mw * 0.5, red, outline=dark, width=lw)
    elif mouth == "open":
        _ellipse(d, cx, my + mw * 0.2, mw * 0.6, mw * 0.75, red, outline=dark, width=lw)
    elif mouth == "frown":
        d.arc((cx - mw, my, cx + mw, my + mw * 1.2), 200, 340, fill=dark, width=lw)
    elif mouth == "flat":
        d.line([(cx - mw * 0.6, my + mw * 0.2), (cx + mw * 0.6, my + mw * 0.2)], fill=dark,
               width=lw)
    elif mouth == "pout":
        d.arc((cx - mw * 0.5, my, cx + mw * 0.5, my + mw * 0.8), 200, 340, fill=dark, width=lw)
        _ellipse(d, cx + r * 0.55, cy + r * 0.4, r * 0.12, r * 0.1, D.lighter(D.FRIENDLY, 0.2))
    elif mouth == "cat":
        d.arc((cx - mw, my - mw * 0.4, cx, my + mw * 0.4), 20, 160, fill=dark, width=lw)
        d.arc((cx, my - mw * 0.4, cx + mw, my + mw * 0.4), 20, 160, fill=dark, width=lw)
    elif mouth == "wavy":
        pts = [(cx - mw + i * mw / 4, my + (mw * 0.15 if i % 2 else -mw * 0.05)) for i in range(9)]
        d.line(pts, fill=dark, width=lw)
    if "blush" in extras:
        for side in (-1, 1):
            _ellipse(d, cx + side * r * 0.6, cy + r * 0.38, r * 0.16, r * 0.08,
                     (255, 150, 160))
    if "tears" in extras:
        for side in (-1, 1):
            x = cx + side * r * 0.42
            d.polygon([(x, ey + s), (x - s * 0.5, ey + s * 2.4), (x + s * 0.5, ey + s * 2.4)],
                      fill=(120, 190, 255))
    if "sweat" in extras:
        x, y = cx + r * 0.8, cy - r * 0.45
        d.polygon([(x, y - s * 1.2), (x - s * 0.6, y + s * 0.3), (x + s * 0.6, y + s * 0.3)],
                  fill=(150, 210, 255))
        _ellipse(d, x, y + s * 0.3, s * 0.6, s * 0.6, (150, 210, 255))
    if "sparkle" in extras:
        D.sparkle(d, (cx - r * 1.05, cy - r * 0.7), r * 0.18, D.GOLD)
        D.sparkle(d, (cx + r * 1.1, cy - r * 0.35), r * 0.13, D.GOLD)


def blink_frame(expression, frame):
    """Story faces blink: frame 1 is the face itself, 2 half-closed, 3 closed."""
    eyes, mouth, extras = expression
    if frame == 2:
        eyes = "half"
    elif frame == 3:
        eyes = "closed"
    return eyes, mouth, extras


def figure(size, boy, costume, arms="stand", legs="stand", expression=None, scale=1.0, cx=None,
           top=None):
    """A whole figure (body, head, optional face) on its own transparent canvas."""
    img, d = D.canvas(size)
    g = Geometry(size[0], size[1], scale, cx, top)
    draw_body(d, g, boy, costume, arms, legs)
    draw_hair_and_head(d, g, boy)
    if expression is not None:
        draw_face(d, g, expression, boy)
    return img


def body(size, boy, costume):
    """A body picture: the figure without face (the face is its own picture)."""
    return figure(size, boy, costume)


def face_layer(size, boy, expression, tag=None):
    """A face picture of the body's size: only the features, placed on the body's head."""
    img, d = D.canvas(size)
    g = Geometry(size[0], size[1])
    draw_face(d, g, expression, boy)
    if tag:
        d.text((size[0] - 6, size[1] - 6), tag, font=D.font(max(12, int(size[1] / 40))),
               fill=(120, 120, 120, 200), anchor="rd")
    return img


# Pictures built from the figure.

def mini_whole(size, boy, face_number):
    """A small-form boy in his first costume with one of his small faces (selection, windows)."""
    return figure(size, boy, 0, expression=MINI_FACES[face_number])


def portrait(size, boy, costume):
    """The profile portrait in a costume, waving."""
    return figure(size, boy, costume, arms="wave", expression=FACES["face2"])


def lesson_pose(size, boy, kind, frame):
    """The two frames of a lesson picture: singing, dancing or running, on a soft backdrop."""
    w, h = size
    img, d = D.canvas(size)
    c = D.BOY_COLOURS[boy]
    d.ellipse((10, 10, w - 11, h - 11), fill=D.lighter(c, 0.82))
    if kind == "sing":
        arms, legs, expression = "mic", "stand", ("closed" if frame == 2 else "open", "open", ())
    elif kind == "dance":
        arms = "arms_up" if frame == 1 else "one_up"
        legs, expression = "hop" if frame == 1 else "stand", FACES["face4"]
    elif kind == "dash":
        arms, legs, expression = "run%d" % frame, "run%d" % frame, FACES["face2"]
    else:
        arms, legs, expression = "wave", "stand", FACES["face1"]
    fig = figure((int(w * 0.7), int(h * 0.92)), boy, 0, arms, legs, expression)
    lift = 8 if frame == 2 and kind == "dance" else 0
    img.alpha_composite(fig, (int(w * 0.15), int(h * 0.04) - lift))
    d = D.ImageDraw.Draw(img)
    g = Geometry(int(w * 0.7), int(h * 0.92))
    if kind == "sing":
        mx, my = w * 0.15 + g.cx + g.r * 0.2, h * 0.04 + g.torso_top + g.r * 0.1
        d.ellipse((mx - 12, my - 30, mx + 12, my - 6), fill=(80, 80, 90))
        d.rectangle((mx - 4, my - 8, mx + 4, my + 30), fill=(60, 60, 70))
        for k in range(3):
            x = w * (0.18 + 0.3 * k) + (15 if frame == 2 else 0)
            y = h * (0.2 + 0.08 * ((k + frame) % 2))
            d.text((x, y), "♪", font=D.font(40), fill=c, anchor="mm")
    elif kind == "dash":
        for k in range(4):
            y = h * (0.45 + 0.1 * k)
            x0 = w * 0.04 + (20 if frame == 2 else 0)
            d.line([(x0, y), (x0 + w * 0.14, y)], fill=D.darker(c, 0.1), width=5)
    elif kind == "dance":
        for k in range(2):
            D.sparkle(d, (w * (0.15 + 0.7 * k), h * (0.2 if frame == 1 else 0.3)), 14, c)
    label = {"sing": "唱歌", "dance": "跳舞", "dash": "跑步", "outing": "外出"}[kind]
    D.rounded(d, (14, h - 56, 110, h - 14), 16, c)
    d.text((62, h - 35), label, font=D.font(24), fill=D.WHITE, anchor="mm")
    return img


def dancer(size, boy, costume, frame):
    """The stage dancer: frame 1 arms up, frame 2 one arm up (shown after each half turn)."""
    return figure(size, boy, costume, "arms_up" if frame == 1 else "one_up",
                  "hop" if frame == 1 else "stand", FACES["face4" if frame == 1 else "face2"])


def costume_button(size, boy, costume):
    """A costume button of the profile page: the upper half of the boy in that costume."""
    w, h = size
    img, d = D.canvas(size)
    c = D.BOY_COLOURS[boy]
    D.rounded(d, (2, 2, w - 3, h - 3), 20, D.lighter(c, 0.8), outline=c, width=4)
    fig = figure((w, int(h * 1.7)), boy, costume, expression=FACES["face1"], top=h * 0.06)
    img.alpha_composite(fig.crop((0, 0, w, h - 8)), (0, 4))
    d = D.ImageDraw.Draw(img)
    D.rounded(d, (6, h - 34, w - 7, h - 7), 12, c)
    d.text((w / 2, h - 20), COSTUME_NAMES[costume], font=D.font(18), fill=D.WHITE, anchor="mm")
    return img


def boy_icon(size, boy):
    """The album icon: the boy's head in a ring of his colour."""
    w, h = size
    img, d = D.canvas(size)
    c = D.BOY_COLOURS[boy]
    d.ellipse((3, 3, w - 4, h - 4), fill=D.lighter(c, 0.75), outline=c, width=6)
    g = Geometry(w, h)
    g.r, g.hy = w * 0.3, h * 0.52
    draw_hair_and_head(d, g, boy)
    draw_face(d, g, FACES["face1"], boy)
    return img


def name_plate(size, boy):
    w, h = size
    img, d = D.canvas(size)
    c = D.BOY_COLOURS[boy]
    D.rounded(d, (0, 4, w - 1, h - 1), h // 2, D.darker(c, 0.25))
    D.rounded(d, (0, 0, w - 1, h - 5), h // 2, c, outline=D.WHITE, width=3)
    D.star(d, (h * 0.5, (h - 5) / 2), h * 0.25, D.WHITE)
    d.text((w / 2 + h * 0.2, (h - 5) / 2), D.BOY_NAMES[boy], font=D.font(int(h * 0.5)),
           fill=D.WHITE, anchor="mm")
    return img



def lwf_frame(size, boy, costume, state, frame):
    """A frame of the petting face: a close-up drawn for a stage of the picture's size.

    The stage is drawn with y from its top; the head sits in the stage's upper third so that, with
    the stage's lower-left corner at the node's place (the petting screen puts it 150 below the
    screen's lower edge), the top of the head falls inside the petting screen's head area.
    """
    w, h = size
    img, d = D.canvas(size)
    g = Geometry(w, h)
    g.r, g.hy = w * 0.35, h * 0.33
    draw_body(d, g, boy, costume)
    draw_hair_and_head(d, g, boy)
    expressions = {
        1: [FACES["face1"], ("closed", "smile", ())],
        2: [("happy", "open_smile", ("blush",)), ("happy", "laugh", ("blush",))],
        3: [("wide", "o", ()), ("wide", "open", ("sweat",))],
        4: [("dizzy", "wavy", ("blush",)), ("dizzy", "laugh", ("blush",))],
        5: [("happy", "laugh", ("blush", "sparkle")), ("happy", "grin", ("blush",))],
    }
    draw_face(d, g, expressions[state][frame], boy)
    if state == 2:
        for k in range(3):
            D.heart(d, (w * (0.18 + 0.32 * k), h * (0.12 + 0.04 * ((k + frame) % 2))), 22, D.PINK)
    elif state == 3 and frame == 1:
        d.text((w * 0.85, h * 0.1), "！", font=D.font(80), fill=D.RED, anchor="mm")
    elif state == 4:
        for k in range(4):
            D.sparkle(d, (w * (0.1 + 0.27 * k), h * 0.1 + 30 * ((k + frame) % 2)), 20, D.GOLD)
    d.text((w - 12, h - 12), "%s%d_%d" % (LWF_NAMES[boy], costume, state), font=D.font(22),
           fill=(120, 120, 120, 200), anchor="rd")
    return img


LWF_NAMES = ["yuuma", "hiroto", "kanata"]
