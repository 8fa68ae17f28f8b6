"""The table of every picture file of the pack: name pattern, size, kind, argument, expansion.

A row whose name holds "%" formats is expanded over its ranges (boy, costume, number, ...), so one
row covers a whole family and a size is changed in one place. Sheet frames live in sheets.py.
"""

from collections import namedtuple

from . import draw as D
from . import figures as F
from . import props as P
from . import scenes as S
from . import ui as U

Row = namedtuple("Row", "name size kind arg over")


def row(name, size, kind, arg=None, over=()):
    return Row(name, size, kind, arg, over)


# Expansion ranges: (key, values, offset added in the file name).
BOY1 = ("boy", range(3), 1)
COSTUME = ("costume", range(4), 0)
TOY1 = ("toy", range(9), 1)
ITEM1 = ("item", range(3), 1)
MOOD = ("level", range(1, 5), 0)
FRAME12 = ("frame", (1, 2), 0)
FRAME123 = ("frame", (1, 2, 3), 0)
MINI_FACE = ("face", sorted(F.MINI_FACES), 0)
BLINK = ("face", F.BLINK_FACES, None)
STILL = ("face", F.STILL_FACES, None)

SCREEN = (600, 1024)
STORY_BODY = (420, 700)  # story body and its faces share this size
MINI = (260, 360)  # small body and its faces share this size
PORTRAIT = (300, 640)
WINDOW_BUTTON = (220, 90)
GAUGE = (240, 24)
TILE = (150, 150)  # shop frames, item and costume buttons
LESSON_BUTTON = (140, 160)

STAT_COLOURS = [D.FRIENDLY, D.SING, D.DANCE, D.STADY]
LESSONS = [("唱歌", D.SING, "♪"), ("跳舞", D.DANCE, "★"), ("跑步", D.STADY, "»"),
           ("外出", D.FRIENDLY, "♥")]

