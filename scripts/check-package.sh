#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of a finished build.
#   scripts/check-package.sh BUILD-DIR
# Validates the desktop entry and the AppStream metainfo, makes the .deb with
# CPack in BUILD-DIR and runs lintian on it. A validation failure, a file
# missing from the package, a changelog, metainfo or Windows resource script
# naming another version than the package, or any lintian error fails the
# run; lintian's warnings and notes are printed but pass.
# Needs desktop-file-utils, appstream, lintian and dpkg-dev.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 BUILD-DIR (a configured and built CMake build directory)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
# The sources the build was made from, which need not be this script's tree.
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
id=org.seriessection.SeriesSection

echo "== desktop-file-validate"
desktop-file-validate "$source/resources/$id.desktop"

echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic "$source/resources/$id.metainfo.xml"

echo "== cpack"
rm -f "$build"/series-section_*.deb
cpack_log=$(cd "$build" && cpack -G DEB 2>&1) || { printf '%s\n' "$cpack_log" >&2; exit 1; }
debs=("$build"/series-section_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  printf '%s\n' "$cpack_log" >&2
  echo "cpack made no single series-section_*.deb in $build" >&2
  exit 1
fi
deb=${debs[0]}
echo "$deb"

# What a user of the package relies on, checked by path so that a renamed or
# forgotten install rule shows up here rather than on someone's desktop.
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
missing=0
for path in \
  ./usr/bin/series-section \
  ./usr/lib/series-section/plugins/series-section-print.so \
  ./usr/share/applications/$id.desktop \
  ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/icons/hicolor/256x256/apps/series-section.png \
  ./usr/share/doc/series-section/copyright \
  ./usr/share/doc/series-section/changelog.gz \
  ./usr/share/man/man1/series-section.1.gz; do
  if ! grep -qxF "$path" <<<"$contents"; then
    echo "missing from the package: $path" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ]

# The metainfo once more as installed, where its launchable has to find the
# desktop entry beside it.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree"

# Every file that names the version has to name the one being packaged.
version=$(dpkg-deb --field "$deb" Version)
stale=0
expect() { # WHAT FOUND
  if [ "$2" != "$version" ]; then
    echo "$1 says ${2:-nothing}, the package is $version" >&2
    stale=1
  fi
}
expect "packaging/changelog" \
  "$(dpkg-parsechangelog --file "$source/packaging/changelog" --show-field Version)"
expect "the metainfo's newest release" \
  "$(awk 'match($0, /<release version="[^"]*"/) { print substr($0, RSTART + 18, RLENGTH - 19); exit }' \
     "$source/resources/$id.metainfo.xml")"
rc=$source/resources/series-section.rc
for key in FILEVERSION PRODUCTVERSION; do
  expect "$key in series-section.rc" \
    "$(awk -v key="$key" '$1 == key { gsub(/ /, ""); sub(key, ""); sub(/,0$/, ""); gsub(/,/, "."); print; exit }' "$rc")"
done
for key in FileVersion ProductVersion; do
  expect "$key in series-section.rc" \
    "$(awk -F'"' -v key="$key" '$2 == key { print $4; exit }' "$rc")"
done
[ "$stale" -eq 0 ]

echo "== lintian"
# Exit status 2 on any error; warnings and notes only print. The notice about
# running as root (as CI does) is dropped.
status=0
output=$(lintian --fail-on error --display-info --pedantic "$deb" 2>&1) || status=$?
printf '%s\n' "$output" | sed '/^running with root privileges/d'
if [ "$status" -ne 0 ]; then
  echo "lintian failed (status $status)" >&2
  exit 1
fi
echo "== package checks passed"
