#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test (windows offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default
export QT_QPA_PLATFORM=offscreen
mkdir -p build/default/runtime && chmod 700 build/default/runtime
export XDG_RUNTIME_DIR="$PWD/build/default/runtime"
ctest --preset default
