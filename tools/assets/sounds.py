"""Music, sound effects and voices, synthesised in plain Python and encoded to mp3 with lame.

Every sound is a function of its name only (fixed seeds), so reruns give the same samples. Each
music track is a whole number of bars whose notes all end inside it, so it loops without a seam.
"""

import array
import math
import os
import random
import subprocess
import wave

RATE = 22050
TWO_PI = 2 * math.pi


class Buffer:
    def __init__(self, seconds):
        self.data = [0.0] * int(seconds * RATE)

    def add(self, start, samples, gain=1.0):
        i0 = int(start * RATE)
        data = self.data
        n = min(len(samples), len(data) - i0)
        for i in range(max(0, -i0), n):
            data[i0 + i] += samples[i] * gain

    def pcm(self, peak=0.85):
        top = max(1e-9, max(abs(v) for v in self.data))
        scale = 32767 * peak / top
        return array.array("h", (int(v * scale) for v in self.data))


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def note(freq, seconds, timbre="sine", attack=0.01, release=0.08, vibrato=0.0, glide=0.0):
    """One note: an oscillator of the timbre under an attack/decay/release envelope."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    a = max(1, int(attack * RATE))
    r = max(1, int(min(release, seconds / 2) * RATE))
    for i in range(n):
        t = i / RATE
        f = freq * (1 + glide * t / max(seconds, 1e-6))
        if vibrato:
            f *= 1 + 0.012 * math.sin(TWO_PI * 5.5 * t) * vibrato
        phase += TWO_PI * f / RATE
        if timbre == "sine":
            v = math.sin(phase)
        elif timbre == "square":
            v = 0.6 if math.sin(phase) >= 0 else -0.6
        elif timbre == "triangle":
            x = (phase / TWO_PI) % 1.0
            v = 4 * abs(x - 0.5) - 1
        elif timbre == "saw":
            v = 2 * ((phase / TWO_PI) % 1.0) - 1
        elif timbre == "bell":
            v = math.sin(phase) + 0.4 * math.sin(phase * 2.76) * math.exp(-6 * t)
        else:  # "organ"
            v = math.sin(phase) + 0.5 * math.sin(phase * 2) + 0.25 * math.sin(phase * 3)
        env = 1.0
        if i < a:
            env = i / a
        if i > n - r:
            env *= max(0.0, (n - i) / r)
        if timbre == "bell":
            env *= math.exp(-3.5 * t)
        out[i] = v * env
    return out


def noise(seconds, seed, decay=20.0, tone_mix=0.0, freq=200.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = rng.uniform(-1, 1) * (1 - tone_mix) + tone_mix * math.sin(TWO_PI * freq * t)
        out.append(v * math.exp(-decay * t))
    return out


def _seq(buf, notes, bpm, timbre, gain, release=0.08, vibrato=0.0):
    beat = 60.0 / bpm
    t = 0.0
    for n, beats in notes:
        if n is not None:
            buf.add(t, note(midi(n), beats * beat * 0.95, timbre, release=release, vibrato=vibrato),
                    gain)
        t += beats * beat
    return t


def _chords(buf, chords, bpm, timbre, gain, beats_each):
    beat = 60.0 / bpm
    for k, chord in enumerate(chords):
        for n in chord:
            buf.add(k * beats_each * beat, note(midi(n), beats_each * beat * 0.97, timbre,
                                                attack=0.05, release=0.2), gain)


def _drums(buf, pattern, bpm, length_beats, seed):
    beat = 60.0 / bpm
    step = beat / 2
    for k in range(int(length_beats * 2)):
        hit = pattern[k % len(pattern)]
        if hit == "k":
            buf.add(k * step, note(60, 0.18, "sine", attack=0.001, release=0.12, glide=-0.6), 0.9)
        elif hit == "s":
            buf.add(k * step, noise(0.15, seed + k, decay=25), 0.35)
        elif hit == "h":
            buf.add(k * step, noise(0.05, seed + k, decay=80), 0.15)


# Music tracks: tempo, length in beats, the melody as (midi note or None for a rest, beats), chords
# of chord_beats each (their root an octave down is the bass), timbres, and an optional drum
# pattern per half beat (k kick, s snare, h hi-hat, - rest). The melodies fill the length exactly.
MUSIC = {
    "bgm/01story.mp3": dict(bpm=80, beats=8, timbre="sine", melody=[
        (72, 1), (74, 0.5), (76, 0.5), (77, 1), (76, 1), (74, 1.5), (72, 0.5), (69, 1), (72, 1)],
        chords=[(53, 57, 60), (50, 53, 57), (46, 50, 53), (48, 52, 55)], chord_beats=2,
        pad="organ"),
    "bgm/02switch.mp3": dict(bpm=140, beats=16, timbre="square", melody=[
        (72, 0.5), (76, 0.5), (79, 0.5), (84, 0.5), (83, 1), (79, 1), (81, 0.5), (79, 0.5),
        (76, 0.5), (72, 0.5), (74, 2), (72, 0.5), (76, 0.5), (79, 0.5), (84, 0.5), (86, 1),
        (84, 1), (83, 1), (79, 1), (84, 2)],
        chords=[(48, 52, 55), (53, 57, 60), (55, 59, 62), (48, 52, 55)], chord_beats=4,
        pad="triangle", drums="k-h-s-h-"),
    "bgm/03lesson.mp3": dict(bpm=120, beats=16, timbre="triangle", melody=[
        (67, 0.5), (67, 0.5), (69, 1), (67, 1), (72, 1), (71, 2), (67, 0.5), (67, 0.5), (69, 1),
        (67, 1), (74, 1), (72, 2), (None, 1), (72, 1), (71, 1), (None, 1)],
        chords=[(48, 55, 64), (55, 59, 62), (53, 57, 60), (48, 52, 55)], chord_beats=4,
        pad="sine", drums="k-h-k-h-s-h-k-h-"),
    "bgm/04main.mp3": dict(bpm=110, beats=16, timbre="organ", melody=[
        (74, 1), (71, 0.5), (74, 0.5), (76, 1), (74, 1), (79, 1.5), (78, 0.5), (76, 1), (74, 1),
        (72, 1), (71, 1), (69, 1), (71, 0.5), (72, 0.5), (74, 2), (None, 2)],
        chords=[(43, 50, 55), (48, 52, 55), (50, 54, 57), (43, 47, 50)], chord_beats=4,
        pad="sine", drums="k-h-s-h-"),
    "bgm/05action.mp3": dict(bpm=150, beats=16, timbre="square", melody=[
        (69, 0.5), (72, 0.5), (76, 0.5), (72, 0.5), (74, 0.5), (77, 0.5), (81, 0.5), (77, 0.5),
        (76, 0.5), (79, 0.5), (83, 0.5), (79, 0.5), (81, 2), (69, 0.5), (72, 0.5), (76, 0.5),
        (81, 0.5), (79, 1), (77, 1), (76, 2), (None, 2)],
        chords=[(45, 52, 57), (50, 53, 57), (43, 47, 50), (45, 52, 57)], chord_beats=4,
        pad="saw", drums="kshskshs"),
    "bgm/06toy.mp3": dict(bpm=96, beats=12, timbre="bell", melody=[
        (84, 1), (88, 1), (91, 1), (89, 2), (88, 1), (86, 1), (84, 1), (86, 1), (88, 3)],
        chords=[(60, 64, 67), (65, 69, 72), (67, 71, 74), (60, 64, 67)], chord_beats=3,
        pad="sine"),
    "bgm/07item.mp3": dict(bpm=170, beats=16, timbre="square", melody=[
        (76, 0.25), (79, 0.25), (83, 0.25), (88, 0.25)] * 8 + [
        (77, 0.25), (81, 0.25), (84, 0.25), (89, 0.25)] * 8,
        chords=[(52, 59, 64), (53, 60, 65)], chord_beats=8, pad="triangle", drums="khshkhsh"),
    "bgm/08ending.mp3": dict(bpm=70, beats=8, timbre="sine", melody=[
        (76, 1.5), (74, 0.5), (72, 1), (67, 1), (69, 1.5), (71, 0.5), (72, 2)],
        chords=[(48, 52, 55, 60), (45, 48, 52, 57), (41, 45, 48, 53), (43, 47, 50, 55)],
        chord_beats=2, pad="organ"),
}


def music(track):
    beat = 60.0 / track["bpm"]
    buf = Buffer(track["beats"] * beat)
    _seq(buf, track["melody"], track["bpm"], track["timbre"], 0.5, vibrato=0.5)
    _chords(buf, track["chords"], track["bpm"], track["pad"], 0.12, track["chord_beats"])
    bass = [(chord[0] - 12, track["chord_beats"]) for chord in track["chords"]]
    _seq(buf, bass, track["bpm"], "triangle", 0.35, release=0.15)
    if "drums" in track:
        _drums(buf, track["drums"], track["bpm"], track["beats"], 7)
    return buf


def _arp(notes, step, timbre="square", length=None, gain=0.6):
    buf = Buffer(length or (len(notes) * step + 0.3))
    for k, n in enumerate(notes):
        buf.add(k * step, note(midi(n), step * 1.6, timbre, release=0.1), gain)
    return buf


def _one(freq, seconds, timbre="sine", glide=0.0, release=0.05):
    buf = Buffer(seconds + 0.02)
    buf.add(0, note(freq, seconds, timbre, attack=0.005, release=release, glide=glide))
    return buf


def _mixed(*parts, length):
    buf = Buffer(length)
    for start, samples, gain in parts:
        buf.add(start, samples, gain)
    return buf


EFFECTS = {
    "se/01button_opan.mp3": lambda: _one(660, 0.12, "triangle", glide=0.5),
    "se/02button_close.mp3": lambda: _one(700, 0.14, "triangle", glide=-0.45),
    "se/03button_enter.mp3": lambda: _arp([76, 83], 0.08, "sine"),
    "se/04toy_tap.mp3": lambda: _mixed((0, note(523, 0.09, "sine", glide=1.0), 0.8),
                                       (0.05, noise(0.06, 4, 60), 0.3), length=0.2),
    "se/05action_tap1.mp3": lambda: _mixed((0, note(1568, 0.3, "bell"), 0.8),
                                           (0, note(2093, 0.25, "bell"), 0.4), length=0.35),
    "se/06action_tap2.mp3": lambda: _one(140, 0.22, "saw", glide=-0.3),
    "se/07action_clear.mp3": lambda: _arp([72, 76, 79, 84, 88, 91], 0.09, "square"),
    "se/08lesson_s_success.mp3": lambda: _arp([67, 72, 76, 79, 84, 88, 91, 96], 0.08, "square",
                                              length=1.2),
    "se/09lesson_success.mp3": lambda: _arp([72, 76, 79, 84], 0.1, "triangle"),
    "se/10failure.mp3": lambda: _arp([67, 63, 60, 55], 0.16, "saw", gain=0.5),
    "se/11nadenade.mp3": lambda: _mixed((0, noise(0.25, 11, 8), 0.4),
                                        (0, note(880, 0.25, "sine", glide=0.2), 0.2), length=0.3),
    "se/12loveup.mp3": lambda: _arp([79, 83, 86, 91, 95], 0.06, "bell", gain=0.7),
    "se/13shock.mp3": lambda: _mixed((0, note(220, 0.5, "square", glide=-0.6), 0.6),
                                     (0, noise(0.2, 13, 15), 0.5), length=0.55),
    "se/14papa-n.mp3": lambda: _mixed((0, noise(0.4, 14, 10), 0.9),
                                      (0.05, note(1200, 0.3, "bell"), 0.4), length=0.45),
    "se/15yeah.mp3": lambda: _mixed(*[(0, note(midi(n), 0.6, "saw", attack=0.05, vibrato=1.5), 0.3)
                                      for n in (60, 64, 67, 72)], length=0.65),
}

BOY_PITCH = [300.0, 235.0, 370.0]
VOWELS = [(1.0, 0.6, 0.3, 0.15), (1.0, 0.3, 0.5, 0.2), (1.0, 0.8, 0.2, 0.3), (1.0, 0.2, 0.2, 0.5)]


def voice(boy, clip):
    """A voice clip: syllables on the boy's pitch with a contour of its own.

    Clips 00 and 01 (the call of the player as the one word or the other) are two syllables whose
    contours mirror each other, so the swap the game makes by the player's attribute is audible.
    """
    rng = random.Random(boy * 1000 + clip)
    base = BOY_PITCH[boy]
    if clip in (0, 1):
        rising, falling = [(1.0, 0.18, 0), (1.25, 0.26, 1)], [(1.25, 0.18, 2), (1.0, 0.26, 3)]
        syllables = rising if clip == 0 else falling
    else:
        syllables = [(rng.uniform(0.85, 1.35), rng.uniform(0.09, 0.2), rng.randrange(4))
                     for _ in range(2 + clip % 5)]
    length = sum(s[1] + 0.04 for s in syllables) + 0.1
    buf = Buffer(length)
    t = 0.0
    for ratio, seconds, vowel in syllables:
        f0 = base * ratio
        glide = rng.uniform(-0.25, 0.3)
        n = int(seconds * RATE)
        weights = VOWELS[vowel]
        phase = 0.0
        samples = []
        for i in range(n):
            x = i / n
            f = f0 * (1 + glide * x)
            phase += TWO_PI * f / RATE
            v = sum(w * math.sin(phase * (k + 1)) for k, w in enumerate(weights))
            env = math.sin(math.pi * x) ** 0.6
            samples.append(v * env)
        buf.add(t, samples, 0.5)
        t += seconds + 0.04
    return buf


def voices():
    return ["voice/boy%d_%02d.mp3" % (b, c) for b in range(3) for c in range(20)]


def all_names():
    return list(MUSIC) + list(EFFECTS) + voices()


def synth(name):
    if name in MUSIC:
        return music(MUSIC[name])
    if name in EFFECTS:
        return EFFECTS[name]()
    boy, clip = int(name[9]), int(name[11:13])
    return voice(boy, clip)


def make(name, out_dir, lame):
    """Synthesises one sound and encodes it next to its final place."""
    path = os.path.join(out_dir, name)
    wav_path = path[:-4] + ".wav"
    buf = synth(name)
    with wave.open(wav_path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(buf.pcm().tobytes())
    bitrate = "64" if name.startswith("bgm/") else "48"
    subprocess.run([lame, "--quiet", "-m", "m", "-b", bitrate, "--noreplaygain", wav_path, path],
                   check=True)
    os.remove(wav_path)
    return name
