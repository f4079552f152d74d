#!/usr/bin/env python3
"""Side-by-side CPU cost of the instrument and open-source peers on the same work, interleaved.

Each round runs the instrument's benchmark (corvel_bench, Google Benchmark, its `rt_share`
counter) and then the peer on the same work, so a drift in the machine's speed hits both sides
of a pair alike; the table shows medians over the rounds and the ratio instrument/peer pair by
pair (below 1: the instrument is cheaper). Every figure is CPU seconds per second of 48 kHz audio.

Peers: fluidsynth playing an SF2 of the demo recordings (make_sf2.py), guitarix's LV2 plug-ins
through lv2chain.c. See README.md. `--part host` compares the renderer, as a host runs the
instrument, with fluidsynth on held notes of the same recordings (held_notes.py).
"""
import argparse
import array
import json
import math
import re
import os
import resource
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
RATE = 48000
GX = "http://guitarix.sourceforge.net/plugins/"

# guitarix's plug-ins are on at BYPASS=1; the amplifier's convolution work runs inline (SCHEDULE=0).
STUDIO_CHAIN = [
    GX + "gx_compressor#_compressor,BYPASS=1",
    GX + "gx_phaser#_phaser",
    GX + "gx_delay_stereo#_delay_stereo,BYPASS=1",
    GX + "gx_zita_rev1_stereo#_zita_rev1_stereo",
]
PEDAL = [GX + "gx_bossds1_#_bossds1_,BYPASS=1"]
# guitarix's mid-cost distortion and its fuzz, the closest peers of the pedal's models.
PEDAL_MXR = [GX + "gx_mxrdist_#_mxrdist_"]
PEDAL_MUFF = [GX + "gx_muff_#_muff_"]
AMP_CABINET = [GX + "gx_amp_stereo#GUITARIX_ST,BYPASS=1,SCHEDULE=0"]


def run(cmd, cpu_list, **kwargs):
    if cpu_list:
        cmd = ["taskset", "-c", cpu_list] + cmd
    return subprocess.run(cmd, check=True, **kwargs)


def child_cpu_seconds(cmd, cpu_list):
    """User plus system CPU seconds of one finished command, every thread counted."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run(cmd, cpu_list, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def bench_shares(bench, names, cpu_list, min_time):
    """rt_share of each named benchmark, from one corvel_bench process. Each runs twice and the
    second counts: the first also pays for touching the recordings and caches for the first time."""
    pattern = "^(" + "|".join(names) + ")$"
    out = run(
        [str(bench), f"--benchmark_filter={pattern}", f"--benchmark_min_time={min_time}",
         "--benchmark_repetitions=2", "--benchmark_format=json"],
        cpu_list,
        capture_output=True,
        text=True,
    ).stdout
    shares = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration" and "rt_share" in b:
            shares[b["run_name"]] = b["rt_share"]  # the later repetition replaces the earlier
    missing = [n for n in names if n not in shares]
    if missing:
        raise SystemExit(f"corvel_bench has no {', '.join(missing)}")
    return shares


def lv2chain_share(tool, stages, wav, block, seconds, cpu_list):
    """The chain's CPU seconds per second: the sum of its stages' run() time (lv2chain's own lines)."""
    out = run(
        [str(tool), "-i", str(wav), "-b", str(block), "-s", str(seconds)] + stages,
        cpu_list,
        capture_output=True,
        text=True,
    ).stdout
    total = 0.0
    for line in out.splitlines():
        if line.startswith("stage "):
            total += float(line.rsplit("cpu_per_s=", 1)[1])
        if line.startswith("total ") and "out_dbfs=-300" in line:
            raise SystemExit(f"the chain {stages} put out silence")
    return total


def prepare(args, work):
    build = args.build
    bench = build / "bench" / "corvel_bench"
    if not bench.exists():
        raise SystemExit(f"no {bench}: build a Release tree with -DCORVEL_BUILD_BENCHMARKS=ON")
    library = work / "library"
    samples = library / "shinyguitar" / "Samples"
    if not (samples / "corvel").is_dir() or not (library / "emilyguitar" / "notes").is_dir():
        # The same generator and note length as the benchmarks' demo archtop; the renderer also needs
        # the second core model.
        subprocess.run(
            [str(build / "tools/corvel-make-library/corvel-make-library"), "--output", str(library),
             "--models", "shinyguitar,emilyguitar", "--length", "2"],
            check=True,
            stdout=subprocess.DEVNULL,
        )
    subprocess.run(
        [sys.executable, str(HERE / "make_sf2.py"), "--samples", str(samples), "--out", str(work),
         "--seconds", str(args.seconds)],
        check=True,
    )
    tool = work / "lv2chain"
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "lilv-0"], check=True, capture_output=True,
                           text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", str(tool), str(HERE / "lv2chain.c")] + flags + ["-lm"], check=True)
    wav = work / "demo-render.wav"
    if not wav.exists():
        # The instrument's own dry-ish output: the archtop strumming, the default sound, 32-bit float.
        subprocess.run(
            [str(build / "tools/corvel-render/corvel-render"), "--samples", str(library), "--guitar", "0",
             "--chart", "| C | G/B | Am7 | Fmaj7 |", "--pattern", "D.DU.UDU", "--tempo", "96", "--tail", "2",
             "--bits", "32", "--quiet", "--out", str(wav)],
            check=True,
            stdout=subprocess.DEVNULL,
        )
    return bench, tool, wav


