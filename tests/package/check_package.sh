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
            ./usr/share/icons/hicolor/scalable/apps/tivarno.svg \
            ./usr/share/icons/hicolor/48x48/apps/tivarno.png \
            ./usr/share/icons/hicolor/256x256/apps/tivarno.png \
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
# folder of the machine it was built on.
for tree in "$(cd "$build" && pwd)" ${source:+"$source"}; do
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
[ $status -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $status
