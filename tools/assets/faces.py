"""The petting screen's faces in the engine's face animation format (README, "Asset formats").

One animation per boy, costume and state, at "lwf/<name>/<name>.lwf" with name "yuuma%d_%d",
"hiroto%d_%d" or "kanata%d_%d" (costume, state); its frames are pictures in the same folder.
"""

from . import figures as F

STAGE = (600, 1024)
STATES = range(1, 6)
COSTUMES = range(4)

# Frame order by state: the idle face blinks now and then, the others alternate two pictures.
FRAME_ORDER = {1: [0] * 11 + [1], 2: [0, 1], 3: [0, 0, 1, 1], 4: [0, 1], 5: [0, 1]}
FRAME_DELAY = {1: 0.15, 2: 0.3, 3: 0.2, 4: 0.25, 5: 0.35}


def name(boy, costume, state):
    return "%s%d_%d" % (F.LWF_NAMES[boy], costume, state)


def animations():
    """(boy, costume, state) of every face animation."""
    return [(b, c, s) for b in range(3) for c in COSTUMES for s in STATES]


def frame_path(boy, costume, state, frame):
    n = name(boy, costume, state)
    return "lwf/%s/%s_%d.png" % (n, n, frame + 1)


def lwf(boy, costume, state):
    """(the .lwf path, its dictionary)."""
    n = name(boy, costume, state)
    return "lwf/%s/%s.lwf" % (n, n), {
        "stageWidth": STAGE[0],
        "stageHeight": STAGE[1],
        "frameDelay": FRAME_DELAY[state],
        "frames": ["%s_%d.png" % (n, k + 1) for k in FRAME_ORDER[state]],
    }


def draw_frame(boy, costume, state, frame):
    return F.lwf_frame(STAGE, boy, costume, state, frame)
