#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# "tivarno FILE.csd", as the launcher starts it (its Exec line passes %f), on a private X display:
# the program opens the file at start, its title names it, the designers it kept come back
# where they were and shown as they were; a .csd with no session, or none at all, starts the
# program with no file in play and says why. A missing program fails the run.
#   open_at_start.sh TIVARNO FIXTURES DESKTOP_FILE WORK
set -eu
program=$1 fixtures=$2 desktop=$3 work=$4
for tool in xvfb-run xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
grep -qx 'Exec=tivarno %f' "$desktop" || {
    echo "$desktop: the Exec line does not pass the file (%f)" >&2
    exit 1
}
rm -rf "$work"
mkdir -p "$work/una cartella" "$work/config"
cp "$fixtures/session_format_1.csd" "$work/una cartella/"
cp "$fixtures/session_foreign.csd" "$work/"

# xwininfo and xprop print a title in the locale they run in: UTF-8, whatever the caller's.
exec xvfb-run -a env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" sh -c '
    program=$1 work=$2
    failed=0
    fail() { echo "$*" >&2; failed=1; }
    # The id of the window whose title is $1, once it is on screen (within 15 s), or nothing.
    window() {
        for _ in $(seq 150); do
            id=$(xwininfo -root -tree | grep -F "\"$1\":" | awk "{print \$1}" | head -n 1)
            if [ -n "$id" ] && xwininfo -id "$id" | grep -q "Map State: IsViewable"; then
                echo "$id"
                return
            fi
            sleep 0.1
        done
    }
    # Fails unless the window titled $1 is on screen at $2 (x,y), when given.
    shown() {
        id=$(window "$1")
        [ -n "$id" ] || { fail "no window \"$1\" on screen"; return; }
        [ "$(xprop -id "$id" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] ||
            fail "window $id is not titled \"$1\""
        [ -z "${2:-}" ] || xwininfo -id "$id" | grep -q "Corners:  +$2 " ||
            fail "window \"$1\" is not at $2: $(xwininfo -id "$id" | grep Corners)"
    }
    not_shown() {
        for id in $(xwininfo -root -tree | grep -F "\"$1\":" | awk "{print \$1}"); do
            ! xwininfo -id "$id" | grep -q "Map State: IsViewable" ||
                fail "window \"$1\" is on screen"
        done
    }

    "$program" "$work/una cartella/session_format_1.csd" & pid=$!
    shown "TIVARNO 2.4 – session_format_1.csd" "-20+40"
    shown "Envelope designer" "900+0"
    not_shown "f-Table Designer"
    not_shown "Attenzione!"
    kill "$pid"; wait "$pid" 2>/dev/null || true

    for refused in session_foreign.csd no-such-file.csd; do
        "$program" "$work/$refused" & pid=$!
        shown "TIVARNO 2.4"
        shown "Attenzione!"
        not_shown "Envelope designer"
        kill "$pid"; wait "$pid" 2>/dev/null || true
    done
    exit "$failed"' sh "$program" "$work"
