#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a program runs on a desktop with a screen reader: on a private X display
# (Xvfb), with a private session bus and the AT-SPI accessibility bus on it. Qt's bridge sends
# accessibility events only once that bus answers; QT_LINUX_ACCESSIBILITY_ALWAYS_ON stands for
# the screen reader that would switch it on. A missing program fails the run.
set -eu
for program in dbus-run-session xvfb-run /usr/libexec/at-spi-bus-launcher; do
    command -v "$program" >/dev/null || { echo "$program is missing: run scripts/setup.sh" >&2; exit 1; }
done
exec dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher &
    launcher=$!
    status=0
    xvfb-run -a env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
    kill "$launcher" 2>/dev/null || true
    exit "$status"' sh "$@"
