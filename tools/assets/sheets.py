"""The four sprite sheets: their frames, packed into one picture each, and the sheet plist.

Sheet format (README, "Asset formats"): a dictionary with "texture" (the picture's asset path) and
"frames", a dictionary from frame name to the integer rectangle "x", "y", "w", "h", y from the top.
"""

from . import draw as D
from . import props as P
from . import scenes as S
from . import ui as U

AUDIO_CAPTIONS = {"bgm": "音乐", "se": "音效", "voice": "语音", "push": "通知"}
LEVEL_WORDS = ["关", "小", "中", "大"]


def audio_button(size, what, level):
    """A settings button: what it sets, and the level as lit bars and a word."""
    w, h = size
    colours = {"bgm": (255, 140, 170), "se": (250, 170, 70), "voice": (90, 170, 240),
               "push": (120, 200, 140)}
    c = colours[what]
    img = U.button(size, None, c if level else D.mix(c, D.GREY, 0.6))
    d = D.ImageDraw.Draw(img)
    D.caption(d, (w / 2, h * 0.26), AUDIO_CAPTIONS[what], int(h * 0.2), D.WHITE, D.darker(c, 0.4),
              2)
    for k in range(3):
        x = w * 0.25 + k * w * 0.2
        top = h * (0.62 - 0.08 * k)
        lit = D.WHITE if k < level else D.darker(c, 0.2)
        d.rectangle((x, top, x + w * 0.12, h * 0.7), fill=lit)
    D.caption(d, (w / 2, h * 0.83), LEVEL_WORDS[level], int(h * 0.14), D.WHITE, D.darker(c, 0.4), 1)
    return img


def logo(size):
    w, h = size
    img, d = D.canvas(size)
    D.rounded(d, (0, 0, w - 1, h - 1), h // 2, (255, 255, 255, 220), outline=D.PINK, width=4)
    d.text((w * 0.36, h / 2), "Sorvel", font=D.font(int(h * 0.5)), fill=D.PINK, anchor="mm")
    d.text((w * 0.76, h / 2), "音乐节", font=D.font(int(h * 0.3)), fill=D.TEXT, anchor="mm")
    return img


def attribute_button(size, word):
    """An attribute choice of the title scene: the word the boys will call the player."""
    w, h = size
    img, d = D.canvas(size)
    c = (90, 150, 240) if word == "哥哥" else (255, 120, 160)
    D.rounded(d, (4, 4, w - 5, h - 5), 24, D.lighter(c, 0.75), outline=c, width=5)
    D.caption(d, (w / 2, h * 0.42), word, int(h * 0.28), D.darker(c, 0.2))
    D.caption(d, (w / 2, h * 0.75), "叫我" + word, int(h * 0.12), D.TEXT)
    return img


def _levels(what):
    return [("b_%s%02d.png" % (what, level), (160, 160),
             lambda s, w=what, lv=level: audio_button(s, w, lv)) for level in range(4)]


SHEETS = {
    "img/loading": (1024, [
        ("main768_1024.png", (768, 1024), S.splash),
        ("hiyoko_black.png", (160, 150), lambda s: P.chick(s, silhouette=True)),
    ]),
    "img/tutorial": (512, [
        ("b_0.png", (150, 150), lambda s: attribute_button(s, "姐姐")),
        ("b_1.png", (150, 150), lambda s: attribute_button(s, "哥哥")),
        ("b_grow.png", (220, 80), lambda s: U.button(s, "培养他", "orange")),
        ("b_another.png", (220, 80), lambda s: U.button(s, "看看别人", "blue")),
        ("hand_tuto.png", (100, 100), lambda s: P.hand_picture(s, pointer=True)),
    ]),
    "img/share": (512, [
        ("logo01.png", (300, 80), logo),
    ]),
    "img/setting": (1024, _levels("bgm") + _levels("se") + _levels("voice") + _levels("push") + [
        ("b_review.png", (160, 80), lambda s: U.button(s, "微信推荐", "green")),
    ]),
}

PAD = 2


def pack(width, frames):
    """Shelf packing in table order: rows left to right, a new row when one is full."""
    x = y = row_h = 0
    places = {}
    for name, (w, h), _ in frames:
        if x + w > width:
            x, y, row_h = 0, y + row_h + PAD, 0
        places[name] = (x, y, w, h)
        x += w + PAD
        row_h = max(row_h, h)
    return places, y + row_h


def build(stem):
    """The sheet picture and its plist dictionary."""
    width, frames = SHEETS[stem]
    places, height = pack(width, frames)
    img, _ = D.canvas((width, height))
    for name, size, draw_frame in frames:
        picture = draw_frame(size)
        assert picture.size == size, (name, picture.size, size)
        x, y, _, _ = places[name]
        img.alpha_composite(picture, (x, y))
    plist = {
        "texture": stem + ".png",
        "frames": {name: {"x": x, "y": y, "w": w, "h": h} for name, (x, y, w, h) in places.items()},
    }
    return img, plist

