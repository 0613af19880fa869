#!/usr/bin/env python3
"""Where the time of a scripted whole-program run goes, form by form: the
script is cut after each of its `form` lines (the line that waits for that
form to be shown) and each cut run is timed, the program ending at the cut
by a line that cannot be met at once (`timeout`, then a form that never
comes: the script driver ends the program with an error). The time of a
cut is the start and every form up to that one being shown; the difference
between two cuts is the work of the clicks between them, the files written
and read there and the next form's load. The last line times the whole
script. The cuts run one after the other, RUNS times over; medians.

  script_checkpoints.py [--runs N] PROGRAM WORK_FOLDER SCRIPT

PROGRAM is started as `PROGRAM WORK_FOLDER` with the environment given
(QT_QPA_PLATFORM, TAVOLIN_SCRIPT_LOG as the caller sets them); the cut
scripts are written beside SCRIPT.
"""
import argparse
import os
import statistics
import subprocess
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("program")
    parser.add_argument("work")
    parser.add_argument("script")
    args = parser.parse_args()
    with open(args.script) as f:
        lines = f.read().splitlines()
    cuts = []
    for i, line in enumerate(lines):
        if line.startswith("form "):
            path = f"{args.script}.cut{i}"
            with open(path, "w") as f:
                f.write("\n".join(lines[: i + 1] + ["timeout 0.001", "form NeverShownForm"]) + "\n")
            cuts.append((f"{line[5:]} shown (line {i + 1})", path, True))
    cuts.append(("the whole script", args.script, False))
    times = {name: [] for name, _, _ in cuts}
    env = dict(os.environ)
    for _ in range(args.runs):
        for name, path, cut in cuts:
            env["TAVOLIN_SCRIPT"] = path
            start = time.perf_counter()
            done = subprocess.run([args.program, args.work], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            times[name].append(time.perf_counter() - start)
            if not cut and done.returncode != 0:
                raise SystemExit(f"the whole script ended with exit code {done.returncode}")
    print(f"{args.runs} runs, load average {os.getloadavg()[0]:.2f}")
    before = 0.0
    for name, _, _ in cuts:
        at = statistics.median(times[name]) * 1000
        print(f"{name:40s} {at:7.1f} ms   {at - before:+7.1f} ms")
        before = at


if __name__ == "__main__":
    main()
