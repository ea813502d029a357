#!/usr/bin/env bash
# tests/package/check_package.sh BUILD_DIR
# Builds the Debian package with CPack, unpacks it into a scratch root and
# checks what a user would get: the programs run from there, the desktop
# entry and MIME types are valid, the icon, manual, licence and tables are in
# place, and the dependencies name the Debian packages of the linked
# libraries.
set -euo pipefail
build=$(cd "${1:?usage: check_package.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$scratch"/pkg/tolvane_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no tolvane_*.deb was made"
echo "package: $(basename "$deb")"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libfreetype6 libfontconfig1 zlib1g libc6 libstdc++6 fonts-dejavu-core; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done

# The unpacked programs run, and find their tables in the scratch root, not
# in the source tree.
cli=$root/usr/bin/tolvane-cli
[ -x "$cli" ] && [ -x "$root/usr/bin/tolvane" ] || fail "the programs are missing"
version=$(env -u DISPLAY "$cli" --version)
echo "$version"
grep -q "^tolvane-cli [0-9]" <<<"$version" || fail "--version printed: $version"
"$cli" formats >"$scratch/formats.txt"
grep -q "USGS ASCII" "$scratch/formats.txt" && grep -q "dted" "$scratch/formats.txt" ||
  fail "formats lists no USGS reader or DTED writer"
"$cli" help data-folders | grep -q "^# " || fail "help data-folders does not print the page"

for f in usr/share/tolvane/GT_datum.dat usr/share/tolvane/GT_ellip.dat \
         usr/share/tolvane/SPCS_TM_83.dbf usr/share/doc/tolvane/LICENSE \
         usr/share/doc/tolvane/NEWS usr/share/doc/tolvane/html/index.html \
         usr/share/icons/hicolor/scalable/apps/tolvane.svg \
         usr/share/icons/hicolor/48x48/apps/tolvane.png \
         usr/share/icons/hicolor/256x256/apps/tolvane.png \
         usr/share/applications/tolvane.desktop usr/share/mime/packages/tolvane.xml; do
  [ -s "$root/$f" ] || fail "$f is missing from the package"
done
for png in "$root"/usr/share/icons/hicolor/*x*/apps/tolvane.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  head -c 24 "$png" | od -An -tu1 | tr -s ' ' | grep -q "^ 137 80 78 71" || fail "$png is no PNG"
  w=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  [ "${size%x*}" = "$w" ] || fail "$png is $w pixels wide"
done

desktop-file-validate "$root/usr/share/applications/tolvane.desktop" || fail "desktop entry"
xmllint --noout "$root/usr/share/mime/packages/tolvane.xml" || fail "MIME file"
# The MIME database built from the file gives the DEM types their globs.
update-mime-database "$root/usr/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
for glob in '*.dem' '*.dt1' '*.bt' '*.e00' '*.lan' '*.hgt'; do
  grep -q ":$glob$" "$root/usr/share/mime/globs" || fail "no MIME type has the glob $glob"
done
grep '^MimeType=' "$root/usr/share/applications/tolvane.desktop" | tr ';=' '\n\n' | sed 1d |
  while read -r type; do
    [ -z "$type" ] || [ "$type" = image/tiff ] ||
      grep -q "<mime-type type=\"$type\"" "$root/usr/share/mime/packages/tolvane.xml" ||
      fail "the desktop entry names $type, which the MIME file lacks"
  done
echo "package checks passed"
