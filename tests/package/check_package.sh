#!/usr/bin/env bash
# check_package.sh BUILD_DIR: makes the .deb from BUILD_DIR into a scratch folder and lists it.
set -euo pipefail
build="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/tivarno_*.deb)
listing=$(dpkg-deb -c "$deb")
status=0
for path in ./usr/bin/tivarno ./usr/share/applications/tivarno.desktop \
            ./usr/share/icons/hicolor/scalable/apps/tivarno.svg \
            ./usr/share/icons/hicolor/48x48/apps/tivarno.png; do
    if ! grep -q " $path\$" <<<"$listing"; then
        echo "missing from the package: $path"; status=1
    fi
done
if ! grep -q ' \./usr/lib/[^ ]*tivarno/libtivarno_listening\.so$' <<<"$listing"; then
    echo "missing from the package: the listening module libtivarno_listening.so"; status=1
fi
if grep -q 'tivarno-scenario' <<<"$listing"; then
    echo "the scenario runner must not be packaged"; status=1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6multimedia6 libcsound64-6.0 libc6; do
    if ! grep -q "$lib" <<<"$depends"; then
        echo "computed dependencies lack $lib: $depends"; status=1
    fi
done
[ $status -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $status
