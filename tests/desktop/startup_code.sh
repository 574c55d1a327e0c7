#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's code that its start-up runs stands together: once its window is on a private X
# display, at most MOST percent of the program's text is resident, the kernel mapping 64 KB of a
# cached file around each page touched. The program is read through first, so that every page of
# it is cached and a page touched anywhere would be counted. A missing program or tool fails.
#   startup_code.sh TIVARNO MOST
set -eu
program=$1 most=$2
for tool in xvfb-run xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
[ -x "$program" ] || { echo "$program is not built" >&2; exit 1; }
cat "$program" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
exec xvfb-run -a env QT_QPA_PLATFORM=xcb HOME="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" sh -c '
    program=$1 most=$2
    "$program" & pid=$!
    for _ in $(seq 150); do
        id=$(xwininfo -root -tree | grep -F "\"TIVARNO 2.4\":" | awk "{print \$1}" | head -n 1)
        [ -n "$id" ] && xwininfo -id "$id" | grep -q "Map State: IsViewable" && break
        id=
        sleep 0.1
    done
    [ -n "$id" ] || { echo "the main window did not come on screen" >&2; kill "$pid"; exit 1; }
    # Painted and idle.
    sleep 1
    # The size and resident part of the executable mapping of the program file, in KB.
    figures=$(awk -v file="$(readlink -f "$program")" "
        \$6 == file && \$2 ~ /x/ { text = 1; next }
        /^[0-9a-f]+-/ { text = 0 }
        text && \$1 == \"Size:\" { size = \$2 }
        text && \$1 == \"Rss:\" { rss = \$2 }
        END { print size, rss }" "/proc/$pid/smaps")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    set -- $figures
    size=$1 rss=$2
    echo "text resident after start: $rss KB of $size KB"
    if [ "$((rss * 100))" -gt "$((size * most))" ]; then
        echo "more than $most % of the program text is resident: start-up runs code that" \
             "app/startup_functions.txt does not list (tools/startup_order writes it)" >&2
        exit 1
    fi' sh "$program" "$most"
