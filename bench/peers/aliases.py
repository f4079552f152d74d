#!/usr/bin/env python3
"""Alias levels of the pedal's models and of guitarix's distortions: a 5 kHz and a 9 kHz sine at full
drive, tone and level at their defaults, and the strongest component below 20 kHz that is not a
harmonic of the sine, in dB under the fundamental (corvel-pedal-alias measures both).

The sine's amplitude is 0.5 (--level). guitarix's plug-ins are mono and run one instance per
channel through lv2chain (compiled as compare.py does); its Muff has no drive control.
"""
import argparse
import math
import struct
import subprocess
import sys
import wave
from pathlib import Path

HERE = Path(__file__).resolve().parent
GX = "http://guitarix.sourceforge.net/plugins/"
MODELS = ["808 (TS808)", "DS (DS-1)", "Rodent (RAT)", "Pi (Big Muff)"]
PEERS = [
    ("gx TS9", GX + "gxts9#ts9sim,fslider2_=1,BYPASS=1"),
    ("gx DS-1", GX + "gx_bossds1_#_bossds1_,DRIVE=1,BYPASS=1"),
    ("gx MXR distortion", GX + "gx_mxrdist_#_mxrdist_,DRIVE=1"),
    ("gx Muff", GX + "gx_muff_#_muff_"),
]
FREQUENCIES = (5000, 9000)


def write_sine(path, frequency, level, frames=100000):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(4)
        w.setframerate(48000)
        data = bytearray()
        for i in range(frames):
            v = int(round(level * math.sin(2.0 * math.pi * frequency * i / 48000.0) * 2147483647.0))
            data += struct.pack("<ii", v, v)
        w.writeframes(bytes(data))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=HERE.parent.parent / "build" / "release")
    parser.add_argument("--work", type=Path, default=Path("/tmp/corvel-peers"))
    parser.add_argument("--level", type=float, default=0.5)
    args = parser.parse_args()
    args.work.mkdir(parents=True, exist_ok=True)
    tool = args.build / "bench" / "corvel-pedal-alias"
    if not tool.exists():
        raise SystemExit(f"no {tool}: build a Release tree with -DCORVEL_BUILD_BENCHMARKS=ON")
    chain = args.work / "lv2chain"
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "lilv-0"], check=True, capture_output=True,
                           text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", str(chain), str(HERE / "lv2chain.c")] + flags + ["-lm"], check=True)

    def measure(*options):
        out = subprocess.run([str(tool)] + list(options), check=True, capture_output=True, text=True).stdout
        return float(out.strip())

    print(f"| pedal | {' | '.join(f'{f // 1000} kHz' for f in FREQUENCIES)} |")
    print("|---|---|---|")
    for model, name in enumerate(MODELS):
        levels = [measure("--model", str(model), "--freq", str(f), "--level", str(args.level)) for f in FREQUENCIES]
        print(f"| {name} | {' | '.join(f'{v:.1f}' for v in levels)} |")
    for name, stage in PEERS:
        levels = []
        for f in FREQUENCIES:
            sine = args.work / f"sine{f}.wav"
            write_sine(sine, f, args.level)
            raw = args.work / "peer-output.raw"
            subprocess.run([str(chain), "-i", str(sine), "-b", "512", "-s", "2", "-o", str(raw), stage], check=True,
                           stdout=subprocess.DEVNULL)
            levels.append(measure("--raw", str(raw), "--freq", str(f)))
        print(f"| {name} | {' | '.join(f'{v:.1f}' for v in levels)} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
