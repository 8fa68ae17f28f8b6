#!/usr/bin/python3
"""Generates the demo asset pack: pictures, sprite sheets, sounds, faces, particles, data, stories.

    /usr/bin/python3 tools/make_assets.py --out build/assets [--lame lame] [--jobs N]

The pack is written to a fresh folder beside the target and then swapped in, so a run never leaves
a half-written or stale pack behind. Every file depends only on this generator's code, so two runs
give the same bytes. Work is spread over processes (pictures and sounds are drawn in parallel).
"""

import argparse
import multiprocessing
import os
import plistlib
import shutil
import sys
import time

sys.dont_write_bytecode = True  # the build runs this; keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assets import draw, faces, particles, pictures, sheets, sounds, stories  # noqa: E402
from assets.data import DATA_LISTS  # noqa: E402

FONT_SOURCE = draw.FONT_FILE
FONT_TARGET = "fonts/lanobePOP.otf"


def write_plist(root, path, value):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=True)


def run_job(job):
    """One unit of work in a worker process; answers the paths it wrote."""
    kind, root = job[0], job[1]
    if kind == "picture":
        _, _, name, index, values = job
        full = os.path.join(root, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        draw.save(pictures.render(index, values), full)
        return [name]
    if kind == "sheet":
        stem = job[2]
        img, plist = sheets.build(stem)
        os.makedirs(os.path.dirname(os.path.join(root, stem)), exist_ok=True)
        draw.save(img, os.path.join(root, stem + ".png"))
        write_plist(root, stem + ".plist", plist)
        return [stem + ".png", stem + ".plist"]
    if kind == "face":
        _, _, boy, costume, state = job
        written = []
        for frame in range(2):
            path = faces.frame_path(boy, costume, state, frame)
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            draw.save(faces.draw_frame(boy, costume, state, frame), full)
            written.append(path)
        path, value = faces.lwf(boy, costume, state)
        write_plist(root, path, value)
        return written + [path]
    if kind == "sound":
        _, _, name, lame = job
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        return [sounds.make(name, root, lame)]
    raise ValueError("unknown job " + kind)


def plan(root, lame):
    """Every job, the slow ones (music, long voices) first so the pool stays busy to the end."""
    jobs = [("sound", root, name, lame) for name in sounds.all_names()]
    jobs += [("face", root) + key for key in faces.animations()]
    jobs += [("sheet", root, stem) for stem in sheets.SHEETS]
    jobs += [("picture", root, name, index, values) for name, index, values in pictures.jobs()]
    return jobs


def write_text_files(root):
    """Data lists, stories, talk lists and particle definitions: quick, written in this process."""
    written = []
    for path, value in list(DATA_LISTS.items()) + stories.files() + particles.definitions():
        write_plist(root, path, value)
        written.append(path)
    os.makedirs(os.path.join(root, "fonts"), exist_ok=True)
    shutil.copyfile(FONT_SOURCE, os.path.join(root, FONT_TARGET))
    written.append(FONT_TARGET)
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True, help="the pack's folder (replaced as a whole)")
    parser.add_argument("--lame", default="lame", help="the lame mp3 encoder")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()

    start = time.monotonic()
    out = os.path.abspath(args.out)
    staging = out + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)

    written = write_text_files(staging)
    with multiprocessing.Pool(args.jobs) as pool:
        for paths in pool.imap_unordered(run_job, plan(staging, args.lame)):
            written += paths

    if len(written) != len(set(written)):
        dupes = sorted({p for p in written if written.count(p) > 1})
        sys.exit("make_assets: two generators wrote " + ", ".join(dupes))

    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(staging, out)
    shutil.rmtree(old, ignore_errors=True)
    print("make_assets: %d files in %s (%.1f s)" % (len(written), out, time.monotonic() - start))


if __name__ == "__main__":
    main()
