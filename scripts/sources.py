#!/usr/bin/env python3
"""The suite's sources as a build compiles them, for the checks that read
each source on its own (scripts/lint.sh, scripts/check_solo.sh).

  sources.py changed ROOT BUILD PATTERN CHANGED
      prints, a line each, the sources matching PATTERN whose compilation
      reads a file listed in CHANGED (paths relative to ROOT), from the
      build's dependency records (ninja -t deps, read on standard input).
  sources.py commands BUILD OUT
      writes BUILD's compile commands to OUT with each batch of a unity build
      replaced by its sources, each with the batch's command (one target, one
      set of flags), and without the precompiled header, which would hide a
      source's missing include.
  sources.py solo BUILD JOBS PATTERN [SOURCE[=COPY]...]
      compiles each SOURCE on its own, syntax only, with the command BUILD
      compiles it with (its batch's, in a unity build), JOBS at a time; a
      COPY is compiled in its SOURCE's place, reading the headers beside
      SOURCE. Without a SOURCE, every source of BUILD matching PATTERN.
      Names every source that fails, with the compiler's first complaints,
      and exits 1 if any did.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

UNITY = re.compile(r".*/Unity/unity_\d+_cxx\.cxx$")


def changed(root, build, pattern, changed_list):
    build = os.path.abspath(build)
    pattern = re.compile(pattern)
    with open(changed_list) as f:
        changed_paths = {os.path.join(root, line.strip()) for line in f if line.strip()}
    chosen, source, hit = set(), None, False
    members, changed_members = set(), set()

    def close():
        # A batch of a unity build names its sources among what it reads, and
        # one list of headers for all of them: a changed source of a batch is
        # chosen, and every source of a batch that read a changed header.
        if source and hit:
            for s in members if UNITY.match(source) else {source}:
                if pattern.match(s):
                    chosen.add(s)
        for s in changed_members:
            if pattern.match(s):
                chosen.add(s)

    for line in sys.stdin:
        if not line.startswith(" "):
            close()
            source, hit = None, False
            continue
        path = os.path.normpath(os.path.join(build, line.strip()))
        if source is None:
            source = path  # the compiler names the source first
            members.clear()
            changed_members.clear()
            hit = path in changed_paths
        elif UNITY.match(source) and path.endswith(".cpp"):
            members.add(path)
            if path in changed_paths:
                changed_members.add(path)
        else:
            hit = hit or path in changed_paths
    close()
    for s in sorted(chosen):
        print(s)


def expanded(build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    result = []
    for c in entries:
        c["command"] = re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", c["command"])
        if not UNITY.match(c["file"]):
            result.append(c)
            continue
        with open(c["file"]) as f:
            batch = f.read()
        for member in re.findall(r'^#include "([^"]+)"$', batch, re.M):
            result.append(dict(c, file=member, command=c["command"].replace(c["file"], member)))
    return result


def commands(build, out):
    with open(out, "w") as f:
        json.dump(expanded(build), f, indent=1)


def solo(build, jobs, pattern, items):
    by_file = {c["file"]: c for c in expanded(build)}
    if not items:
        items = sorted(f for f in by_file if re.match(pattern, f))
    runs, missing = [], []
    for item in items:
        source, _, copy = item.partition("=")
        entry = by_file.get(source)
        if entry is None:
            missing.append(source)
            continue
        args = shlex.split(entry["command"])
        out = args.index("-o")
        del args[out:out + 2]
        args = ["-fsyntax-only" if a == "-c" else (copy or source) if a == source else a for a in args]
        if copy:
            args.insert(1, "-iquote" + os.path.dirname(source))
        runs.append((source, args, entry["directory"]))

    def compile_one(run):
        source, args, directory = run
        done = subprocess.run(args, cwd=directory, capture_output=True, text=True)
        return source, done.returncode, done.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(int(jobs)) as pool:
        for source, code, errors in pool.map(compile_one, runs):
            if code != 0:
                failed += 1
                complaints = [line for line in errors.splitlines() if "error:" in line][:8]
                print(f"{source} does not compile on its own:")
                print("\n".join("  " + line for line in complaints or errors.splitlines()[:8]))
    for source in missing:
        print(f"{source}: the build compiles no such source")
    print(f"{len(runs) - failed} of {len(runs) + len(missing)} sources compile on their own")
    return 1 if failed or missing else 0


USAGE = "usage: sources.py changed ROOT BUILD PATTERN CHANGED | commands BUILD OUT | solo BUILD JOBS PATTERN [SOURCE[=COPY]...]"

if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(USAGE + "\n" + __doc__, end="")
    elif len(sys.argv) == 6 and sys.argv[1] == "changed":
        changed(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "commands":
        commands(*sys.argv[2:])
    elif len(sys.argv) >= 5 and sys.argv[1] == "solo":
        sys.exit(solo(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]))
    else:
        print(USAGE + "\n" + __doc__, end="", file=sys.stderr)
        sys.exit(2)
