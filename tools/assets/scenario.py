"""Page helpers for writing the stories as data.

A page is a dictionary with the scenario keys ("bgm", "bg", "name", "charaNumber", "chara",
"charaCos", "words", "voice", "select", "no"); a helper leaves out every key it is not given, so the
reader's absent values (keep the music, keep the background, the default boy) stay in play.

In "words" the game replaces "%s" by the player's form of address, "{name}" by the player's name,
and, when the player chose the female attribute, "俺" by "私". A player's own line carries the name
"%s", which the game replaces by the player's name.

The talk windows type "words" with no wrapping width, so the helpers break lines themselves: at
most 17 full-width characters a line (the window holds 18 at the game's size), three lines a page.
"""

# Kept whole on a line: the substitutions at their widest (the form of address has 2 characters,
# the name at most 5) and the doubled dashes and dots.
TOKENS = {"%s": 2, "{name}": 5, "——": 2, "……": 2}
NO_LINE_START = set("，。！？、…～♪」』）：；") | {"……"}
BREAK_AFTER = set("，。！？、…～♪」』）") | {"……"}


def _tokens(text):
    i = 0
    while i < len(text):
        for token, width in TOKENS.items():
            if text.startswith(token, i):
                yield token, width
                i += len(token)
                break
        else:
            yield text[i], (0.5 if ord(text[i]) < 0x2E80 else 1)
            i += 1


def _cut(tokens, limit):
    """Where to end the first line: near an even share of the text, after punctuation if near."""
    widths = [w for _, w in tokens]
    total = sum(widths)
    lines = -(-total // limit)
    target = total / lines
    best, best_score, run = len(tokens), None, 0.0
    for k in range(1, len(tokens)):
        run += widths[k - 1]
        if run > limit:
            break
        if tokens[k][0] in NO_LINE_START:
            continue
        score = abs(run - target) - (3 if tokens[k - 1][0] in BREAK_AFTER else 0)
        if best_score is None or score <= best_score:
            best, best_score = k, score
    return best


def wrap(text, limit=17, max_lines=3):
    """Breaks text into even lines of at most `limit` characters, after punctuation if it can."""
    lines = []
    for paragraph in text.split("\n"):
        tokens = list(_tokens(paragraph))
        while sum(w for _, w in tokens) > limit:
            k = _cut(tokens, limit)
            lines.append("".join(t for t, _ in tokens[:k]))
            tokens = tokens[k:]
        lines.append("".join(t for t, _ in tokens))
    if len(lines) > max_lines:
        raise ValueError("too long for one page: " + text)
    return "\n".join(lines)


def _page(bgm=None, bg=None, name=None, number=None, chara=None, cos=None, words=None, voice=None,
          select=None, no=None):
    if words is not None:
        words = wrap(words)
    keys = [("bgm", bgm), ("bg", bg), ("name", name), ("charaNumber", number), ("chara", chara),
            ("charaCos", cos), ("words", words), ("voice", voice), ("select", select), ("no", no)]
    return {k: v for k, v in keys if v is not None}


def boy(index, face, words, voice=None, cos=None, bg=None, bgm=None, name=None):
    """A line of boy `index` (0 to 2) with his face; his name comes from his record."""
    return _page(bgm, bg, name, index + 1, face, cos, words, voice)


def own(face, words, voice=None, cos=None, bg=None, bgm=None):
    """A line of the file's own boy, whose number comes from the default boy of the file."""
    return _page(bgm, bg, None, None, face, cos, words, voice)


def me(words, bg=None, bgm=None):
    """A line of the player: no character (the boy dims), the player's name above it."""
    return _page(bgm, bg, "%s", None, None, None, words)


def narration(words, bg=None, bgm=None):
    return _page(bgm, bg, None, None, None, None, words)


def picture(stem, name, words, bg=None, bgm=None):
    """A character drawn as a plain picture ("img/" + stem + ".png"), such as grandpa."""
    return _page(bgm, bg, name, 0, stem, None, words)


def delete(words=None, bg=None, bgm=None):
    """Takes the boy (and any picture) off the screen."""
    return _page(bgm, bg, None, None, "delete", None, words)


def friendly_max(words, bg=None):
    """The friendship picture with its sound and confetti; the boy must be off screen first."""
    return _page(None, bg, None, 0, "friendly_max", None, words)


def white(bgm=None):
    """A white flash: the next page is built while the screen is white."""
    return _page(bgm, "white")


# Outing dialogues read only "chara", "words", "select" and "no".

def say(face, words, no=None):
    """A line of the boy in an outing dialogue (his number is the raised boy's)."""
    return _page(chara=face, words=words, no=no)


def choices(*texts):
    """The choice entry. It has no words: the player shows it over the window of the line before,
    so the question is that line."""
    return _page(chara="", select=[{"text": t} for t in texts])


def answer(words, no=None):
    """A line of the player in an outing dialogue (no face: the boy dims)."""
    return _page(chara="", words=words, no=no)


GRANDPA = ("grandpa", "爷爷")
CHICK = ("hiyoko%d", "小鸡")


def grandpa(words, bg=None, bgm=None):
    return picture(GRANDPA[0], GRANDPA[1], words, bg, bgm)


def chick(mood, words, bg=None, bgm=None):
    return picture(CHICK[0] % mood, CHICK[1], words, bg, bgm)
