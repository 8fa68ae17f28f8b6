"""Backgrounds: the room, the practice studio, the stage and the story places, each with a sign."""


from . import draw as D


def _sign(d, text, xy=(18, 18)):
    """A small wooden sign naming the place, so a screenshot tells where a page plays."""
    w = D.text_size(text, 22)[0] + 26
    x, y = xy
    D.rounded(d, (x, y, x + w, y + 36), 10, (190, 140, 90), outline=(120, 80, 50), width=2)
    d.text((x + w / 2, y + 18), text, font=D.font(22), fill=D.WHITE, anchor="mm")


def _window(d, box, sky=(160, 210, 250)):
    x0, y0, x1, y1 = box
    d.rectangle(box, fill=sky, outline=(250, 250, 250), width=10)
    d.line([((x0 + x1) / 2, y0), ((x0 + x1) / 2, y1)], fill=(250, 250, 250), width=8)
    d.line([(x0, (y0 + y1) / 2), (x1, (y0 + y1) / 2)], fill=(250, 250, 250), width=8)
    d.ellipse((x0 + 20, y0 + 25, x0 + 90, y0 + 60), fill=(255, 255, 255))


def room(size, variant=1):
    w, h = size
    img, d = D.canvas(size, (255, 240, 225, 255))
    wall = (255, 236, 214) if variant == 1 else (230, 240, 255)
    d.rectangle((0, 0, w, h * 0.62), fill=wall)
    for x in range(0, w, 50):
        d.line([(x, 0), (x, h * 0.62)], fill=D.mix(wall, (240, 200, 180), 0.3), width=3)
    d.rectangle((0, h * 0.62, w, h), fill=(215, 170, 120))
    for y in range(int(h * 0.62), h, 46):
        d.line([(0, y), (w, y)], fill=(190, 145, 100), width=3)
    _window(d, (w * 0.12, h * 0.16, w * 0.46, h * 0.38))
    # Shelf with a few toys and a poster of the festival.
    d.rectangle((w * 0.58, h * 0.3, w * 0.92, h * 0.32), fill=(170, 120, 80))
    d.ellipse((w * 0.62, h * 0.25, w * 0.68, h * 0.3), fill=(250, 120, 100))
    d.rectangle((w * 0.74, h * 0.24, w * 0.8, h * 0.3), fill=(110, 170, 240))
    D.star(d, (w * 0.86, h * 0.27), 16, D.GOLD)
    D.rounded(d, (w * 0.6, h * 0.08, w * 0.9, h * 0.22), 8, D.WHITE, outline=D.PINK, width=4)
    d.text((w * 0.75, h * 0.15), "音乐节", font=D.font(28), fill=D.PINK, anchor="mm")
    # Rug.
    d.ellipse((w * 0.1, h * 0.72, w * 0.9, h * 0.9), fill=(250, 190, 200), outline=(240, 150, 170),
              width=6)
    _sign(d, "房间" if variant == 1 else "客厅", (18, h * 0.5))
    return img


def studio(size, png=False):
    """The practice studio: mirror, barre, speakers (scene_lesson.png and scene_lesson01.jpg)."""
    w, h = size
    img, d = D.canvas(size, (236, 232, 250, 255))
    d.rectangle((0, h * 0.64, w, h), fill=(200, 160, 120))
    for x in range(0, w, 70):
        d.line([(x, h * 0.64), (x - 120, h)], fill=(180, 140, 100), width=3)
    d.rectangle((w * 0.06, h * 0.14, w * 0.94, h * 0.58), fill=(210, 230, 245),
                outline=(170, 170, 190), width=8)
    for k in range(4):
        x = w * (0.2 + 0.2 * k)
        d.line([(x, h * 0.16), (x - 40, h * 0.56)], fill=(235, 245, 255), width=10)
    d.line([(0, h * 0.5), (w, h * 0.5)], fill=(150, 110, 70), width=10)
    for x in (w * 0.04, w * 0.84):
        D.rounded(d, (x, h * 0.6, x + w * 0.12, h * 0.72), 8, (60, 60, 70))
        d.ellipse((x + 12, h * 0.62, x + w * 0.12 - 12, h * 0.68), fill=(120, 120, 130))
    for k, (x, y) in enumerate(((0.2, 0.08), (0.5, 0.06), (0.8, 0.09))):
        d.text((w * x, h * y), "♪", font=D.font(44), fill=(190, 150, 230), anchor="mm")
    _sign(d, "练习室", (18, h * 0.66))
    return img


