#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test (windows offscreen, no display needed):
# first the ordinary build, then the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
for preset in default asan; do
    scripts/build.sh "$preset"
    mkdir -p "build/$preset/runtime" && chmod 700 "build/$preset/runtime"
    XDG_RUNTIME_DIR="$PWD/build/$preset/runtime" ctest --preset "$preset"
done
