#!/usr/bin/env python3
"""Writes an SF2 and a MIDI file that make a sample player do the voice engine's full-load work.

The SF2 holds the first `--loop-frames` of demo recordings (24-bit, as 16-bit words plus the sm24
low bytes), each looped over that stretch: the engine's benchmark reads the same first 100 ms of
every recording again and again, so both sides touch the same amount of sample memory.

Presets (bank 0):
  0, 1, 2 notes, release noises, gestures (muted strings, knocks): each key plays a pickup
          recording and its microphone twin (two voices), as a microphone blend between 0 and 100
  3, 4, 5 the same with the pickup recording only (one voice a key), as a blend of 0 or 100

The MIDI files hold every key for `--seconds`: 48 notes, 24 release noises and 24 gestures, the
engine's full load; "both.mid" on presets 0 to 2 (192 voices, the engine's 192 recording reads),
"single.mid" on presets 3 to 5 (96 voices); "empty.mid" holds no note (the player's fixed cost).
"""
import argparse
import re
import struct
import sys
import wave
from pathlib import Path

NOTE = re.compile(r"^[a-g]b?\d+_vl\d+_rr\d+_1\.wav$")
CHANNELS_PER_KIND = {"notes": 6, "releases": 3, "gestures": 3}
KEYS_PER_CHANNEL = 8  # 6 x 8 = 48 notes, 3 x 8 = 24 releases and 24 gestures
MIDI_CHANNELS = [c for c in range(16) if c != 9]  # the tenth is a drum channel
GUARD_FRAMES = 46  # zero frames every SF2 sample is followed by


def read_pcm24(path, frames):
    with wave.open(str(path)) as w:
        if w.getsampwidth() != 3 or w.getnchannels() != 1:
            raise SystemExit(f"{path}: expected mono 24-bit PCM")
        rate = w.getframerate()
        raw = w.readframes(frames)
    if len(raw) < 3 * frames:
        raise SystemExit(f"{path}: shorter than {frames} frames")
    return raw, rate


def pick(files, count):
    """`count` files spread evenly over the sorted list."""
    if len(files) < count:
        raise SystemExit(f"only {len(files)} recordings, {count} needed")
    step = len(files) / count
    return [files[int(i * step)] for i in range(count)]


def chunk(tag, payload):
    pad = b"\0" if len(payload) % 2 else b""
    return tag + struct.pack("<I", len(payload)) + payload + pad


def name20(text):
    return text.encode("ascii")[:19].ljust(20, b"\0")


def sf2_file(words, low, headers, instruments, title):
    """A whole SF2 file: sample words and sm24 bytes, sample headers (name, start, end, loop start,
    loop end, rate), and instruments (name, zones as lists of generators), one preset each."""
    inst, ibag, igen = b"", b"", b""
    bag_index = gen_index = 0
    for name, inst_zones in instruments:
        inst += name20(name) + struct.pack("<H", bag_index)
        for gens in inst_zones:
            ibag += struct.pack("<HH", gen_index, 0)
            bag_index += 1
            for oper, amount in gens:
                igen += struct.pack("<H", oper) + amount
                gen_index += 1
    inst += name20("EOI") + struct.pack("<H", bag_index)
    ibag += struct.pack("<HH", gen_index, 0)
    igen += b"\0\0\0\0"

    phdr, pbag, pgen = b"", b"", b""
    for i, (name, _) in enumerate(instruments):
        phdr += name20(name) + struct.pack("<HHHIII", i, 0, i, 0, 0, 0)
        pbag += struct.pack("<HH", i, 0)
        pgen += struct.pack("<HH", 41, i)  # instrument
    phdr += name20("EOP") + struct.pack("<HHHIII", 0, 0, len(instruments), 0, 0, 0)
    pbag += struct.pack("<HH", len(instruments), 0)
    pgen += b"\0\0\0\0"

    shdr = b""
    for label, start, end, loop_start, loop_end, rate in headers:
        shdr += name20(label) + struct.pack("<IIIIIBbHH", start, end, loop_start, loop_end, rate, 60, 0, 0, 1)
    shdr += name20("EOS") + struct.pack("<IIIIIBbHH", 0, 0, 0, 0, 0, 0, 0, 0, 0)

    info = b"INFO" + chunk(b"ifil", struct.pack("<HH", 2, 4)) + chunk(b"isng", b"EMU8000\0")
    info += chunk(b"INAM", title + b"\0\0")
    sdta = b"sdta" + chunk(b"smpl", words) + chunk(b"sm24", low)
    pdta = b"pdta" + b"".join(
        chunk(tag, body)
        for tag, body in [
            (b"phdr", phdr),
            (b"pbag", pbag),
            (b"pmod", b"\0" * 10),
            (b"pgen", pgen),
            (b"inst", inst),
            (b"ibag", ibag),
            (b"imod", b"\0" * 10),
            (b"igen", igen),
            (b"shdr", shdr),
        ]
    )
    body = b"sfbk" + chunk(b"LIST", info) + chunk(b"LIST", sdta) + chunk(b"LIST", pdta)
    return chunk(b"RIFF", body)



