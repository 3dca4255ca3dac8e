#!/usr/bin/env bash
# Builds the Debian package from the finished build tree, unpacks it into a scratch root and runs both
# programs from there; lintian must find no errors. Skipped (exit 77) without cpack or dpkg-deb.
# usage: package_installs.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in cpack dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/out/quorvalen_*.deb)
[ -f "${debs[0]}" ] || { echo "no package made"; cat "$scratch/cpack.log"; exit 1; }
deb="${debs[0]}"

dpkg-deb -x "$deb" "$scratch/root"
for file in usr/bin/quorvalen usr/bin/quorvalen-cli usr/libexec/quorvalen/quorvalen-cli-extras usr/share/applications/quorvalen.desktop \
            usr/share/icons/hicolor/scalable/apps/quorvalen.svg usr/share/metainfo/io.github.quorvalen.Quorvalen.metainfo.xml \
            usr/share/man/man1/quorvalen.1.gz usr/share/man/man1/quorvalen-cli.1.gz usr/share/quorvalen/help/index.html \
            usr/share/quorvalen/tips.txt usr/share/doc/quorvalen/copyright; do
    [ -f "$scratch/root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
for needed in libqt6widgets6 libqt6dbus6; do
    [[ "$depends" == *"$needed"* ]] || { echo "Depends lacks $needed: $depends"; exit 1; }
done
[[ "$recommends" == *qt6-gtk-platformtheme* ]] || { echo "Recommends lacks the platform theme: $recommends"; exit 1; }

version="$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "?([^")]*)"?\)$/\1/p' "$build/CPackConfig.cmake")"
for program in quorvalen-cli quorvalen; do
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$scratch/root/usr/bin/$program" --version)"
    [ "$out" = "$program $version" ] || { echo "$program --version said: $out (expected $program $version)"; exit 1; }
done

# Most commands start with only the core and Qt Core loaded; the rest run in the helper beside it.
needed_libs="$(readelf -d "$scratch/root/usr/bin/quorvalen-cli" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')"
for heavy in libQt6Gui libQt6Network libcurl libical libqt6keychain; do
    if grep -q "^$heavy" <<<"$needed_libs"; then
        echo "quorvalen-cli loads $heavy at every start:"
        echo "$needed_libs"
        exit 1
    fi
done
cli="$scratch/root/usr/bin/quorvalen-cli"
data="$scratch/data"
"$cli" --data-dir "$data" account new Home >/dev/null
"$cli" --data-dir "$data" group add Home Errands >/dev/null
"$cli" --data-dir "$data" add Home Errands --title "Buy stamps" >/dev/null
calendar="$("$cli" --data-dir "$data" ical export Home Errands)"
[[ "$calendar" == *"SUMMARY:Buy stamps"* ]] || { echo "the installed helper did not export: $calendar"; exit 1; }

if command -v lintian >/dev/null; then
    status=0
    report="$(lintian --fail-on error "$deb" 2>&1)" || status=1
    # CI runs as root, which lintian only remarks on.
    grep -v 'running with root privileges' <<<"$report" || true
    [ $status -eq 0 ] || { echo "lintian reports errors"; exit 1; }
else
    echo "lintian is not installed: the package was not checked by it"
fi
echo "package ok: $(basename "$deb")"
