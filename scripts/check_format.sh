#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the repository's
# .clang-format makes of it; `clang-format -i FILE` mends one.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 -r -P "$(nproc)" -n 50 clang-format --dry-run --Werror
