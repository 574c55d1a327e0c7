#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in the default (release with debug info) preset and runs them all, side by
# side where a figure is a ratio, then prints one summary table that says of every goal whether
# this run met it.
#
#   bench/run.sh [BUILD_DIR]        (default build/default; RUNS=30 start-ups of each probe)
#
# Start-up runs twice: offscreen, and on the X11 platform under Xvfb (xvfb-run).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
runs=${RUNS:-30}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake --preset default -B "$build" -S "$root" >/dev/null
cmake --build "$build" --target probe_baseline probe_setup probe_yardstick probe_program probe_designers startup_ratio \
    clicks logic_once score_bench ftable_bench envelope_bench core_bench render_ratio sound_latency listening_latency playhead_lag >/dev/null

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
bench=$build/bench

# The yardstick copies the main window's size and controls as the program's probe describes them.
TIVARNO_YARDSTICK=$("$bench/probe_program" --describe 2>/dev/null)
export TIVARNO_YARDSTICK
echo "== The main window as the yardstick copies it: $TIVARNO_YARDSTICK"
echo "   (width height menus actions buttons options labels lines texts lists frames others)"

# Instructions from the start to the first paint, under callgrind: the same count for the same
# binaries, whatever else the machine does.
paint_instructions() {
    for probe in probe_yardstick probe_program; do
        "$@" valgrind --tool=callgrind --callgrind-out-file="$out/cg.$probe" "$bench/$probe" \
            --exit-at-paint >/dev/null 2>&1
        printf '%s %s\n' "$probe" "$(sed -n 's/^summary: *//p' "$out/cg.$probe")"
    done
}

echo
echo "== Start-up and memory, offscreen ($runs interleaved runs of each)"
"$bench/startup_ratio" "$runs" "$bench/probe_baseline" "$bench/probe_setup" \
    "$bench/probe_yardstick" "$bench/probe_program" "$bench/probe_designers" | tee "$out/startup"
echo "-- instructions to the first paint"
paint_instructions | tee "$out/paint"

echo
echo "== Start-up and memory, X11 under Xvfb ($runs interleaved runs of each)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bench/startup_ratio" "$runs" "$bench/probe_baseline" "$bench/probe_setup" \
    "$bench/probe_yardstick" "$bench/probe_program" "$bench/probe_designers" | tee "$out/startup_xcb"
echo "-- instructions to the first paint"
QT_QPA_PLATFORM=xcb paint_instructions xvfb-run -a -s "-screen 0 1280x1024x24" | tee "$out/paint_xcb"

echo
echo "== Clicks through the real windows"
"$bench/clicks" 2>/dev/null | tee "$out/clicks"

echo
echo "== Listening: the README walk-through rendered by Csound in process"
"$bench/render_ratio" 50 | tee "$out/render"

echo
echo "== Sound output at a private PulseAudio null sink"
"$bench/sound_latency" 50 | tee "$out/sound"

echo
echo "== Ascolta through the window at a private PulseAudio null sink"
"$bench/listening_latency" 30 2>/dev/null | tee "$out/listening"

echo
echo "== The playhead against the sound, \"Ripeti\" at a private PulseAudio null sink"
"$bench/playhead_lag" 10 2>/dev/null | tee "$out/playhead"

echo
echo "== Logic without a window (Google Benchmark)"
for name in score_bench ftable_bench envelope_bench core_bench; do
    "$bench/$name" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | tee -a "$out/logic"
done

echo
echo "== Instructions of one computation (callgrind, inclusive)"
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind" "$bench/logic_once" \
    >/dev/null 2>&1
callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$out/callgrind" 2>/dev/null |
    grep -E '::Measured[A-Za-z]+\(' |
    sed -E 's/^ *([0-9,]+) .*::(Measured[A-Za-z]+)\(.*/\2 \1/' | tee "$out/instructions"

echo
echo "== Summary"
awk -v startup="$out/startup" -v startup_xcb="$out/startup_xcb" -v clicks="$out/clicks" \
    -v paint="$out/paint" -v paint_xcb="$out/paint_xcb" \
    -v logic="$out/logic" -v render="$out/render" -v sound="$out/sound" -v instructions="$out/instructions" \
    -v playhead="$out/playhead" '