def stage(size):
    w, h = size
    img, d = D.canvas(size, (40, 30, 70, 255))
    for k in range(5):
        x = w * (0.1 + 0.2 * k)
        d.polygon([(x, 0), (x - 90, h * 0.85), (x + 90, h * 0.85)], fill=(70, 60, 110))
    d.rectangle((0, h * 0.78, w, h), fill=(120, 70, 50))
    d.rectangle((0, h * 0.78, w, h * 0.8), fill=(200, 150, 90))
    for side in (0, 1):
        x0 = 0 if side == 0 else w * 0.84
        d.rectangle((x0, 0, x0 + w * 0.16, h * 0.8), fill=(190, 40, 70))
        for k in range(4):
            xx = x0 + k * w * 0.04
            d.line([(xx, 0), (xx, h * 0.8)], fill=(150, 25, 55), width=4)
    d.rectangle((0, 0, w, h * 0.06), fill=(190, 40, 70))
    for k in range(12):
        D.star(d, (w * (k + 0.5) / 12, h * 0.1 + 16 * (k % 2)), 10, D.GOLD)
    _sign(d, "舞台", (w * 0.2, h * 0.9))
    return img


def park(size):
    w, h = size
    img, d = D.canvas(size, (170, 220, 255, 255))
    d.ellipse((w * 0.65, h * 0.05, w * 0.85, h * 0.15), fill=(255, 230, 120))
    d.rectangle((0, h * 0.6, w, h), fill=(130, 200, 110))
    d.ellipse((-w * 0.2, h * 0.5, w * 0.6, h * 0.75), fill=(120, 190, 100))
    d.rectangle((w * 0.2, h * 0.3, w * 0.26, h * 0.62), fill=(140, 100, 60))
    d.ellipse((w * 0.05, h * 0.14, w * 0.42, h * 0.38), fill=(80, 170, 90))
    d.rectangle((w * 0.55, h * 0.64, w * 0.9, h * 0.66), fill=(160, 110, 70))
    d.rectangle((w * 0.57, h * 0.66, w * 0.59, h * 0.72), fill=(160, 110, 70))
    d.rectangle((w * 0.86, h * 0.66, w * 0.88, h * 0.72), fill=(160, 110, 70))
    for k in range(6):
        x = w * (0.1 + 0.15 * k)
        d.ellipse((x, h * 0.8, x + 14, h * 0.81 + 14), fill=(255, 240, 120))
    _sign(d, "公园", (18, h * 0.66))
    return img


def festival(size, night=False):
    w, h = size
    sky = (40, 50, 110) if night else (255, 210, 170)
    img, d = D.canvas(size, sky + (255,))
    if night:
        for k in range(40):
            x = (k * 137) % w
            y = (k * 71) % int(h * 0.5)
            D.sparkle(d, (x, y), 4 + k % 4, (255, 255, 220))
        d.ellipse((w * 0.7, h * 0.06, w * 0.86, h * 0.14), fill=(255, 250, 200))
    d.rectangle((0, h * 0.66, w, h), fill=(150, 110, 90) if not night else (80, 60, 60))
    for k in range(6):
        x = w * (k / 5)
        d.arc((x - w * 0.1, h * 0.18, x + w * 0.1, h * 0.3), 0, 180, fill=(120, 80, 60), width=3)
        d.ellipse((x - 20, h * 0.27, x + 20, h * 0.33), fill=(255, 120, 90),
                  outline=(255, 220, 120), width=3)
    D.rounded(d, (w * 0.15, h * 0.38, w * 0.85, h * 0.5), 16, D.PINK, outline=D.WHITE, width=5)
    d.text((w / 2, h * 0.44), "音乐节", font=D.font(64), fill=D.WHITE, anchor="mm")
    _sign(d, "音乐节会场" if not night else "夜晚", (18, h * 0.7))
    return img


