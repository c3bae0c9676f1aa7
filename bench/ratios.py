#!/usr/bin/env python3
"""Runs benchmark programs in alternation and prints the medians and the ratios within each run.

The machines the benchmarks run on are shared and noisy: only ratios taken inside one run of
one program mean much, so every ratio is computed per run and the median of those is shown.

    bench/ratios.py [--rounds N] [--filter REGEX] PROGRAM [PROGRAM...]

Ratios printed for archive_bench: our load against libplist's reader at each size, and the
growth of load and save from the small to the large document; for page_bench: the growth of
save, load and open, and open against load; for draw_bench: the view against QGraphicsScene's
render, per pass along the scroll path, and the whole-view picture against the scene rendered
whole into a picture of the same size; for find_bench: find in files (alone and through the
find window, filling its hit list) against grep -r -F over the same card texts; for pdf_bench:
the binder's merged PDF and its PDFs one file each against QPdfWriter writing the same pages
into one file and one file each, unflushed and flushed as the exports' files are.
"""
import argparse
import json
import statistics
import subprocess
import sys

RATIOS = [
    # (label, numerator, denominator)
    ("load vs libplist, 10,000 items", "BM_Load/10000/1000", "BM_LibplistRead/10000/1000"),
    ("load vs libplist, 100,000 items", "BM_Load/100000/10000", "BM_LibplistRead/100000/10000"),
    ("archive load alone vs libplist, 10,000 items", "BM_LoadArchive/10000/1000", "BM_LibplistRead/10000/1000"),
    ("archive load alone vs libplist, 100,000 items", "BM_LoadArchive/100000/10000", "BM_LibplistRead/100000/10000"),
    ("load growth at 10x", "BM_Load/100000/10000", "BM_Load/10000/1000"),
    ("load without the release, growth at 10x", "BM_LoadKept/100000/10000", "BM_LoadKept/10000/1000"),
    ("release of the loaded document, growth at 10x", "BM_Release/100000/10000", "BM_Release/10000/1000"),
    ("save growth at 10x", "BM_Save/100000/10000", "BM_Save/10000/1000"),
    ("document save growth at 10x", "BM_SaveDocument/100000", "BM_SaveDocument/10000"),
    ("document load growth at 10x", "BM_LoadDocument/100000", "BM_LoadDocument/10000"),
    ("open vs load, 10,000 items", "BM_OpenDocument/10000", "BM_LoadDocument/10000"),
    ("open vs load, 100,000 items", "BM_OpenDocument/100000", "BM_LoadDocument/100000"),
    ("document save vs write-all-then-flush, 10,000 items", "BM_SaveDocument/10000", "BM_SaveDocumentFloor/10000"),
    ("document save after a change vs write-all-then-flush, 10,000 items", "BM_SaveDocumentChanged/10000",
     "BM_SaveDocumentFloor/10000"),
    ("document save after a change, old bundle gone first, vs write-all-then-flush, 10,000 items",
     "BM_SaveDocumentChangedSettled/10000", "BM_SaveDocumentFloor/10000"),
    ("HTML table export vs write-all-then-flush, 1,000 cards", "BM_HtmlTableExport/1000",
     "BM_HtmlTableExportFloor/1000"),
    ("binder HTML export vs write-all-then-flush, 100 documents", "BM_BinderExport/100/0",
     "BM_BinderExportFloor/100/0"),
    ("binder PDF export vs write-all-then-flush, 100 documents", "BM_BinderExport/100/2",
     "BM_BinderExportFloor/100/2"),
    ("binder HTML export vs the same in memory (tmpfs), 100 documents", "BM_BinderExport/100/0",
     "BM_BinderExportUnflushed/100/0"),
    ("binder PDF export vs the same in memory (tmpfs), 100 documents", "BM_BinderExport/100/2",
     "BM_BinderExportUnflushed/100/2"),
    ("binder HTML export in memory vs write-all-then-flush, 100 documents", "BM_BinderExportUnflushed/100/0",
     "BM_BinderExportFloor/100/0"),
    ("binder PDF export in memory vs write-all-then-flush, 100 documents", "BM_BinderExportUnflushed/100/2",
     "BM_BinderExportFloor/100/2"),
    ("binder merged PDF vs QPdfWriter, one file of 100 pages", "BM_BinderMergedPdf/0", "BM_QPdfWriterOneFile/0"),
    ("binder merged PDF vs QPdfWriter, one file of 100 pages, flushed", "BM_BinderMergedPdf/0",
     "BM_QPdfWriterOneFile/1"),
    ("binder PDF one file each vs QPdfWriter, 100 files", "BM_BinderPdfOneFileEach", "BM_QPdfWriterOneFileEach/0"),
    ("binder PDF one file each vs QPdfWriter, 100 files, flushed", "BM_BinderPdfOneFileEach",
     "BM_QPdfWriterOneFileEach/1"),
    ("clip set save vs write-all-then-flush, 200 parts", "BM_ClipSetSave/200", "BM_ClipSetSaveFloor/200"),
    ("clip set save, old package gone first, vs write-all-then-flush, 200 parts", "BM_ClipSetSaveSettled/200",
     "BM_ClipSetSaveFloor/200"),
    ("view vs QGraphicsScene, first pass, 10,000 cards", "BM_PaintVisibleView/10000/1", "BM_PeerSceneRender/10000"),
    ("view vs QGraphicsScene, later pass, 10,000 cards", "BM_PaintVisibleView/10000/2", "BM_PeerSceneRender/10000"),
    ("view vs QGraphicsScene, nothing kept, 10,000 cards", "BM_PaintVisibleView/10000/0", "BM_PeerSceneRender/10000"),
    ("view vs QGraphicsScene, first pass, 100,000 cards", "BM_PaintVisibleView/100000/1", "BM_PeerSceneRender/100000"),
    ("view vs QGraphicsScene, later pass, 100,000 cards", "BM_PaintVisibleView/100000/2", "BM_PeerSceneRender/100000"),
    ("view vs QGraphicsScene, nothing kept, 100,000 cards", "BM_PaintVisibleView/100000/0", "BM_PeerSceneRender/100000"),
    ("QGraphicsScene without its text vs with it, 10,000 cards", "BM_PeerSceneRenderWithoutText/10000",
     "BM_PeerSceneRender/10000"),
    ("QGraphicsScene without its text vs with it, 100,000 cards", "BM_PeerSceneRenderWithoutText/100000",
     "BM_PeerSceneRender/100000"),
    ("whole view vs QGraphicsScene, first picture, 10,000 cards", "BM_WholeViewPicture/1",
     "BM_PeerWholeSceneRender"),
    ("whole view vs QGraphicsScene, later picture, 10,000 cards", "BM_WholeViewPicture/2",
     "BM_PeerWholeSceneRender"),
    ("find window vs grep -r -F, rare word", "BM_FindPanel/rare_word/min_time:2.000/manual_time",
     "BM_GrepWarm/rare_word/min_time:2.000/manual_time"),
    ("find window vs grep -r -F, common words", "BM_FindPanel/common_words/min_time:2.000/manual_time",
     "BM_GrepWarm/common_word/min_time:2.000/manual_time"),
    ("find vs grep -r -F, rare word", "BM_FindWarm/rare_word/min_time:2.000/manual_time",
     "BM_GrepWarm/rare_word/min_time:2.000/manual_time"),
    ("find vs grep -r -F, common words", "BM_FindWarm/common_words/min_time:2.000/manual_time",
     "BM_GrepWarm/common_word/min_time:2.000/manual_time"),
]