def fluidsynth_cmd(work, midi, block):
    # Default (4-point) interpolation; reverb and chorus off, as the voice engine has neither.
    return ["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-z", str(block),
            "-o", "synth.reverb.active=0", "-o", "synth.chorus.active=0", "-o", "synth.polyphony=256",
            "-o", "synth.cpu-cores=1", "-T", "raw", "-O", "float", "-F", os.devnull,
            str(work / "fullload.sf2"), str(work / midi)]


def check_fluidsynth_sustains(work, seconds):
    """A broken SF2 plays nothing and would look cheap: every voice must sound, held, to the end."""
    levels = {}
    for midi in ("single.mid", "both.mid"):
        raw = work / (midi + ".raw")
        cmd = fluidsynth_cmd(work, midi, 256)
        cmd[cmd.index("-F") + 1] = str(raw)
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples = array.array("f")
        samples.frombytes(raw.read_bytes())
        raw.unlink()
        frames_per_second = 2 * RATE

        def dbfs(second):
            part = samples[second * frames_per_second : (second + 1) * frames_per_second : 5]
            return 10.0 * math.log10(sum(x * x for x in part) / max(len(part), 1) + 1e-30)

        first, last = dbfs(1), dbfs(int(seconds) - 1)
        if first < -60.0 or abs(first - last) > 1.0:
            raise SystemExit(f"fluidsynth does not sustain {midi}: {first:.1f} dBFS, then {last:.1f} dBFS")
        levels[midi] = first
    if levels["both.mid"] < levels["single.mid"] + 1.0:
        raise SystemExit("both.mid is not louder than single.mid: the microphone layers do not sound")

HOST_EFFECTS_OFF = ["pedalEnabled=0", "ampType=0", "toneOn=0", "compOn=0", "driveOn=0", "modOn=0", "delayOn=0",
                    "reverbOn=0", "limiterOn=0", "microphone=0"]


def prepare_host(args, work):
    """A demo library with notes long enough to hold, and the held-note SF2 and MIDI files."""
    library = work / "library-held"
    samples = library / "shinyguitar" / "Samples"
    if not (samples / "corvel").is_dir() or not (library / "emilyguitar" / "notes").is_dir():
        subprocess.run(
            [str(args.build / "tools/corvel-make-library/corvel-make-library"), "--output", str(library),
             "--models", "shinyguitar,emilyguitar", "--length", str(args.period + 2.0)],
            check=True,
            stdout=subprocess.DEVNULL,
        )
    held = work / "held"
    subprocess.run(
        [sys.executable, str(HERE / "held_notes.py"), "--samples", str(samples), "--out", str(held),
         "--period", str(args.period), "--strikes", str(args.strikes)],
        check=True,
    )
    return library, held


def render_cpu_seconds(args, library, midi, cpu_list):
    """The renderer's own count of its render loop's CPU seconds (loading and writing the WAV do not
    count; the output goes to /dev/null, as fluidsynth's does)."""
    cmd = [str(args.build / "tools/corvel-render/corvel-render"), "--samples", str(library), "--guitar", "0",
           "--midi", str(midi), "--tail", "0", "--bits", "32", "--quiet", "--block", str(args.block),
           "--out", os.devnull]
    for assignment in HOST_EFFECTS_OFF:
        cmd += ["--set", assignment]
    out = run(cmd, cpu_list, capture_output=True, text=True).stdout
    match = re.search(r"([0-9.]+) CPU s", out)
    if match is None:
        raise SystemExit(f"no CPU figure in the renderer's report: {out!r}")
    return float(match.group(1))


