#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++, CMake and shell source names its licence in an SPDX line:
#   scripts/check-spdx.sh [--add] [SOURCE_DIR]
# The line is the first of a .cpp or .hpp file ("// ..."), of a CMakeLists.txt or .cmake file
# ("# ..."), and of a shell script, after its "#!" line if it has one ("# ..."). Lists the files
# that lack it and fails; with --add, writes it into them instead.
set -euo pipefail
add=0
if [ "${1:-}" = "--add" ]; then add=1; shift; fi
cd "${1:-$(dirname "$0")/..}"
licence="SPDX-License-Identifier: GPL-3.0-or-later"

# The tracked files in a checkout; every file but the build folders otherwise.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.hpp' '*.cmake' '*.sh' 'CMakeLists.txt' '*/CMakeLists.txt')
else
    files=$(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.hpp' \
        -o -name '*.cmake' -o -name '*.sh' -o -name CMakeLists.txt \) -print | sed 's|^\./||')
fi

missing=0
while IFS= read -r file; do
    [ -n "$file" ] || continue
    case "$file" in
        *.cpp | *.hpp) line="// $licence" ;;
        *) line="# $licence" ;;
    esac
    at=1
    if [[ "$file" == *.sh ]] && head -n 1 "$file" | grep -q '^#!'; then at=2; fi
    if [ "$(sed -n "${at}p" "$file")" = "$line" ]; then continue; fi
    if [ $add -eq 1 ]; then
        if [ $at -eq 2 ]; then
            sed -i "1a $line" "$file"
        elif [ -s "$file" ]; then
            sed -i "1i $line" "$file"
        else
            echo "$line" >"$file"
        fi
    else
        echo "no SPDX line ($line) at line $at: $file"
        missing=1
    fi
done <<<"$files"
exit $missing
