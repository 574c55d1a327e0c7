#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh BUILD_DIR [SOURCE_DIR]: makes the .deb from BUILD_DIR into a scratch folder, checks what it
# holds, and runs Debian's checkers on it: lintian on the package, desktop-file-validate on the
# launcher and appstreamcli on the AppStream metadata it installs.
set -euo pipefail
build="$1"
source="${2:-}"
status=0
for tool in lintian desktop-file-validate appstreamcli dpkg-deb; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: scripts/setup.sh installs it"; status=1
    fi
done
[ $status -eq 0 ] || exit $status

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/tivarno_*.deb)
listing=$(dpkg-deb -c "$deb")
id=org.tivarno.tivarno
for path in ./usr/bin/tivarno ./usr/share/applications/$id.desktop \
            ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/man/man1/tivarno.1.gz \
            ./usr/share/doc/tivarno/copyright ./usr/share/doc/tivarno/changelog.Debian.gz; do
    if ! grep -q " $path\$" <<<"$listing"; then
        echo "missing from the package: $path"; status=1
    fi
done
if ! grep -q ' \./usr/lib/[^ ]*tivarno/modules/libtivarno_listening\.so$' <<<"$listing"; then
    echo "missing from the package: the listening module libtivarno_listening.so"; status=1
fi
if ! grep -q ' \./usr/libexec/tivarno/tivarno-renderer$' <<<"$listing"; then
    echo "missing from the package: the renderer /usr/libexec/tivarno/tivarno-renderer"; status=1
fi
if grep -q 'tivarno-scenario' <<<"$listing"; then
    echo "the scenario runner must not be packaged"; status=1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libpulse0 libseccomp2 libcsound64-6.0 libc6 fonts-dejavu-extra fonts-liberation2; do
    if ! grep -q "$lib" <<<"$depends"; then
        echo "dependencies lack $lib: $depends"; status=1
    fi
done

# Qt Multimedia pulls FFmpeg and GStreamer into a user's install for one sound output.
if grep -qi 'multimedia' <<<"$depends"; then
    echo "the dependencies name Qt Multimedia: $depends"; status=1
fi

# Nothing at warning level or above; lintian's informational notes are not failures.
if ! lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1; then
    echo "lintian:"; cat "$out/lintian.log"; status=1
fi
root="$out/root"
dpkg-deb -x "$deb" "$root"
# A shipped file that names the build tree would make the program depend on, or load from, a
# folder of the machine it was built on. A sanitizer build names its sources for its own reports
# (AddressSanitizer's module names), so only an ordinary build, the kind that is shipped, is held
# to this.
trees=()
[ "${TIVARNO_SANITIZED:-0}" = 1 ] || trees=("$(cd "$build" && pwd)" ${source:+"$source"})
for tree in "${trees[@]}"; do
    if named=$(grep -rlaF "$tree" "$root"); then
        echo "shipped files hold the path $tree:"; echo "$named"; status=1
    fi
done
if ! desktop-file-validate "$root/usr/share/applications/$id.desktop"; then
    echo "desktop-file-validate refuses the launcher"; status=1
fi
# The desktop ties the window to its launcher by the id the program gives Qt, and shows the
# launcher's start-up notice until the window opens.
if ! grep -aq "$id" "$root/usr/bin/tivarno"; then
    echo "the program does not name its launcher $id"; status=1
fi
if ! grep -qx 'StartupNotify=true' "$root/usr/share/applications/$id.desktop"; then
    echo "the launcher lacks StartupNotify=true"; status=1
fi
if ! appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" \
        >"$out/appstream.log" 2>&1; then
    echo "appstreamcli:"; cat "$out/appstream.log"; status=1
fi
if ! grep -q "<release version=\"$(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')\"" \
        "$root/usr/share/metainfo/$id.metainfo.xml"; then
    echo "the metadata's release is not the package's version"; status=1
fi

