#!/usr/bin/env python3
"""Prints the performance targets' table from a run of shading_bench.

Usage: bench-summary.py RESULTS.json [RENDER_1 RENDER_2 START]

RESULTS.json is Google Benchmark's JSON output of a run with repetitions
(the means are read); the optional figures are the seconds of the 1920x1080
render with one thread and with two, and of a 16x16 one, which stands for
what the command does besides rendering. Each row gives the figure as measured,
the ratio it is judged by, the target and whether it is met.
"""
import json
import sys


def means(path):
    with open(path) as f:
        report = json.load(f)
    found = {}
    for b in report["benchmarks"]:
        name = b["name"]
        if b.get("aggregate_name") == "mean":
            found[b["run_name"]] = b
        elif b.get("run_type") == "iteration" and name not in found:
            # Benchmarks run once (fixed iterations) have no aggregates.
            found.setdefault(b["run_name"], b)
    return found


def row(figure, measured, target, met):
    return (figure, measured, target, "met" if met else "NOT MET")


def main():
    if len(sys.argv) not in (2, 5):
        sys.exit(__doc__)
    m = means(sys.argv[1])
    rows = []

    def get(name):
        if name not in m:
            sys.exit("no result for %s in %s" % (name, sys.argv[1]))
        return m[name]

    b = get("BM_MapOverSubMap/manual_time")
    rows.append(row("map over a constant sub-map: overhead_ns",
                    "%.1f ns (map %.1f ns, sub-map %.1f ns, ratio %.1f)"
                    % (b["overhead_ns"], b["map_ns"], b["submap_ns"], b["ratio"]),
                    "at most 35 ns", b["overhead_ns"] <= 35.0))

    for arg in (1, 16):
        b = get("BM_MapOverPlainKernel/%d/manual_time" % arg)
        rows.append(row("map over the plain transcription (/%d): ratio" % arg,
                        "%.2f (map %.1f ns, plain %.1f ns)" % (b["ratio"], b["map_ns"], b["plain_ns"]),
                        "at most 0.5", b["ratio"] <= 0.5))

    for arg, filt, target in ((0, "trilinear", 1.25), (1, "area", 1.2), (2, "closest", 1.5)):
        b = get("BM_MapOverBitmap/filtering:%d/manual_time" % arg)
        rows.append(row("map over an image sub-map, %s: ratio" % filt,
                        "%.2f (map %.1f ns, bitmap %.1f ns)" % (b["ratio"], b["map_ns"], b["bitmap_ns"]),
                        "at most %g" % target, b["ratio"] <= target))

    b = get("BM_GammaPowerAgainstStdPow/manual_time")
    rows.append(row("gammaPower over the runtime's powf: ratio",
                    "%.2f (%.2f vs %.2f ns)" % (b["ratio"], b["gammaPower_ns"], b["std_pow_ns"]),
                    "at most 1.3, correctly rounded", b["ratio"] <= 1.3))

    def tables(count, different):
        return get("BM_FactorTableMemory/maps:%d/different:%d/iterations:1" % (count, different))

    one = tables(1, 0)
    rows.append(row("factor tables of one map with three random spans",
                    "%.0f KiB" % (one["tables_bytes"] / 1024), "(the reference)", True))
    for count in (1, 100, 1000):
        for different in (0, 1):
            b = tables(count, different)
            beyond = b["per_map_bytes"]
            kind = "different" if different else "equal"
            shared = different == 0
            rows.append(row("%d map%s, %s settings: tables, and a map's own heap" %
                            (count, "" if count == 1 else "s", kind),
                            "tables %.1f MiB in all (%.0f KiB a map), %.1f KiB a map beyond them"
                            % (b["tables_bytes"] / 2**20, b["tables_bytes"] / count / 1024,
                               beyond / 1024),
                            "shared when equal; at most 8 KiB a map beyond",
                            beyond <= 8192 and (not shared or b["tables_bytes"] <= one["tables_bytes"])))

    per_file = []
    for count in (100, 1000, 10000):
        b = get("BM_OpenFiles/%d" % count)
        per_file.append("%.1f" % (b["per_file"] * 1e6))  # seconds a file
    b = get("BM_OpenFilesScaling/manual_time")
    rows.append(row("\"Open files\", first open: per file for 100 / 1,000 / 10,000",
                    " / ".join(per_file) + " us; 10,000 over 1,000 in total time %.1f"
                    % b["ratio_10000_to_1000"],
                    "10,000 at most 12 x 1,000", b["ratio_10000_to_1000"] <= 12.0))

    if len(sys.argv) == 5:
        one, two, start = (float(a) for a in sys.argv[2:5])
        scaling = one / two
        rows.append(row("quiltra render --size 1920x1080: two threads over one",
                        "%.2f (%.2f s, %.2f s)" % (scaling, one, two),
                        "at least 1.8", scaling >= 1.8))
        rendering = (one - start) / (two - start)
        rows.append(row("  the same less the start (a 16x16 render, %.2f s)" % start,
                        "%.2f (%.2f s, %.2f s)" % (rendering, one - start, two - start),
                        "at least 1.8", rendering >= 1.8))

    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    for r in rows:
        print("  ".join(r[i].ljust(widths[i]) for i in range(4)).rstrip())


if __name__ == "__main__":
    main()
