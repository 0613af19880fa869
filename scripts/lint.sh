#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the suite's own
# sources, using the compile commands of a build that has already run
# (build/ unless BUILD_DIR names another). Any warning fails the run.
#
# LINT_FILES=all (the default) lints every source: several seconds of
# processor time a file, some 20 minutes on two cores. LINT_FILES=changed, as
# the test command runs it, lints only the sources whose compilation reads a
# file changed since LINT_BASE (by default where HEAD left main, or HEAD's
# own commit on main itself), uncommitted and new files included; the
# build's dependency records (ninja -t deps) say which sources read a changed
# header.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The suite's own sources: no generated ones (Qt's moc, the build tree), and
# not the tests and benchmarks, which would double the time for little gain.
sources="^$PWD/(num|text|platform|files|common|forms|main|data|regression|analysis|timeseries|icm|tools|docs)/.*\\.cpp\$"

selection=("$sources")
if [ "${LINT_FILES:-all}" = "changed" ]; then
  base=${LINT_BASE:-$(git merge-base HEAD main 2>/dev/null || true)}
  if [ -z "$base" ] || [ "$(git rev-parse "$base")" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify HEAD~1 || git rev-parse HEAD)
  fi
  changed="$BUILD_DIR/lint-changed.txt"
  { git diff --name-only "$base" --; git ls-files --others --exclude-standard; } >"$changed"
  mapfile -t selection < <(ninja -C "$BUILD_DIR" -t deps | python3 -c '
import os, re, sys
root, build, pattern = sys.argv[1], os.path.abspath(sys.argv[2]), re.compile(sys.argv[3])
changed = {os.path.join(root, line.strip()) for line in open(sys.argv[4]) if line.strip()}
chosen, source, hit = set(), None, False
unity = re.compile(r".*/Unity/unity_\d+_cxx\.cxx$")
members, changed_members = set(), set()
def close():
    # A batch of a unity build names its sources among what it reads, and
    # one list of headers for all of them: a changed source of a batch is
    # linted, and every source of a batch that read a changed header.
    if source and hit:
        for s in (members if unity.match(source) else {source}):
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
        hit = path in changed
    elif unity.match(source) and path.endswith(".cpp"):
        members.add(path)
        if path in changed:
            changed_members.add(path)
    else:
        hit = hit or path in changed
close()
for s in sorted(chosen):
    print("^" + re.escape(s) + "$")
' "$PWD" "$BUILD_DIR" "$sources" "$changed")
  echo "clang-tidy: ${#selection[@]} sources read files changed since $(git rev-parse --short "$base")"
  [ ${#selection[@]} -gt 0 ] || exit 0
fi

# The compile commands without a precompiled header, which clang cannot read
# from GCC and which would hide a source's missing include. A unity build's
# batch stands for its sources: each gets the batch's command (one target,
# one set of flags), so that each is checked on its own.
mkdir -p "$BUILD_DIR/lint"
python3 -c '
import json, re, sys
commands, out = json.load(open(sys.argv[1])), []
for c in commands:
    c["command"] = re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", c["command"])
    if not re.search(r"/Unity/unity_\d+_cxx\.cxx$", c["file"]):
        out.append(c)
        continue
    for member in re.findall(r"^#include \"([^\"]+)\"$", open(c["file"]).read(), re.M):
        out.append(dict(c, file=member, command=c["command"].replace(c["file"], member)))
json.dump(out, open(sys.argv[2], "w"), indent=1)
' "$BUILD_DIR/compile_commands.json" "$BUILD_DIR/lint/compile_commands.json"

# One clang-tidy a core (LINT_JOBS sets another number).
run-clang-tidy -quiet -p "$BUILD_DIR/lint" -j "${LINT_JOBS:-$(nproc)}" "${selection[@]}" >"$BUILD_DIR/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$BUILD_DIR/clang-tidy.log" | sort -u
  echo "clang-tidy found the problems above (whole log: $BUILD_DIR/clang-tidy.log)"
  exit 1
}
