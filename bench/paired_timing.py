#!/usr/bin/env python3
"""Times two commands as whole processes, in pairs: A B, A B, ... after one
warm-up run of each, so that a drift of the machine's load falls on both
sides of every pair. Prints, for each command, the median wall time, user
and system time and peak memory, and the median of the pair ratios A/B (the
figure to quote: medians of separate series can mislead when the load
drifts).

  paired_timing.py [--pairs N] [--cpus LIST] [--env NAME=VALUE ...]
                   [--prepare 'COMMAND'] [--prepare-b 'COMMAND'] [--empty-a 'COMMAND' --empty-b 'COMMAND']
                   NAME_A 'COMMAND A' NAME_B 'COMMAND B'

Commands are split as a shell splits words and started without a shell;
their output is discarded. --cpus 0 runs both on processor 0 only (the
one-thread figure: neither side gains from a second core); without it both
may use every processor. A run that exits with a non-zero code ends the
timing with an error, so a failed run is never timed as a fast one.
--prepare runs a command, untimed, before every run of A (to reset the
folders a run of A changes), --prepare-b before every run of B.

With --empty-a and --empty-b every pair also times each side's empty run
(for the suite a program started to its first form and closed, for a peer
an empty script) right after the side's own run, and the sides alternate
which goes first. The work ratio of a pair is (A - empty A) / (B - empty B):
what each side spends beyond starting up and ending; its median is printed
beside the whole ratio's.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time


def run_once(argv, cpus, env):
    def pin():
        if cpus:
            os.sched_setaffinity(0, cpus)

    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=pin, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{shlex.join(argv)} ended with exit code {child.returncode}")
    return wall, usage.ru_utime, usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=11)
    parser.add_argument("--cpus", default="")
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--prepare", default="")
    parser.add_argument("--prepare-b", default="")
    parser.add_argument("--empty-a", default="")
    parser.add_argument("--empty-b", default="")
    parser.add_argument("name_a")
    parser.add_argument("command_a")
    parser.add_argument("name_b")
    parser.add_argument("command_b")
    args = parser.parse_args()
    cpus = {int(c) for c in args.cpus.split(",") if c != ""}
    env = dict(os.environ)
    for item in args.env:
        name, _, value = item.partition("=")
        env[name] = value
    sides = [(args.name_a, shlex.split(args.command_a)), (args.name_b, shlex.split(args.command_b))]
    prepare = {args.name_a: shlex.split(args.prepare), args.name_b: shlex.split(args.prepare_b)}
    if bool(args.empty_a) != bool(args.empty_b):
        sys.exit("--empty-a and --empty-b go together")
    empties = {args.name_a: shlex.split(args.empty_a), args.name_b: shlex.split(args.empty_b)}
    with_empty = bool(args.empty_a)

    def timed(name, argv):
        if prepare[name]:
            subprocess.run(prepare[name], check=True, stdout=subprocess.DEVNULL)
        return run_once(argv, cpus, env)

    for name, argv in sides:
        timed(name, argv)
        if with_empty:
            run_once(empties[name], cpus, env)
    runs = {name: [] for name, _ in sides}
    empty_runs = {name: [] for name, _ in sides}
    for pair in range(args.pairs):
        for name, argv in sides if not with_empty or pair % 2 == 0 else sides[::-1]:
            runs[name].append(timed(name, argv))
            if with_empty:
                empty_runs[name].append(run_once(empties[name], cpus, env))
    load = os.getloadavg()[0]
    print(f"{args.pairs} pairs, {'processors ' + args.cpus if cpus else 'all processors'}, "
          f"load average {load:.2f}")
    print(f"{'program':10} {'wall s':>8} {'user s':>8} {'sys s':>8} {'memory MB':>10}")
    for name, _ in sides:
        columns = list(zip(*runs[name]))
        print(f"{name:10} " + " ".join(f"{statistics.median(c):8.3f}" for c in columns[:3]) +
              f" {statistics.median(columns[3]):10.1f}")
    ratios = [a[0] / b[0] for a, b in zip(runs[args.name_a], runs[args.name_b])]
    memory = statistics.median(r[3] for r in runs[args.name_a]) / statistics.median(r[3] for r in runs[args.name_b])
    print(f"{args.name_a} / {args.name_b}: time {statistics.median(ratios):.2f} "
          f"(pairs {min(ratios):.2f} to {max(ratios):.2f}), memory {memory:.2f}")
    if with_empty:
        for name, _ in sides:
            print(f"{name:10} empty run {statistics.median(r[0] for r in empty_runs[name]):8.3f} s")
        work = [(a[0] - ea[0]) / (b[0] - eb[0])
                for a, ea, b, eb in zip(runs[args.name_a], empty_runs[args.name_a], runs[args.name_b],
                                        empty_runs[args.name_b])]
        # A peer's work can be a few milliseconds, as small as the spread of
        # its empty run, so single pairs can give any ratio: the ratio of the
        # medians goes beside theirs.
        medians = {name: statistics.median(r[0] for r in runs[name]) - statistics.median(r[0] for r in empty_runs[name])
                   for name, _ in sides}
        print(f"{args.name_a} / {args.name_b}: work {statistics.median(work):.2f} "
              f"(pairs {min(work):.2f} to {max(work):.2f}; of the medians "
              f"{medians[args.name_a] / medians[args.name_b]:.2f})")


if __name__ == "__main__":
    main()