function row(figure, value, aim) { printf "%-64s %14s   %s\n", figure, value, aim }
# A goal: the figure, its value, the bound it must not pass, and whether this run met it; `floor`,
# where given, says what the figure cannot go below and why.
function goal(figure, value, bound, floor) {
    met = value + 0 <= bound + 0
    printf "%-64s %14s   <= %-6s %s\n", figure, value, bound,
        met ? "met" : "NOT MET" (floor != "" ? "; " floor : "")
    if (!met) ++missed
}
# What the peak memory of a probe holds beyond that of the baseline, and how much of it the pixels
# of its windows take, from a row of startup_ratio.
function memoryWhy(f) {
    return sprintf("%d KiB over the baseline, %d of them the pixels of the windows; the rest: %s",
                   f[6] - basePeak, f[8] - basePixels, readme)
}
# The goals stand against the yardstick, a plain window of the main window size and controls;
# the ratios to the bare baseline are given beside.
function startupRows(file, paintFile, platform) {
    while ((getline line < file) > 0) {
        split(line, f, " ")
        if (f[1] == "probe_baseline") {
            basePeak = f[6]
            basePixels = f[8]
        }
        if (f[1] == "probe_setup")
            row("start-up " platform ": baseline after the set-up / baseline", f[3], "")
        if (f[1] == "probe_yardstick") yardPeak = f[6]
        if (f[1] == "probe_program") {
            row("start-up " platform ": first paint / baseline", f[3], "")
            row("start-up " platform ": processor time / baseline", f[5], "")
            row("peak memory " platform ", main window / baseline", f[7], "")
            goal("peak memory " platform ", main window / yardstick",
                 sprintf("%.3f", f[6] / yardPeak), 1.05, memoryWhy(f))
        }
        if (f[1] == "probe_designers")
            row("peak memory " platform ", both designers / yardstick", sprintf("%.3f", f[6] / yardPeak), "")
    }
    while ((getline line < paintFile) > 0) {
        split(line, f, " ")
        if (f[1] == "probe_yardstick") yardPaint = f[2]
        if (f[1] == "probe_program")
            goal("first paint " platform ": instructions, main window / yardstick",
                 sprintf("%.3f", f[2] / yardPaint), 1.1, "where it goes: " readme)
    }
}
BEGIN {
    missed = 0
    # What start-up and memory are spent on was traced with callgrind and smaps, not in this run.
    readme = "bench/README.md, Start-up and memory"
    printf "%-64s %14s   %s\n", "figure", "value", "goal"
    startupRows(startup, paint, "offscreen")
    startupRows(startup_xcb, paint_xcb, "X11")
    while ((getline line < clicks) > 0) {
        n = split(line, f, " ")
        if (line ~ /empty click/) row("empty click: us", f[n - 1], "")
        if (line ~ /^(Assegna \+ Compila|segment \+ build|COMPILA 1 level|COMPILA 2 levels|staccato COMPILA) /) {
            name = f[1]
            for (i = 2; i <= n - 5; ++i) name = name " " f[i]
            if (name ~ /no colours$|no picture paint$|neither$/) {
                row(name ": / toolkit alone", f[n], "")
            } else {
                action = name
                row(name ": us", f[n - 3], "")
                shipped = f[n]
                shippedUs = f[n - 3]
            }
        }
        if (line ~ /^toolkit alone  /) toolkit = f[n - 3]
        if (line ~ /^output box alone, coloured /) {
            coloured = f[n - 3]
            row(action ", output box alone coloured: / toolkit alone", f[n], "")
        }
        # Beside the goal: the click against the toolkit showing the very pixels of the picture.
        if (line ~ /^toolkit alone, with the picture.s pixels /)
            row(action ": / toolkit alone with the picture\047s pixels",
                sprintf("%.2f", shippedUs / f[n - 3]), "")
        # The last row of an action: its goal, beside what the colours and the picture alone
        # cost, which the click must show whatever the window around them does.
        if (line ~ /picture alone/) {
            row(action ", picture read + repaint: us", f[n], "")
            floor = sprintf("%.2f", (coloured + f[n]) / toolkit)
            goal(action ": / toolkit alone", shipped, 1.2,
                 "floor " floor " = output box alone, coloured + picture alone")
        }
        if (line ~ /^repaint, zigzag/) goal("repaint: zigzag 2^20 points / smooth 4096", f[n], 2)
        if (line ~ /^key at the end of a zigzag +[0-9]/) {
            row("key, " f[8] "-point zigzag, output box alone coloured / plain box", f[n - 1], "")
            goal("key, " f[8] "-point zigzag, f-table designer box / plain box", f[n], 1.2)
        }
    }
    while ((getline line < render) > 0) {
        if (line ~ /^render of/) {
            n = split(line, f, " ")
            row("render: sound length / render time", f[n - 5], ">= 100")
        }
    }
    while ((getline line < sound) > 0) {
        split(line, f, " ")
        if (line ~ /^first write to first sample/) row("sound: first write to first sample, median ms", f[7], "")
        if (line ~ /^stop\(\) to silence/) goal("sound: stop() to silence, 95th percentile ms", f[8], 10)
    }
    while ((getline line < playhead) > 0) {
        split(line, f, " ")
        if (line ~ /looked at/) goal("playhead behind the sound, 95th percentile ms", f[11], 30)
    }
    slowest = 0
    while ((getline line < logic) > 0) {
        split(line, f, " ")
        if (line ~ /^BM_/) row("logic: " f[1], f[2] " " f[3], "")
        if (f[1] == "ParseValue" && f[2] == "/" && f[3] == "Strtod") {
            row("ParseValue / strtod, " f[4], f[5], "")
            if (f[5] + 0 > slowest) slowest = f[5] + 0
        }
    }
    goal("ParseValue / strtod, slowest input set", slowest, 1)
    while ((getline line < instructions) > 0) {
        split(line, f, " ")
        sub(/Measured/, "", f[1])
        row("callgrind instructions: one " tolower(f[1]), f[2], "")
    }
    printf "\n%s\n", missed ? missed " goal(s) not met in this run" : "every goal met in this run"
}'