TABLE = [
    # Backgrounds.
    row("img/scene_room01.jpg", SCREEN, "scene", "room1"),
    row("img/scene_room02.jpg", SCREEN, "scene", "room2"),
    row("img/scene_lesson01.jpg", SCREEN, "scene", "studio"),
    row("img/scene_lesson.png", SCREEN, "scene", "studio"),
    row("img/scene_stage01.jpg", SCREEN, "scene", "stage"),
    row("img/scene_park01.jpg", SCREEN, "scene", "park"),
    row("img/scene_festival01.jpg", SCREEN, "scene", "festival"),
    row("img/scene_night01.jpg", SCREEN, "scene", "night"),
    row("img/profile_back%02d.png", SCREEN, "profile_back", over=(BOY1,)),
    row("img/weixintuijian.jpg", (800, 1100), "poster"),
    # Bars and panels.
    row("img/title_base01.png", (600, 100), "bar", ("pink", "title")),
    row("img/header.png", (600, 80), "bar", ("pink", "header")),
    row("img/footer.png", (600, 110), "bar", ("pink", "footer")),
    row("img/base01.png", (600, 200), "bar", ("pink", "footer")),
    row("img/lesson_base01.png", (560, 500), "panel", ("pink", True)),
    row("img/lesson_base02.png", (580, 240), "panel", ("pink", True)),
    row("img/profile_base.png", (320, 340), "panel", "orange"),
    row("img/window_waku.png", (180, 180), "window_frame", 60),
    row("img/window_title.png", (300, 70), "plate", "pink"),
    row("img/name_window.png", (80, 80), "name_window"),
    row("img/serif_next.png", (36, 28), "next_mark"),
    row("img/top_balloon.png", (300, 110), "balloon", "pink"),
    row("img/data_balloon.png", (90, 54), "balloon", "pink"),
    row("img/talk.png", (460, 90), "choice"),
    row("img/line01.png", (600, 4), "line", "pink"),
    row("img/dummy.png", (16, 16), "dummy"),
    row("img/item_frame.png", (160, 160), "tile", "selection"),
    row("img/item01.png", TILE, "tile", "open"),
    row("img/item02.png", TILE, "tile", "locked"),
    row("img/title_item.png", (540, 50), "heading", ("道具", "orange")),
    row("img/title_toy.png", (540, 50), "heading", ("玩具", "orange")),
    row("img/title_vandrel.png", (540, 50), "heading", ("弟弟们", "blue")),
    row("img/title_story.png", (540, 50), "heading", ("故事", "purple")),
    # Buttons with captions.
    row("img/b_ok.png", WINDOW_BUTTON, "button", ("确定", "pink")),
    row("img/b_yes.png", WINDOW_BUTTON, "button", ("是", "pink")),
    row("img/b_no.png", WINDOW_BUTTON, "button", ("否", "grey")),
    row("img/b_good.png", WINDOW_BUTTON, "button", ("好的", "pink")),
    row("img/b_bad.png", WINDOW_BUTTON, "button", ("算了", "grey")),
    row("img/b_how.png", WINDOW_BUTTON, "button", ("玩法", "blue")),
    row("img/b_reborn.png", WINDOW_BUTTON, "button", ("继续", "pink")),
    row("img/b_receive.png", (240, 90), "button", ("领取", "orange")),
    row("img/b_present.png", (240, 90), "button", ("送礼物", "pink")),
    row("img/b_present_no.png", (240, 90), "button", ("已送出", "grey")),
    row("img/b_return.png", (120, 64), "button", ("返回", "blue")),
    row("img/b_skip.png", (120, 56), "button", ("跳过", "grey")),
    row("img/b_switch.png", (130, 56), "button", ("切换", "teal")),
    row("img/b_glow01.png", (180, 60), "button", ("培养中", "grey")),
    row("img/b_glow02.png", (180, 60), "button", ("培养", "orange")),
    row("img/b_memories.png", (180, 60), "button", ("回忆", "purple")),
    row("img/b_menu.png", (185, 120), "button", ("相册", "blue")),
    row("img/b_shop.png", (185, 120), "button", ("玩具", "orange")),
    row("img/b_lesson.png", (205, 120), "button", ("课程", "pink")),
    row("img/b_lesson_limit.png", (205, 120), "lesson_limit"),
    row("img/start.png", (260, 120), "button", ("开始", "orange")),
    row("img/b_close.png", (70, 70), "round_button", ("close", None, "red")),
    row("img/b_stop.png", (90, 90), "round_button", ("pause", "暂停", "blue")),
    row("img/b_setting.png", (90, 90), "round_button", ("gear", "设定", "teal")),
    row("img/b_share.png", (90, 90), "round_button", ("share", "分享", "orange")),
    row("img/ad.png", (150, 150), "round_button", ("star", "推荐", "gold")),
    row("img/b_lesson_tv.png", (60, 52), "tv_icon"),
    row("img/b_lesson%02d.png", LESSON_BUTTON, "lesson_button", False,
        over=(("lesson", range(4), 1),)),
    row("img/b_lesson%02d_on.png", LESSON_BUTTON, "lesson_button", True,
        over=(("lesson", range(4), 1),)),
    row("img/b_item%02d.png", TILE, "item", False, over=(ITEM1,)),
    row("img/item%02d_b.png", (200, 200), "item", True, over=(ITEM1,)),
    row("img/b_null.png", (220, 120), "wait_plate"),
    row("img/b_time_zero.png", (110, 110), "time_gauge", False),
    row("img/b_time_max.png", (110, 110), "time_gauge", True),
    # Icons, gauges, marks.
    row("img/new.png", (56, 56), "badge"),
    row("img/lesson_arrow.png", (60, 50), "arrow", ("pink", "down")),
    row("img/mental_up.png", (36, 40), "arrow", ("red", "up")),
    row("img/mental%02d.png", (56, 56), "mood", over=(MOOD,)),
    row("img/power_max.png", (44, 44), "power", True),
    row("img/power_zero.png", (44, 44), "power", False),
    row("img/number.png", (275, 25), "number"),
    row("img/star.png", (60, 60), "star"),
    row("img/heart01.png", (36, 32), "heart", True),
    row("img/heart02.png", (36, 32), "heart", False),
    row("img/hand.png", (100, 100), "hand", False),
    row("img/hand_gold.png", (100, 100), "hand", True),
    row("img/hiyoko1.png", (160, 150), "chick", "talk"),
    row("img/hiyoko2.png", (160, 150), "chick", "happy"),
    row("img/hiyoko3.png", (160, 150), "chick", "excited"),
    row("img/hiyoko_fly1.png", (110, 96), "chick_fly", "up"),
    row("img/hiyoko_fly2.png", (110, 96), "chick_fly", "down"),
    # Low enough that the header's caption above it, 24 over its centre, stays clear of it.
    row("img/friend_gauge.png", (300, 30), "friend_gauge"),
    row("img/star_gauge.png", (150, 56), "star_gauge"),
    row("img/gauge_min_zero.png", GAUGE, "gauge_empty"),
    row("img/gauge_mini%02d_max.png", GAUGE, "gauge_fill", False, over=(("stat", range(4), 1),)),
    row("img/gauge_mini%02d_up.png", GAUGE, "gauge_fill", True, over=(("stat", range(4), 1),)),
    row("img/fever_gauge_zero.png", (500, 44), "gauge_empty"),
    row("img/fever_gauge_max.png", (500, 44), "fever_fill"),
    # Illustrations.
    row("img/pop_movie.png", (260, 260), "tv"),
    row("img/pop_review.png", (300, 200), "review"),
    row("img/pop_krkr.png", (300, 200), "krkr"),
    row("img/pop_coin.png", (260, 260), "coins"),
    row("img/friendly.png", (420, 200), "banner", ("亲密度UP！", D.PINK, None)),
    row("img/friendly_down.png", (420, 200), "banner", ("亲密度DOWN…", D.BLUE, None)),
    row("img/friendly_max.png", (440, 260), "banner", ("亲密度MAX！", D.PINK, "羁绊达到了最高！")),
    row("img/result01.png", (400, 150), "banner", ("大成功！", D.PINK, None)),
    row("img/result02.png", (400, 150), "banner", ("成功！", (250, 150, 60), None)),
    row("img/result03.png", (400, 150), "banner", ("失败…", D.BLUE, None)),
    row("img/live_end.png", (500, 200), "banner", ("演出结束", (160, 110, 220), "点击画面继续")),
    row("img/howto.png", (480, 420), "howto"),
    row("img/howto_tips01.png", (480, 200), "tips", "击中星星，计量表会增加！\n在时间结束时达到70％就过关了。"),
    row("img/howto_tips02.png", (480, 320), "tips",
        "差一点点！\n多上课提升能力，\n时间会变长，指针会变慢，\n每次击中增加得更多哦！"),
    row("img/grandpa.png", (360, 520), "grandpa"),
    row("img/c_circle.png", (560, 560), "ring"),
    row("img/c_point.png", (80, 80), "pointer"),
    row("img/c_star.png", (70, 70), "star"),
    # Toys in each boy's version.
    row("img/toy%02d_%d.png", (110, 110), "toy", "", over=(TOY1, BOY1)),
    row("img/toy%02d_%dc.png", (110, 110), "toy", "c", over=(TOY1, BOY1)),
    row("img/toy%02d_%db.png", (240, 240), "toy", "b", over=(TOY1, BOY1)),
    # The boys.
    row("img/mini_chara%02d_body%d.png", MINI, "body", over=(BOY1, COSTUME)),
    row("img/mini_chara%02d_face%d_%d.png", MINI, "mini_face", over=(BOY1, COSTUME, MINI_FACE)),
    row("img/mini_chara%02d_%d.png", MINI, "mini_whole", over=(BOY1, ("face", (3, 5), 0))),
    row("img/boy%02d_body%d.png", STORY_BODY, "body", over=(BOY1, COSTUME)),
    row("img/boy%02d_%s_%d.png", STORY_BODY, "story_face", over=(BOY1, BLINK, FRAME123)),
    row("img/boy%02d_%s.png", STORY_BODY, "story_face", over=(BOY1, STILL)),
    row("img/profile_chara%02d_%d.png", PORTRAIT, "portrait", over=(BOY1, COSTUME)),
    row("img/profire_name%02d.png", (300, 66), "name_plate", over=(BOY1,)),
    row("img/costume%02d_%d.png", TILE, "costume_button", over=(BOY1, COSTUME)),
    row("img/boy_icon%02d.png", (150, 150), "boy_icon", over=(BOY1,)),
    row("img/sing%02d_%d.png", (400, 400), "lesson_pose", "sing", over=(BOY1, FRAME12)),
    row("img/dance%02d_%d.png", (400, 400), "lesson_pose", "dance", over=(BOY1, FRAME12)),
    row("img/dash%02d_%d.png", (400, 400), "lesson_pose", "dash", over=(BOY1, FRAME12)),
    row("img/profire_chara%02d.png", (400, 400), "lesson_pose", "outing", over=(BOY1,)),
    row("img/dance%02d_%d_%d.png", MINI, "dancer", over=(BOY1, COSTUME, FRAME12)),
    # Particle textures.
    row("effect/particle_texture_%s.png", (32, 32), "particle",
        over=(("kind", ("kira", "kami", "star", "heart"), None),)),
]


