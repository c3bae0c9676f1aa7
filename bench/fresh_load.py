#!/usr/bin/env python3
"""Times the first load of a document in a fresh process against libplist's reader.

Writes the benchmark documents (10,000 and 100,000 items) once, then starts load_once and
libplist_once in turn on each, A B A B, every run a new process, and prints per size the
medians and ranges of two times: the whole process (start, load, exit) and the load alone as
the process times it around reading, decoding and building (libplist: reading, parsing and
freeing). It also prints the peak memory, the file's size, and the ratios taken pair by pair:
our load against libplist's (whole and alone), our peak against the file's size, and the growth
of our load from the small document to the large one.

With --baseline OLD_BUILD, the load_once of another build runs in the same rounds too, and its
figures and the new/old ratios are printed beside ours. With --open, load_once opens as the
program does, the format check first (its time is in the load's, and printed alone too).

With --pause SECONDS, every run waits that long first, as a user's open comes after a pause.
Without it, each run fills the pages the run before it freed moments ago. On a virtual machine
whose host takes back the memory a guest leaves free (a balloon's free page reporting hands
over free 2 MB blocks about two seconds after they were freed), a page of such a block is
first faulted in by the host when touched again: large pages then cost several times what
they cost warm, small pages do not, and how much of a run's memory is warm decides its time.

    bench/fresh_load.py [--rounds N] [--baseline OLD_BUILD] [--open] [--pause SECONDS] [BUILD]
                        (BUILD: build/rel)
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
    """Wall seconds of the process, seconds of the load and of the check it timed itself (None when
    it made none), peak resident kilobytes."""
    start = time.monotonic()
    process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    process.stdout.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(args)} failed")
    inner = check = None
    for line in out.decode().splitlines():
        if line.startswith("load_ns "):
            inner = int(line.split()[1]) / 1e9
        if line.startswith("check_ns "):
            check = int(line.split()[1]) / 1e9
    if inner is None:
        sys.exit(f"{' '.join(args)} printed no load_ns")
    return wall, inner, check, usage.ru_maxrss


def spread(values, scale=1.0, unit=""):
    values = [v * scale for v in values]
    return f"{statistics.median(values):8.3f}{unit} ({min(values):.3f}-{max(values):.3f})"


def ratios(a, b):
    return [x / y for x, y in zip(a, b)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--baseline", help="a build whose load_once runs beside ours")
    parser.add_argument("--open", action="store_true", help="the format check before the load")
    parser.add_argument("--pause", type=float, default=0, help="seconds every run waits first")
    parser.add_argument("build", nargs="?", default="build/rel")
    options = parser.parse_args()
    programs = {"ours": os.path.join(options.build, "bench", "load_once"),
                "peer": os.path.join(options.build, "bench", "libplist_once")}
    if options.baseline:
        programs["old"] = os.path.join(options.baseline, "bench", "load_once")
    with tempfile.TemporaryDirectory() as folder:
        files = {}
        for items, figures in SIZES:
            path = os.path.join(folder, f"data{items}")
            subprocess.run([programs["ours"], "--write", str(items), str(figures), path], check=True)
            files[items] = path
        results = {items: {name: {"wall": [], "inner": [], "check": [], "rss": []} for name in programs}
                   for items, _ in SIZES}
        for _ in range(options.rounds):
            for items, _ in SIZES:
                for name, program in programs.items():
                    opening = ["--open"] if options.open and name != "peer" else []
                    time.sleep(options.pause)
                    wall, inner, check, rss = run([program] + opening + [files[items]])
                    r = results[items][name]
                    r["wall"].append(wall)
                    r["inner"].append(inner)
                    if check is not None:
                        r["check"].append(check)
                    r["rss"].append(rss)
        small, large = SIZES[0][0], SIZES[1][0]
        pause = f", {options.pause:g} s before each run" if options.pause else ""
        print(f"load {os.getloadavg()[0]:.1f} after {options.rounds} rounds{pause}; medians (min-max)")
        for items, _ in SIZES:
            r = results[items]
            size_kb = os.path.getsize(files[items]) / 1024
            print(f"{items:>7} items, file {size_kb / 1024:.1f} MB")
            names = [("ours", "load_once"), ("old", "old load_once"), ("peer", "libplist_once")]
            for name, label in names:
                if name in r:
                    print(f"  {label:<15} process {spread(r[name]['wall'], 1000, ' ms')}"
                          f"   load alone {spread(r[name]['inner'], 1000, ' ms')}"
                          f"   peak {spread(r[name]['rss'], 1 / 1024, ' MB')}")
                    if r[name]["check"]:
                        print(f"  {'':<15} check alone {spread(r[name]['check'], 1000, ' ms')}")
            for kind, label in (("wall", "process"), ("inner", "load alone")):
                print(f"  {label + ' vs libplist':<26}{spread(ratios(r['ours'][kind], r['peer'][kind]))}")
            print(f"  {'peak vs the file':<26}{spread([v / size_kb for v in r['ours']['rss']])}")
            if "old" in r:
                kinds = [("wall", "process"), ("inner", "load alone"), ("rss", "peak")]
                if r["ours"]["check"] and r["old"]["check"]:
                    kinds.append(("check", "check alone"))
                for kind, label in kinds:
                    print(f"  {label + ' new vs old':<26}{spread(ratios(r['ours'][kind], r['old'][kind]))}")
        for kind, label in (("wall", "process"), ("inner", "load alone")):
            growth = ratios(results[large]["ours"][kind], results[small]["ours"][kind])
            print(f"{label + ' growth at 10x':<28}{spread(growth)}")


if __name__ == "__main__":
    main()
