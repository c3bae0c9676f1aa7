#!/usr/bin/env python3
"""Times the first load of a document in a fresh process against libplist's reader.

Writes the benchmark documents (10,000 and 100,000 items) once, then starts load_once and
libplist_once in turn on each, A B A B, every run a new process, and prints per size the
medians and ranges of the wall time and of the peak memory, the file's size, and the ratios
taken pair by pair: our load against libplist's, our peak against the file's size, and the
growth of our load from the small document to the large one.

    bench/fresh_load.py [--rounds N] [BUILD]      (BUILD: a Release build with benchmarks, build/rel)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [(10000, 1000), (100000, 10000)]


def run(args):
    """Wall seconds and peak resident kilobytes of one process."""
    start = time.monotonic()
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(args)} failed")
    return wall, usage.ru_maxrss


def spread(values, scale=1.0, unit=""):
    values = [v * scale for v in values]
    return f"{statistics.median(values):8.3f}{unit} ({min(values):.3f}-{max(values):.3f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("build", nargs="?", default="build/rel")
    options = parser.parse_args()
    ours = os.path.join(options.build, "bench", "load_once")
    peer = os.path.join(options.build, "bench", "libplist_once")
    with tempfile.TemporaryDirectory() as folder:
        files = {}
        for items, figures in SIZES:
            path = os.path.join(folder, f"data{items}")
            subprocess.run([ours, "--write", str(items), str(figures), path], check=True)
            files[items] = path
        results = {items: {"ours": [], "peer": [], "ratio": [], "rss": [], "peer_rss": []} for items, _ in SIZES}
        for _ in range(options.rounds):
            for items, _ in SIZES:
                r = results[items]
                wall, rss = run([ours, files[items]])
                peer_wall, peer_rss = run([peer, files[items]])
                r["ours"].append(wall)
                r["rss"].append(rss)
                r["peer"].append(peer_wall)
                r["peer_rss"].append(peer_rss)
                r["ratio"].append(wall / peer_wall)
        small, large = SIZES[0][0], SIZES[1][0]
        growth = [b / a for a, b in zip(results[small]["ours"], results[large]["ours"])]
        print(f"load {os.getloadavg()[0]:.1f} after {options.rounds} rounds; medians (min-max)")
        for items, _ in SIZES:
            r = results[items]
            size_kb = os.path.getsize(files[items]) / 1024
            print(f"{items:>7} items, file {size_kb / 1024:.1f} MB")
            print(f"  load_once      {spread(r['ours'], 1000, ' ms')}   peak {spread(r['rss'], 1 / 1024, ' MB')}")
            print(f"  libplist_once  {spread(r['peer'], 1000, ' ms')}   peak {spread(r['peer_rss'], 1 / 1024, ' MB')}")
            print(f"  load vs libplist       {spread(r['ratio'])}")
            print(f"  peak vs the file       {spread([v / size_kb for v in r['rss']])}")
        print(f"load growth at 10x       {spread(growth)}")


if __name__ == "__main__":
    main()
