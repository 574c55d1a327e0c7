#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package-closure.sh DEB: what installing the package pulls into a minimal Debian (debootstrap's
# minbase: the packages of priority "required" and apt), without and with recommends: the number
# of packages and their installed size. apt only simulates, against an empty package database,
# from this machine's package lists; nothing is installed or downloaded.
set -euo pipefail
deb=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/status"

# The packages apt would install on a machine with nothing installed.
simulate() {
    apt-get -s -q -o Dir::State::status="$scratch/status" -o APT::Install-Recommends="$1" \
        install "${@:2}" 2>/dev/null | awk '$1 == "Inst" { print $2 }' | sort -u
}
# Installed-Size in KiB of each package read on standard input, summed.
kibibytes() {
    xargs -r apt-cache show --no-all-versions 2>/dev/null |
        awk '/^Installed-Size:/ { sum += $2 } END { print sum + 0 }'
}

apt-cache dumpavail | awk '/^Package:/ { p = $2 } /^Priority: required/ { print p }' |
    sort -u >"$scratch/required"
simulate false $(cat "$scratch/required") apt >"$scratch/base"
for recommends in false true; do
    simulate "$recommends" $(cat "$scratch/required") apt "$deb" >"$scratch/all"
    comm -13 "$scratch/base" "$scratch/all" | grep -vx tivarno >"$scratch/added" || true
    count=$(wc -l <"$scratch/added")
    size=$(kibibytes <"$scratch/added")
    label=$([ "$recommends" = true ] && echo "with recommends" || echo "without recommends")
    echo "$label: $count packages, $((size / 1024)) MiB installed (the package itself not counted)"
done