def profile_back(size, boy):
    """The profile background in the boy's colour, with soft stars."""
    w, h = size
    c = D.BOY_COLOURS[boy]
    img, d = D.canvas(size)
    D.vertical_gradient(img, (0, 0, w, h), D.lighter(c, 0.75), D.lighter(c, 0.45))
    d = D.ImageDraw.Draw(img)
    for k in range(30):
        x = (k * 97 + boy * 40) % w
        y = (k * 173) % h
        D.star(d, (x, y), 8 + (k % 3) * 5, D.lighter(c, 0.85))
    d.text((w - 20, h - 20), D.BOY_NAMES[boy], font=D.font(40), fill=D.lighter(c, 0.2),
           anchor="rd")
    return img


def wechat_poster(size):
    """The full-screen picture of the settings window: a poster with a code drawn from a hash."""
    w, h = size
    img, d = D.canvas(size, (255, 255, 255, 255))
    D.rounded(d, (20, 20, w - 21, h - 21), 40, (80, 200, 110))
    D.rounded(d, (50, 160, w - 51, h - 200), 30, D.WHITE)
    d.text((w / 2, 90), "微信推荐", font=D.font(64), fill=D.WHITE, anchor="mm")
    cell = (w - 220) // 25
    x0, y0 = (w - cell * 25) // 2, 220
    seed = 12345
    for y in range(25):
        for x in range(25):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            corner = (x < 7 and y < 7) or (x > 17 and y < 7) or (x < 7 and y > 17)
            on = (seed >> 16) & 1
            if corner:
                ring = x in (0, 6, 18, 24) or y in (0, 6, 18, 24)
                on = ring or (2 <= x % 18 <= 4 and 2 <= y % 18 <= 4)
            if on:
                d.rectangle((x0 + x * cell, y0 + y * cell, x0 + (x + 1) * cell - 1,
                             y0 + (y + 1) * cell - 1), fill=(40, 40, 40))
    d.text((w / 2, h - 130), "扫一扫，关注我们！", font=D.font(44), fill=D.WHITE, anchor="mm")
    return img


SCENES = {
    "room1": lambda s: room(s, 1),
    "room2": lambda s: room(s, 2),
    "studio": studio,
    "stage": stage,
    "park": park,
    "festival": festival,
    "night": lambda s: festival(s, True),
}


def scene(size, which):
    return SCENES[which](size)


def splash(size):
    """The loading splash (a frame of the loading sheet)."""
    w, h = size
    img, d = D.canvas(size)
    D.vertical_gradient(img, (0, 0, w, h), (255, 220, 230), (255, 245, 215))
    d = D.ImageDraw.Draw(img)
    for k in range(24):
        x = (k * 211) % w
        y = (k * 97) % h
        D.star(d, (x, y), 10 + (k % 4) * 4, (255, 255, 255))
    D.rounded(d, (w * 0.12, h * 0.34, w * 0.88, h * 0.56), 40, D.WHITE, outline=D.PINK, width=8)
    d.text((w / 2, h * 0.41), "Sorvel", font=D.font(110), fill=D.PINK, anchor="mm")
    d.text((w / 2, h * 0.5), "弟弟的音乐节", font=D.font(56), fill=D.TEXT, anchor="mm")
    for b in range(3):
        d.ellipse((w / 2 - 150 + b * 150 - 40, h * 0.64 - 40, w / 2 - 150 + b * 150 + 40,
                   h * 0.64 + 40), fill=D.BOY_COLOURS[b], outline=D.WHITE, width=6)
        D.star(d, (w / 2 - 150 + b * 150, h * 0.64), 22, D.WHITE)
    d.text((w / 2, h * 0.92), "演示素材包", font=D.font(30), fill=D.TEXT, anchor="mm")
    return img
