#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in the default (release with debug info) preset and runs them all, side by
# side where a figure is a ratio, then prints one summary table.
#
#   bench/run.sh [BUILD_DIR]        (default build/default; RUNS=30 start-ups of each probe)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
runs=${RUNS:-30}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake --preset default -B "$build" -S "$root" >/dev/null
cmake --build "$build" --target probe_baseline probe_setup probe_program probe_designers startup_ratio \
    clicks logic_once score_bench ftable_bench envelope_bench core_bench render_ratio >/dev/null

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
bench=$build/bench

echo "== Start-up and memory ($runs interleaved runs of each)"
"$bench/startup_ratio" "$runs" "$bench/probe_baseline" "$bench/probe_setup" \
    "$bench/probe_program" "$bench/probe_designers" | tee "$out/startup"

echo
echo "== Clicks through the real windows"
"$bench/clicks" 2>/dev/null | tee "$out/clicks"

echo
echo "== Listening: the README walk-through rendered by Csound in process"
"$bench/render_ratio" 50 | tee "$out/render"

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
awk -v startup="$out/startup" -v clicks="$out/clicks" -v logic="$out/logic" -v render="$out/render" \
    -v instructions="$out/instructions" '
function row(figure, value, aim) { printf "%-46s %14s   %s\n", figure, value, aim }
BEGIN {
    row("figure", "value", "aim")
    while ((getline line < startup) > 0) {
        split(line, f, " ")
        if (f[1] == "probe_setup")
            row("start-up: baseline after the set-up / baseline", f[3], "")
        if (f[1] == "probe_program") {
            row("start-up: first paint / baseline", f[3], "<= 1.3")
            row("start-up: processor time / baseline", f[5], "")
            row("peak memory after start-up / baseline", f[7], "<= 1.15")
        }
        if (f[1] == "probe_designers")
            row("peak memory with both designers / baseline", f[7], "<= 1.3")
    }
    while ((getline line < clicks) > 0) {
        if (line ~ /empty click/) {
            n = split(line, f, " ")
            row("empty click: us", f[n - 1], "")
        }
        if (line !~ /^(Assegna|segment|COMPILA)/) continue
        n = split(line, f, " ")
        name = f[1]
        for (i = 2; i <= n - 6; ++i) name = name " " f[i]
        row(name ": us", f[n - 4], "")
        row(name " / empty click", f[n - 3], "<= 2")
        row(name " / empty click, per click", f[n - 2], "")
        row(name " / toolkit alone", f[n], "")
    }
    while ((getline line < render) > 0) {
        if (line ~ /^render of/) {
            n = split(line, f, " ")
            row("render: sound length / render time", f[n - 5], ">= 100")
        }
    }
    while ((getline line < logic) > 0) {
        if (line ~ /^BM_/) {
            split(line, f, " ")
            row("logic: " f[1], f[2] " " f[3], "")
        }
    }
    while ((getline line < instructions) > 0) {
        split(line, f, " ")
        sub(/Measured/, "", f[1])
        row("callgrind instructions: one " tolower(f[1]), f[2], "")
    }
}'