def _lesson_button(size, selected, lesson):
    caption, colour, symbol = LESSONS[lesson]
    img = U.button(size, None, D.lighter(colour, 0.1) if selected else D.mix(colour, D.GREY, 0.65))
    d = D.ImageDraw.Draw(img)
    w, h = size
    d.text((w / 2, h * 0.36), symbol, font=D.font(int(h * 0.34)), fill=D.WHITE, anchor="mm")
    D.caption(d, (w / 2, h * 0.72), caption, int(h * 0.2), D.WHITE, D.darker(colour, 0.4), 2)
    if selected:
        D.sparkle(d, (w * 0.85, h * 0.15), h * 0.1, D.WHITE)
    return img


def _lesson_limit(size):
    """The lesson button with no stamina: its caption stands high, the countdown goes below."""
    img = U.button(size, None, "grey")
    d = D.ImageDraw.Draw(img)
    d.text((size[0] / 2 + 22, size[1] * 0.22), "体力回复中", font=D.font(20), fill=D.WHITE,
           anchor="mm")
    return img


KINDS = {
    "scene": lambda size, arg, v: S.scene(size, arg),
    "profile_back": lambda size, arg, v: S.profile_back(size, v["boy"]),
    "poster": lambda size, arg, v: S.wechat_poster(size),
    "bar": lambda size, arg, v: U.bar(size, arg[0], kind=arg[1]),
    "panel": lambda size, arg, v: (U.panel(size, arg[0], title=arg[1]) if isinstance(arg, tuple)
                                   else U.panel(size, arg)),
    "window_frame": lambda size, arg, v: U.window_frame(size, arg),
    "plate": lambda size, arg, v: U.plate(size, arg),
    "name_window": lambda size, arg, v: U.name_window(size),
    "next_mark": lambda size, arg, v: U.next_mark(size),
    "balloon": lambda size, arg, v: U.balloon(size, arg),
    "choice": lambda size, arg, v: U.choice(size),
    "line": lambda size, arg, v: U.line(size, arg),
    "dummy": lambda size, arg, v: U.dummy(size),
    "tile": lambda size, arg, v: U.tile(size, arg == "locked", arg == "selection"),
    "heading": lambda size, arg, v: U.heading(size, *arg),
    "button": lambda size, arg, v: U.button(size, *arg),
    "round_button": lambda size, arg, v: U.round_button(size, *arg),
    "tv_icon": lambda size, arg, v: U.tv_icon(size),
    "lesson_button": lambda size, arg, v: _lesson_button(size, arg, v["lesson"]),
    "lesson_limit": lambda size, arg, v: _lesson_limit(size),
    "item": lambda size, arg, v: P.item(size, v["item"], arg),
    "wait_plate": lambda size, arg, v: P.wait_plate(size),
    "time_gauge": lambda size, arg, v: P.time_gauge(size, arg),
    "badge": lambda size, arg, v: U.badge(size),
    "arrow": lambda size, arg, v: U.arrow(size, *arg),
    "mood": lambda size, arg, v: P.mood(size, v["level"]),
    "power": lambda size, arg, v: P.power(size, arg),
    "number": lambda size, arg, v: U.number_strip(size),
    "star": lambda size, arg, v: P.star_picture(size),
    "heart": lambda size, arg, v: P.heart_picture(size, arg),
    "hand": lambda size, arg, v: P.hand_picture(size, arg),
    "chick": lambda size, arg, v: P.chick(size, arg),
    "chick_fly": lambda size, arg, v: P.chick(size, "happy", wings=arg),
    "friend_gauge": lambda size, arg, v: U.friend_gauge(size),
    "star_gauge": lambda size, arg, v: U.star_gauge(size),
    "gauge_empty": lambda size, arg, v: U.gauge_empty(size),
    "gauge_fill": lambda size, arg, v: U.gauge_fill(size, STAT_COLOURS[v["stat"]], arg),
    "fever_fill": lambda size, arg, v: U.gauge_fill(size, D.PINK),
    "tv": lambda size, arg, v: P.tv(size),
    "review": lambda size, arg, v: P.review(size),
    "krkr": lambda size, arg, v: P.krkr(size),
    "coins": lambda size, arg, v: P.coins(size),
    "banner": lambda size, arg, v: P.banner(size, arg[0], arg[1], sub=arg[2]),
    "howto": lambda size, arg, v: P.howto(size),
    "tips": lambda size, arg, v: P.tips(size, arg, (250, 150, 60)),
    "grandpa": lambda size, arg, v: P.grandpa(size),
    "ring": lambda size, arg, v: P.ring(size),
    "pointer": lambda size, arg, v: P.pointer(size),
    "toy": lambda size, arg, v: P.toy(size, v["toy"], v["boy"], arg),
    "body": lambda size, arg, v: F.body(size, v["boy"], v["costume"]),
    "mini_face": lambda size, arg, v: F.face_layer(size, v["boy"], F.MINI_FACES[v["face"]]),
    "mini_whole": lambda size, arg, v: F.mini_whole(size, v["boy"], v["face"]),
    "story_face": lambda size, arg, v: F.face_layer(
        size, v["boy"], F.blink_frame(F.FACES[v["face"]], v.get("frame", 1)),
        tag="%s_%d" % (v["face"], v["frame"]) if "frame" in v else v["face"]),
    "portrait": lambda size, arg, v: F.portrait(size, v["boy"], v["costume"]),
    "name_plate": lambda size, arg, v: F.name_plate(size, v["boy"]),
    "costume_button": lambda size, arg, v: F.costume_button(size, v["boy"], v["costume"]),
    "boy_icon": lambda size, arg, v: F.boy_icon(size, v["boy"]),
    "lesson_pose": lambda size, arg, v: F.lesson_pose(size, v["boy"], arg, v.get("frame", 1)),
    "dancer": lambda size, arg, v: F.dancer(size, v["boy"], v["costume"], v["frame"]),
    "particle": lambda size, arg, v: P.particle(size, v["kind"]),
}


def expand(r):
    """(file name, values) for every file of a row."""
    combos = [({}, ())]
    for key, values, offset in r.over:
        combos = [({**v, key: x}, args + ((x + offset) if offset is not None else x,))
                  for v, args in combos for x in values]
    return [(r.name % args if args else r.name, v) for v, args in combos]


def jobs():
    """Every picture to draw, as (file name, row index, values); rows stay picklable by index."""
    out = []
    for i, r in enumerate(TABLE):
        for name, values in expand(r):
            out.append((name, i, values))
    return out


def render(index, values):
    r = TABLE[index]
    img = KINDS[r.kind](r.size, r.arg, values)
    assert img.size == tuple(r.size), (r.name, img.size, r.size)
    return img
