#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs every test (windows offscreen, no display needed):
# first the libFuzzer targets build (the fuzz preset, clang) and run, all at once, each for the
# time fuzz/budgets gives it (scripts/fuzz.sh: any finding fails), then the whole suite runs in
# the ordinary build and again built with AddressSanitizer and UndefinedBehaviorSanitizer. The
# suite holds the format and layering checks. The output ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh fuzz
scripts/fuzz.sh
export QT_QPA_PLATFORM=offscreen
for preset in default asan; do
    scripts/build.sh "$preset"
    mkdir -p "build/$preset/runtime" && chmod 700 "build/$preset/runtime"
    XDG_RUNTIME_DIR="$PWD/build/$preset/runtime" ctest --preset "$preset"
done
