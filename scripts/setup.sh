#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and testing TIVARNO needs on Debian 12, only what is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    clang-14 libclang-rt-14-dev clang-format-14
    qt6-base-dev libgl-dev libpulse-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    csound libcsound64-dev libseccomp-dev
    pulseaudio pulseaudio-utils
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
    locales dpkg-dev file git
    qt6-translations-l10n
    lintian desktop-file-utils appstream
    # The accessibility bus the screen-reader tests speak through.
    xvfb xauth dbus at-spi2-core
    # The window lister that checks the program started with a file on a private display.
    x11-utils
    # The readers of the MIDI and MusicXML exports, for the tests only: 36 packages, 154 MB
    # (musescore3 brings its own Qt 5).
    python3-mido musescore3 libxml2-utils
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# An Italian locale, so the tests can prove that numbers never take a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
    echo "Generating the it_IT.UTF-8 locale"
    as_root localedef -i it_IT -f UTF-8 it_IT.UTF-8
fi