def run(program, bench_filter):
    args = [program, "--benchmark_format=json"]
    if bench_filter:
        args.append("--benchmark_filter=" + bench_filter)
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    # Lines a program prints before its report (find_bench's cold runs) are no part of it.
    out = out[out.find("\n{") + 1:] if not out.startswith("{") else out
    results = {}
    for b in json.loads(out)["benchmarks"]:
        results[b["name"]] = b
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--filter", default="")
    parser.add_argument("--cpu", action="store_true",
                        help="compare CPU time instead of wall time (for work that never waits on the disk, "
                             "on a machine whose other load makes wall times mostly scheduling)")
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()

    times = {p: {} for p in options.programs}
    counters = {p: {} for p in options.programs}
    ratios = {p: {} for p in options.programs}
    clock = "cpu_time" if options.cpu else "real_time"
    for round_ in range(options.rounds):
        for program in options.programs:
            results = run(program, options.filter)
            for name, b in results.items():
                times[program].setdefault(name, []).append(b[clock])
                for key in ("flushes", "folderFlushes", "fsFlushes", "fileFlushes", "files"):
                    if key in b:
                        counters[program].setdefault(name, {})[key] = b[key]
            for label, a, b in RATIOS:
                if a in results and b in results:
                    ratios[program].setdefault(label, []).append(results[a][clock] / results[b][clock])
        print(f"round {round_ + 1} of {options.rounds} done", file=sys.stderr)

    for program in options.programs:
        print(f"== {program} (medians of {options.rounds} runs, {'CPU' if options.cpu else 'wall'} time)")
        for name, values in times[program].items():
            unit = "ms"
            extra = "".join(f" {k}={v:g}" for k, v in counters[program].get(name, {}).items())
            print(f"  {name:45s} {statistics.median(values):10.3f} {unit}{extra}")
        for label, values in ratios[program].items():
            print(f"  {label:45s} {statistics.median(values):8.3f}x  (runs: {', '.join(f'{v:.3f}' for v in values)})")
    if len(options.programs) == 2:
        first, second = options.programs
        print(f"== {second} against {first}, per benchmark (ratio of medians)")
        for name in times[first]:
            if name in times[second]:
                r = statistics.median(times[second][name]) / statistics.median(times[first][name])
                print(f"  {name:45s} {r:8.3f}x")


if __name__ == "__main__":
    main()
