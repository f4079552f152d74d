#!/usr/bin/env python3
"""Writes an SF2 and MIDI files of held notes that a sample player plays from the same recordings as
the instrument: the host-path comparison (compare.py --part host).

The SF2 holds, for each note played, the whole pickup recording the instrument chooses for it at
velocity 100 (the first take of the layer, from the archtop's built-in region manifest), unlooped,
at the region's root key, so that the player reads the same samples at the same rate.

MIDI files, each note struck every `--period` seconds and released half a second before the next
strike, `--strikes` times: "one.mid" one note (A3), "six.mid" an open E chord on six strings,
"empty.mid" the same length with no note (the player's fixed cost).
"""
import argparse
import json
import struct
import sys
import wave
from pathlib import Path

from make_sf2 import midi_file, sf2_file

HERE = Path(__file__).resolve().parent
MANIFEST = HERE.parent.parent / "samples" / "resources" / "samplemap.json"
ONE = [57]
SIX = [40, 47, 52, 56, 59, 64]
VELOCITY = 100
LAYER = 3  # velocity 100 at the default pick strength is above the third threshold (96)
GUARD_FRAMES = 46


def region_of(regions, note):
    for r in regions:
        if r["kind"] == "sustain" and r["low"] <= note <= r["high"] and r["layer"] == LAYER and r["take"] == 0:
            return r
    raise SystemExit(f"the manifest has no first take of layer {LAYER + 1} for note {note}")


def build_held_sf2(samples_root, notes):
    regions = json.loads(MANIFEST.read_text())["regions"]
    words, low, headers, zones = bytearray(), bytearray(), [], []
    for note in notes:
        region = region_of(regions, note)
        with wave.open(str(samples_root / region["pickup"])) as w:
            if w.getsampwidth() != 3 or w.getnchannels() != 1:
                raise SystemExit(f"{region['pickup']}: expected mono 24-bit PCM")
            rate, frames = w.getframerate(), w.getnframes()
            raw = w.readframes(frames)
        start = len(words) // 2
        for i in range(frames):
            low.append(raw[3 * i])
            words.extend(raw[3 * i + 1 : 3 * i + 3])
        words.extend(b"\0\0" * GUARD_FRAMES)
        low.extend(b"\0" * GUARD_FRAMES)
        headers.append((f"n{note}", start, start + frames, start, start + frames, rate))
        zones.append(
            [
                (43, struct.pack("<BB", note, note)),  # keyRange
                (54, struct.pack("<H", 0)),  # sampleModes: no loop, the recording plays out
                (58, struct.pack("<H", region["root"])),  # overridingRootKey: the region's root
                (53, struct.pack("<H", len(headers) - 1)),  # sampleID, last
            ]
        )
    return sf2_file(bytes(words), bytes(low), headers, [("held", zones)], b"held notes")


def build_held_midi(notes, period, strikes):
    ticks = lambda seconds: int(round(seconds * 2 * 480))  # 120 bpm
    events = []
    for k in range(strikes):
        for note in notes:
            events.append((ticks(k * period), bytes([0x90, note, VELOCITY])))
            events.append((ticks((k + 1) * period - 0.5), bytes([0x80, note, 0])))
    if not notes:
        events.append((ticks(strikes * period), bytes([0xB0, 7, 100])))
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))  # releases before strikes
    return midi_file(events)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--samples", required=True, type=Path, help="the archtop's Samples folder")
    parser.add_argument("--out", required=True, type=Path, help="folder for held.sf2 and the MIDI files")
    parser.add_argument("--period", type=float, default=10.0, help="seconds between strikes")
    parser.add_argument("--strikes", type=int, default=6)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "held.sf2").write_bytes(build_held_sf2(args.samples, sorted(set(ONE + SIX))))
    for name, notes in (("one", ONE), ("six", SIX), ("empty", [])):
        (args.out / f"{name}.mid").write_bytes(build_held_midi(notes, args.period, args.strikes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
