#!/bin/sh
# Builds the Debian package as scripts/package does, unpacks it into a throwaway folder and runs
# what it installed from there alone: the game headless, camins-tool on the installed sample
# content, and the checkers of the desktop entry, the AppStream metadata and the systemd unit.
# Exits 77 (skipped) when Debian's packaging tools are missing, unless CAMINS_PACKAGE_TESTS_REQUIRED=1.
# Usage: package_test.sh SOURCE_DIR OUT_DIR PROJECT_VERSION
set -eu
src=$1
out=$2
version=$3
fail() { echo "package_test: $*" >&2; exit 1; }

missing=
for tool in dpkg-buildpackage dh lintian dpkg-deb systemd-analyze appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  [ "${CAMINS_PACKAGE_TESTS_REQUIRED:-0}" = 1 ] && fail "missing:$missing (scripts/setup --package)"
  echo "package_test: skipped, missing:$missing (scripts/setup --package installs them)"
  exit 77
fi

changelog=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
[ "$changelog" = "$version" ] ||
  fail "debian/changelog is at $changelog but CMakeLists.txt at $version: add a changelog entry"

rm -rf "$out"
mkdir -p "$out"
# Built without debug information, which changes nothing the programs do and takes a third off
# the build's time on CI's two processors.
DEB_CXXFLAGS_MAINT_STRIP=-g DEB_BUILD_OPTIONS="noddebs ${DEB_BUILD_OPTIONS:-}" \
  "$src/scripts/package" --no-setup --out "$out" >"$out/package.log" 2>&1 ||
  { tail -n 60 "$out/package.log"; fail "the package did not build or lintian found problems"; }
deb=$(ls "$out"/camins_"$version"_*.deb)
echo "package_test: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB," \
  "installed $(dpkg-deb -f "$deb" Installed-Size) KiB"

root="$out/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/camins usr/bin/camins-tool usr/share/camins/catalogue.json \
  usr/share/applications/org.example.Camins.desktop usr/share/metainfo/org.example.Camins.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/camins.svg usr/share/icons/hicolor/16x16/apps/camins.png \
  usr/share/man/man6/camins.6.gz usr/share/man/man1/camins-tool.1.gz lib/systemd/system/camins-serve.service; do
  [ -e "$root/$f" ] || fail "the package holds no /$f"
done
[ -z "$(find "$root/usr/share/camins" -name '*.svg' -o -name '*.md')" ] ||
  fail "drawing sources or notes were installed with the assets"
# The packaged program knows nothing of the folder it was built in.
! grep -q "$out/camins-$version" "$root/usr/bin/camins" || fail "the program names the folder it was built in"

# Only the unpacked folder's paths; the progress goes to a home of its own.
home="$out/home"
mkdir -p "$home"
touch "$out/before-run"
(cd "$out" && env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/camins" --headless --frames 30) \
  >"$out/game.out" 2>&1 || { cat "$out/game.out"; fail "the installed game failed"; }
! grep -q "^error: " "$out/game.out" || { cat "$out/game.out"; fail "the installed game logged errors"; }
[ -z "$(find "$root" -newer "$out/before-run" ! -type d)" ] ||
  fail "the game wrote into its install folder: $(find "$root" -newer "$out/before-run" ! -type d)"

tool="$root/usr/bin/camins-tool"
for quizes in "$root"/usr/share/camins/content/*/quizes.txt; do
  env -i PATH=/usr/bin:/bin "$tool" content check "$quizes" || fail "content check of $quizes"
done
env -i PATH=/usr/bin:/bin "$tool" map check MapCicleInicial >/dev/null ||
  fail "camins-tool does not find the installed maps"
# Moved away, the installed assets are missed: the tool found them beside itself, not elsewhere.
if [ ! -e /usr/share/camins ]; then
  mv "$root/usr/share/camins" "$root/usr/share/camins.away"
  ! env -i PATH=/usr/bin:/bin "$tool" map check MapCicleInicial >/dev/null 2>&1 ||
    fail "camins-tool read maps from somewhere other than its own install"
  mv "$root/usr/share/camins.away" "$root/usr/share/camins"
fi

desktop-file-validate "$root/usr/share/applications/org.example.Camins.desktop" ||
  fail "the desktop entry is not valid"
# The screenshots' addresses are not fetched: the machine may be offline.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.Camins.metainfo.xml" ||
  fail "the AppStream metadata is not valid"

# The unit as installed, its program and manual page looked up in the unpacked folder.
unit="$out/camins-serve.service"
sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$root/lib/systemd/system/camins-serve.service" >"$unit"
grep -q "^ExecStart=$root/usr/bin/camins-tool serve /var/lib/camins/content " "$unit" ||
  fail "the unit does not serve /var/lib/camins/content with the installed camins-tool"
# verify only warns of an unknown or misspelt setting, so any word from it fails the test.
verified=$(MANPATH="$root/usr/share/man" systemd-analyze verify "$unit" 2>&1) ||
  fail "systemd-analyze verify: $verified"
[ -z "$verified" ] || fail "systemd-analyze verify: $verified"
# "OK" or better: an exposure of at most 4.9.
systemd-analyze security --offline=yes --threshold=49 "$unit" >"$out/security.txt" ||
  { cat "$out/security.txt"; fail "the unit's exposure is above OK"; }
tail -n 1 "$out/security.txt"
