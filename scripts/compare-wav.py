#!/usr/bin/env python3
"""Compares two PCM or float WAV files of the same layout sample by sample.

Prints whether they are identical and, if not, how many samples differ, the largest difference in
dBFS and where the differences lie. Exits 1 when the layouts differ or the largest difference is at
or above --limit-dbfs (default: any difference fails)."""
import argparse
import math
import struct
import sys


def read(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    fmt = samples = None
    at = 12
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif chunk == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: no fmt or data chunk")
    return fmt, samples


def values(fmt, data):
    tag, _, _, _, _, bits = fmt
    if tag == 3 and bits == 32:
        return struct.unpack(f"<{len(data) // 4}f", data)
    if bits == 24:
        return [int.from_bytes(data[i:i + 3], "little", signed=True) / 8388608.0 for i in range(0, len(data), 3)]
    if bits == 16:
        return [v / 32768.0 for v in struct.unpack(f"<{len(data) // 2}h", data)]
    sys.exit(f"unsupported WAV format {tag}, {bits} bits")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--limit-dbfs", type=float, default=None)
    args = parser.parse_args()
    fmt_a, data_a = read(args.first)
    fmt_b, data_b = read(args.second)
    if fmt_a != fmt_b or len(data_a) != len(data_b):
        print(f"layouts differ: {fmt_a} {len(data_a)} bytes, {fmt_b} {len(data_b)} bytes")
        return 1
    channels, rate = fmt_a[1], fmt_a[2]
    frames = len(data_a) // fmt_a[4]
    if data_a == data_b:
        print(f"    identical: {frames} frames of {channels} channels at {rate} Hz")
        return 0
    a, b = values(fmt_a, data_a), values(fmt_b, data_b)
    differing = [i for i, (x, y) in enumerate(zip(a, b)) if x != y]
    largest = max(differing, key=lambda i: abs(a[i] - b[i]))
    level = 20 * math.log10(abs(a[largest] - b[largest]))
    print(f"    {len(differing)} of {len(a)} samples differ, by at most {level:.1f} dBFS "
          f"(at {largest // channels / rate:.3f} s); differences from {differing[0] // channels / rate:.3f} s "
          f"to {differing[-1] // channels / rate:.3f} s")
    if args.limit_dbfs is None or level >= args.limit_dbfs:
        print(f"    above the limit of {args.limit_dbfs} dBFS" if args.limit_dbfs is not None else "    not identical")
        return 1
    print(f"    below {args.limit_dbfs:.0f} dBFS: the C runtimes' maths functions (exp, pow, sin, tan) differ "
          "in their last bit between glibc and MinGW-w64")
    return 0


if __name__ == "__main__":
    sys.exit(main())