def run_host(args):
    """One held note and six held strings, effects off, the renderer against fluidsynth."""
    library, held = prepare_host(args, args.work)
    seconds = args.period * args.strikes

    def fluid(name):
        cmd = fluidsynth_cmd(held, f"{name}.mid", args.block)
        cmd[-2] = str(held / "held.sf2")
        return child_cpu_seconds(cmd, args.cpu)

    names = ("one", "six", "empty")
    figures = {f"{side}:{n}": [] for side in ("instrument", "fluid") for n in names}
    for round_index in range(args.rounds):
        for name in names:
            figures[f"instrument:{name}"].append(
                render_cpu_seconds(args, library, held / f"{name}.mid", args.cpu) / seconds * 1000.0)
            figures[f"fluid:{name}"].append(fluid(name) / seconds * 1000.0)
        print(f"round {round_index + 1}/{args.rounds} done", file=sys.stderr)

    def per_round(side, name, less_empty):
        values = figures[f"{side}:{name}"]
        if less_empty:
            values = [a - b for a, b in zip(values, figures[f"{side}:empty"])]
        return values

    print(f"Host path, effects off, blocks of {args.block}, {seconds:.0f} s, ms of CPU per second of audio "
          f"(medians of {args.rounds} interleaved rounds)")
    print("| work | instrument, render loop | instrument less its empty render | fluidsynth less its empty "
          "run | ratio, render loop | ratio, both less empty |")
    print("|---|---|---|---|---|---|")
    for name, label in (("one", "one held note"), ("six", "six held strings")):
        loop = per_round("instrument", name, False)
        loop_less = per_round("instrument", name, True)
        peer = per_round("fluid", name, True)
        ratio = [a / b for a, b in zip(loop, peer)]
        ratio_less = [a / b for a, b in zip(loop_less, peer)]
        print(f"| {label} | {statistics.median(loop):.3f} | {statistics.median(loop_less):.3f} | "
              f"{statistics.median(peer):.3f} | {statistics.median(ratio):.2f} ({min(ratio):.2f}-{max(ratio):.2f}) | "
              f"{statistics.median(ratio_less):.2f} ({min(ratio_less):.2f}-{max(ratio_less):.2f}) |")
    print(f"| no note (the renderer's idle path) | {statistics.median(figures['instrument:empty']):.3f} | | "
          f"{statistics.median(figures['fluid:empty']):.3f} (whole run) | | |")
    if args.json:
        args.json.write_text(json.dumps(figures, indent=1))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=HERE.parent.parent / "build" / "release",
                        help="a Release build folder with corvel_bench, corvel-render and corvel-make-library")
    parser.add_argument("--work", type=Path, default=Path("/tmp/corvel-peers"),
                        help="folder for the generated library, SF2, MIDI and WAV files")
    parser.add_argument("--rounds", type=int, default=7, help="interleaved pairs of each comparison")
    parser.add_argument("--seconds", type=float, default=20.0, help="audio each peer run renders")
    parser.add_argument("--cpu", default="", help="pin both sides to these processors (taskset -c)")
    parser.add_argument("--min-time", type=float, default=1.0, help="corvel_bench's --benchmark_min_time")
    parser.add_argument("--part", choices=["sampler", "effects", "host", "all"], default="all",
                        help="host: the renderer against fluidsynth on held notes (not part of all)")
    parser.add_argument("--period", type=float, default=10.0, help="host: seconds between strikes")
    parser.add_argument("--strikes", type=int, default=6, help="host: strikes of each note")
    parser.add_argument("--block", type=int, default=512, help="host: block size of both players")
    parser.add_argument("--json", type=Path, help="also write every round's figures here")
    args = parser.parse_args()
    for tool in ["fluidsynth", "cc", "pkg-config"] + (["taskset"] if args.cpu else []):
        if shutil.which(tool) is None:
            raise SystemExit(f"{tool} is missing (README.md lists the packages)")
    args.work.mkdir(parents=True, exist_ok=True)
    if args.part == "host":
        return run_host(args)
    bench, tool, wav = prepare(args, args.work)
    if args.part in ("sampler", "all"):
        check_fluidsynth_sustains(args.work, args.seconds)

    # (label, instrument benchmark, peer label, peer key)
    rows = []
    if args.part in ("sampler", "all"):
        # At a blend of 0 or 100 one recording a voice is heard; the engine reads both today.
        rows += [
            ("Voice engine full load, mic 0 (48 notes, 24 releases, 24 gestures)",
             "BM_VoiceEngineFullLoad/run:256/mic:0", "fluidsynth, 96 voices (one recording each)", "fluid96"),
            ("Voice engine full load, mic 100", "BM_VoiceEngineFullLoad/run:256/mic:100",
             "fluidsynth, 96 voices (one recording each)", "fluid96"),
            ("Voice engine full load, mic 50", "BM_VoiceEngineFullLoad/run:256/mic:50",
             "fluidsynth, 192 voices (pickup and microphone)", "fluid192"),
        ]
    if args.part in ("effects", "all"):
        for block in (64, 512):
            rows.append((f"Studio chain, every section on, block {block}", f"BM_StudioEverySectionOn/{block}",
                         "gx compressor+phaser+stereo delay+zita reverb", f"studio{block}"))
            for model in range(4):
                rows.append((f"Pedal model {model}, block {block}", f"BM_PedalSteady/model:{model}/block:{block}",
                             "gx DS-1", f"pedal{block}"))
            for model in range(4):
                rows.append((f"Pedal model {model}, block {block}", f"BM_PedalSteady/model:{model}/block:{block}",
                             "gx MXR distortion", f"mxr{block}"))
            rows.append((f"Pedal model 3 (Big Muff), block {block}", f"BM_PedalSteady/model:3/block:{block}",
                         "gx Muff", f"muff{block}"))
            for amp in range(4):
                rows.append((f"Amplifier type {amp}, block {block}", f"BM_AmpSteady/type:{amp}/block:{block}",
                             "gx amp stereo (with cabinet)", f"amp{block}"))

    peers = {}
    if args.part in ("sampler", "all"):
        seconds = args.seconds
        empty = fluidsynth_cmd(args.work, "empty.mid", 256)

        def fluid(midi):
            # The same length rendered with no note: its cost (start-up, loading, mixing, writing) is
            # taken off.
            cmd = fluidsynth_cmd(args.work, midi, 256)
            return lambda: (child_cpu_seconds(cmd, args.cpu) - child_cpu_seconds(empty, args.cpu)) / seconds

        peers["fluid96"] = fluid("single.mid")
        peers["fluid192"] = fluid("both.mid")
    if args.part in ("effects", "all"):
        for block in (64, 512):
            for key, chain in (("studio", STUDIO_CHAIN), ("pedal", PEDAL), ("mxr", PEDAL_MXR), ("muff", PEDAL_MUFF),
                               ("amp", AMP_CABINET)):
                peers[f"{key}{block}"] = (lambda c=chain, b=block:
                                          lv2chain_share(tool, c, wav, b, args.seconds, args.cpu))

    # Rows sharing a peer share its run in a round; rows are grouped by peer so each pair is adjacent.
    groups = {}
    for label, name, peer_label, key in rows:
        groups.setdefault(key, []).append((label, name, peer_label))
    figures = {(label, key): [] for label, _, _, key in rows}
    for round_index in range(args.rounds):
        for key, members in groups.items():
            shares = bench_shares(bench, sorted({m[1] for m in members}), args.cpu, args.min_time)
            peer = peers[key]()
            for label, name, _ in members:
                figures[(label, key)].append((shares[name], peer))
        print(f"round {round_index + 1}/{args.rounds} done", file=sys.stderr)

    print(f"| work | instrument (median) | peer | peer (median) | instrument/peer (median, min-max) | rounds |")
    print("|---|---|---|---|---|---|")
    for label, name, peer_label, key in rows:
        pairs = figures[(label, key)]
        ratios = [a / b for a, b in pairs]
        print(f"| {label} | {statistics.median(a for a, _ in pairs):.4f} | {peer_label} | "
              f"{statistics.median(b for _, b in pairs):.4f} | {statistics.median(ratios):.2f} "
              f"({min(ratios):.2f}-{max(ratios):.2f}) | {len(pairs)} |")
    if args.json:
        args.json.write_text(json.dumps({f"{l} vs {k}": v for (l, k), v in figures.items()}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