# The icon is named after the application id in every size, and the launcher and the metadata
# name it so, as the Qt programs Debian ships do.
check_icon_names() {
    local size
    for size in scalable/apps/$id.svg 16x16/apps/$id.png 32x32/apps/$id.png 48x48/apps/$id.png \
                64x64/apps/$id.png 128x128/apps/$id.png 256x256/apps/$id.png; do
        if [ ! -f "$root/usr/share/icons/hicolor/$size" ]; then
            echo "missing from the package: the icon /usr/share/icons/hicolor/$size"; status=1
        fi
    done
    local others
    others=$(find "$root/usr/share/icons" -type f ! -name "$id.png" ! -name "$id.svg")
    if [ -n "$others" ]; then
        echo "icons not named $id: $others"; status=1
    fi
    if ! grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop"; then
        echo "the launcher's icon is not $id"; status=1
    fi
    if ! grep -q "<icon type=\"stock\">$id</icon>" "$root/usr/share/metainfo/$id.metainfo.xml"; then
        echo "the metadata's icon is not $id"; status=1
    fi
}

# The manual page, the metadata and the package's description say what the program does now:
# it listens in a sandboxed renderer and saves, opens what it saved, writes a file only when the
# user saves one, and keeps the recent files.
check_descriptions() {
    local manual metadata description text name
    manual=$(zcat "$root/usr/share/man/man1/tivarno.1.gz")
    metadata=$(cat "$root/usr/share/metainfo/$id.metainfo.xml")
    description=$(dpkg-deb -f "$deb" Description)
    for name in manual metadata description; do
        text="${!name}"
        if grep -qi 'reads and writes no files' <<<"$text"; then
            echo "the $name says the program reads and writes no files"; status=1
        fi
        for said in 'Ascolta' 'Salva\( \|\\ \).csd\(…\|\\\[u2026\]\)' 'Copia\( \|\\ \).csd' \
                    'writes a file only when' 'sandboxed' 'Apri' 'recent-files'; do
            if ! grep -q "$said" <<<"$text"; then
                echo "the $name does not say: $said"; status=1
            fi
        done
    done
}

# Qt's Italian texts come from the package that holds qtbase_it.qm, which must be a dependency:
# a recommendation is not installed with --no-install-recommends, and --help says "Usage:". Qt's
# Wayland platform is recommended: a Wayland-only session needs it.
check_qt_packages() {
    local texts recommends
    texts=$(dpkg -S '/usr/share/qt6/translations/qtbase_it.qm' 2>/dev/null | cut -d: -f1)
    if [ -z "$texts" ] || ! grep -qw "$texts" <<<"$depends"; then
        echo "dependencies lack the package of Qt's Italian texts (${texts:-not installed}): $depends"
        status=1
    fi
    recommends=$(dpkg-deb -f "$deb" Recommends)
    if ! grep -qw 'qt6-wayland' <<<"$recommends"; then
        echo "recommendations lack qt6-wayland: $recommends"; status=1
    fi
}

# Two packages of the same tree are the same bytes, every file dated by the last commit.
check_reproducible() {
    local source epoch again dated
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    if ! epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null); then
        echo "git cannot read the last commit of $source: scripts/setup.sh installs git"; status=1
        return
    fi
    again="$out/again"
    sleep 1 # a package dated by the clock would differ at least by this second
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$again" >"$out/cpack-again.log" 2>&1 || {
        cat "$out/cpack-again.log"; status=1; return; }
    if ! cmp -s "$deb" "$again/$(basename "$deb")"; then
        echo "two packages of the same tree differ"; status=1
    fi
    dated=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4 "T" $5}' |
            sort -u)
    if [ "$dated" != "$(TZ=UTC date -d "@$epoch" +%Y-%m-%dT%H:%M:%S)" ]; then
        echo "the package's files are not dated by the last commit ($(TZ=UTC date -d "@$epoch")):"
        echo "$dated" | head -3; status=1
    fi
}

check_icon_names
check_descriptions
check_qt_packages
check_reproducible

[ $status -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $status
