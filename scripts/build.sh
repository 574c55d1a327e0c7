#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one preset: scripts/build.sh [default|asan|fuzz]. Configuring every time
# applies the preset's settings (warnings as errors, say) to a build folder made before them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
