"""Music: tunes in ABC notation rendered to looping Ogg Vorbis tracks.

abc2midi makes MIDI, fluidsynth plays it with the FluidR3 General MIDI sound font and
oggenc encodes it. A tune marks its loop with a comment "% loop-bars: N": the body is N
bars and is written between repeat signs, so it plays twice; the track is the second pass,
cut on its bar lines, which already carries the notes still ringing from the first pass,
so its end flows into its start without a gap.
"""
import os
import re
from fractions import Fraction

import content_file
from cache import SOUND_FONT
from job import ContentError, Job, run
from sounds import RATE, encode_ogg

MODULES = ("music.py", "sounds.py", "job.py")


def _header(text, field, path):
    match = re.search(rf"^{field}:\s*(.+)$", text, re.M)
    if not match:
        raise ContentError(f"{path}: no '{field}:' line")
    return match.group(1).strip()


def loop_seconds(text, path):
    """The loop's length from the meter, the tempo and the loop-bars comment."""
    bars = re.search(r"^%\s*loop-bars:\s*([0-9]+)\s*$", text, re.M)
    if not bars:
        raise ContentError(f"{path}: no '% loop-bars: N' line")
    try:
        meter = Fraction(_header(text, "M", path))
        beat, bpm = _header(text, "Q", path).split("=")
        whole_note = Fraction(60) / int(bpm) / Fraction(beat)
    except (ValueError, ZeroDivisionError):
        raise ContentError(f"{path}: cannot read the meter (M:) and tempo (Q: 1/4=120)")
    return int(bars.group(1)) * meter * whole_note


def _music_job(name, path):
    def make(folder):
        text = content_file.read_text(path)
        loop = loop_seconds(text, path)
        samples = loop * int(RATE)
        if samples.denominator != 1:
            raise ContentError(f"{path}: the loop ({float(loop)} s) is not a whole number of samples")
        midi = os.path.join(folder, "tune.mid")
        wav = os.path.join(folder, "tune.wav")
        cut = os.path.join(folder, "loop.wav")
        run(["abc2midi", path, "-o", midi, "-silent"], path)
        if not os.path.exists(midi):
            raise ContentError(f"{path}: abc2midi wrote no MIDI file")
        run(["fluidsynth", "-ni", "-q", "-g", "0.7", "-r", RATE, "-F", wav, SOUND_FONT, midi], path)
        n = samples.numerator
        # Music sits a little under the sound effects (normalised to -3 dB).
        run(["sox", wav, cut, "trim", f"{n}s", f"{n}s", "norm", "-6"], path)
        encode_ogg(cut, os.path.join(folder, os.path.basename(name)), path)
        for tmp in (midi, wav, cut):
            os.remove(tmp)
    return Job(name=name, kind="music", inputs=[path], make=make,
               tools=("abc2midi", "fluidsynth", "sox", "oggenc"), modules=MODULES)


def jobs(music_root):
    result = []
    for folder, dirs, files in os.walk(music_root):
        dirs.sort()
        rel = os.path.relpath(folder, os.path.dirname(os.path.dirname(music_root)))
        for f in sorted(files):
            if f.endswith(".abc"):
                result.append(_music_job(os.path.join(rel, f[:-4] + ".ogg"), os.path.join(folder, f)))
    return result