def build_sf2(samples_root, loop_frames):
    pickup_dir = samples_root / "rasmet"
    mic_dir = samples_root / "corvel"
    all_files = sorted(p.name for p in pickup_dir.glob("*_1.wav"))
    kinds = {
        "notes": [f for f in all_files if NOTE.match(f)],
        "releases": [f for f in all_files if "_release_" in f],
        "gestures": [f for f in all_files if not NOTE.match(f) and "_release_" not in f],
    }
    keys = {kind: CHANNELS_PER_KIND[kind] * KEYS_PER_CHANNEL for kind in kinds}
    lead = 8  # frames before the loop starts
    length = lead + loop_frames + 4  # the interpolator's taps past the loop end stay inside the sample

    words = bytearray()
    low = bytearray()
    headers = []  # (name, start, end, loop start, loop end, rate)

    def add_sample(path, label):
        raw, rate = read_pcm24(path, length)
        start = len(words) // 2
        for i in range(length):
            low.append(raw[3 * i])
            words.extend(raw[3 * i + 1 : 3 * i + 3])
        words.extend(b"\0\0" * GUARD_FRAMES)
        low.extend(b"\0" * GUARD_FRAMES)
        headers.append((label, start, start + length, start + lead, start + lead + loop_frames, rate))
        return len(headers) - 1

    zones = {kind: [] for kind in kinds}  # per kind: (key, pickup sample, mic sample)
    for kind, files in kinds.items():
        for key, name in enumerate(pick(files, keys[kind])):
            twin = name[: -len("_1.wav")] + "_2.wav"
            p = add_sample(pickup_dir / name, f"p{kind[0]}{key}")
            m = add_sample(mic_dir / twin, f"m{kind[0]}{key}")
            zones[kind].append((key, p, m))

    # Instruments: one per preset; zones as generator lists.
    def zone_gens(key, sample, pan):
        return [
            (43, struct.pack("<BB", key, key)),  # keyRange
            (17, struct.pack("<h", pan)),  # pan, 0.1 % units
            (54, struct.pack("<H", 1)),  # sampleModes: loop continuously
            (58, struct.pack("<H", key)),  # overridingRootKey: play at the recorded pitch
            (53, struct.pack("<H", sample)),  # sampleID, last
        ]

    instruments = [
        (kind, [g for k, p, m in zones[kind] for g in (zone_gens(k, p, -250), zone_gens(k, m, 250))])
        for kind in kinds
    ] + [(kind + " pickup", [zone_gens(k, p, 0) for k, p, m in zones[kind]]) for kind in kinds]

    return sf2_file(bytes(words), bytes(low), headers, instruments, b"demo full load")


def build_midi(seconds, kinds):
    """One track: program changes, every note on at 0, every note off at `seconds` (120 bpm)."""
    ticks_per_beat = 480
    end = int(seconds * 2 * ticks_per_beat)
    events = []
    channels = iter(MIDI_CHANNELS)
    for kind, program in kinds:
        for c in range(CHANNELS_PER_KIND[kind]):
            channel = next(channels)
            events.append((0, bytes([0xC0 | channel, program])))
            for k in range(KEYS_PER_CHANNEL):
                key = c * KEYS_PER_CHANNEL + k
                events.append((0, bytes([0x90 | channel, key, 100])))
                events.append((end, bytes([0x80 | channel, key, 0])))
    if not kinds:  # nothing plays, the file still lasts `seconds`
        events.append((end, bytes([0xB0, 7, 100])))
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 != 0xC0))  # programs first

    return midi_file(events, ticks_per_beat)


def midi_file(events, ticks_per_beat=480):
    """A one-track Standard MIDI File at 120 bpm of (tick, message bytes) events in time order."""

    def varlen(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.append(0x80 | (n & 0x7F))
            n >>= 7
        return bytes(reversed(out))

    track, now = b"", 0
    track += varlen(0) + b"\xff\x51\x03" + (500000).to_bytes(3, "big")
    for time, data in events:
        track += varlen(time - now) + data
        now = time
    track += varlen(0) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks_per_beat) + b"MTrk" + struct.pack(">I", len(track)) + track


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--samples", required=True, type=Path, help="the archtop's Samples folder")
    parser.add_argument("--out", required=True, type=Path, help="folder for fullload.sf2 and the MIDI files")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--loop-frames", type=int, default=4410, help="100 ms at 44.1 kHz")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "fullload.sf2").write_bytes(build_sf2(args.samples, args.loop_frames))
    midi = {
        "both": [("notes", 0), ("releases", 1), ("gestures", 2)],
        "single": [("notes", 3), ("releases", 4), ("gestures", 5)],
        "empty": [],
    }
    for name, kinds in midi.items():
        (args.out / f"{name}.mid").write_bytes(build_midi(args.seconds, kinds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
