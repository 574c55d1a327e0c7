#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target built in build/fuzz/fuzz/ for the time fuzz/budgets gives it, all at
# once, each from its kept corpus; fails when any of them finds a failing input (a failed check,
# a sanitizer report, a crash, a leak, an input slower than 25 s) or none is built. What a run
# finds goes to build/fuzz/findings/<target>/: the failing input as crash-<hash> (or leak-,
# timeout-, oom-) and the target's log.
#   scripts/fuzz.sh [seconds]   (a number overrides every row's time)
set -euo pipefail
cd "$(dirname "$0")/.."
override="${1:-}"
findings=build/fuzz/findings
rm -rf "$findings"

# The seconds and options of fuzz/budgets' first row whose pattern matches the target.
budget() {
    local target="$1" pattern seconds options
    while read -r pattern seconds options; do
        case "$pattern" in '' | '#'*) continue ;; esac
        # shellcheck disable=SC2254 # the row's pattern is a pattern
        case "$target" in $pattern) echo "$seconds $options"; return ;; esac
    done <fuzz/budgets
    echo "fuzz/budgets has no row for $target" >&2
    return 1
}

pids=() targets=()
for program in build/fuzz/fuzz/fuzz_*; do
    [ -x "$program" ] || continue
    target=$(basename "$program")
    read -r seconds options < <(budget "$target")
    seconds="${override:-$seconds}"
    kept="tests/fuzz/corpus/${target#fuzz_}"
    mkdir -p "$findings/$target/new"
    [ -d "$kept" ] || { echo "$target has no kept corpus $kept"; exit 1; }
    # New inputs go to the scratch folder named first; the kept corpus is only read.
    # shellcheck disable=SC2086 # the row's options are separate words
    "$program" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$findings/$target/" $options "$findings/$target/new" "$kept" \
        >"$findings/$target/log" 2>&1 &
    pids+=($!) targets+=("$target")
done
if [ ${#pids[@]} -eq 0 ]; then
    echo "no fuzz target in build/fuzz/fuzz/: scripts/build.sh fuzz builds them"
    exit 1
fi
status=0
for i in "${!pids[@]}"; do
    target="${targets[$i]}"
    log="$findings/$target/log"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz $target: no finding in ${runs:-?} inputs"
    else
        echo "fuzz $target: FOUND A FAILING INPUT (log: $log)"
        # The check's own message comes just before libFuzzer's or the sanitizer's report.
        grep -B2 -m1 -E '^==[0-9]+== ?ERROR|runtime error' "$log" || tail -20 "$log"
        grep -E 'Test unit written' "$log" || true
        status=1
    fi
done
exit $status
