#!/usr/bin/env bash
# The Debian package made from a build, checked from the outside.
#   package_test.sh BUILD-DIR VERSION TOOLKIT     (CPACK_COMMAND: the cpack to use)
# TOOLKIT: "static" when the library carries FLTK and the C++ runtime inside
# it, "shared" when it links them.
# Exit 0: passed; anything else: failed.
set -uo pipefail

build=$1
version=$2
toolkit=$3
cpack=${CPACK_COMMAND:-cpack}
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*"; exit 1; }

for tool in "$cpack" dpkg-deb dpkg-shlibdeps file readelf appstreamcli desktop-file-validate man identify convert compare; do
  command -v "$tool" >/dev/null || fail "missing $tool"
done

(cd "$build" && "$cpack" --config CPackConfig.cmake -B "$work/out") >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb="$work/out/kestrune_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/out")"

# Every file of the package, and nothing else: type, mode and path (a link with its target).
expected="lrwxrwxrwx ./usr/bin/kestrune -> ../libexec/kestrune/launcher
-rwxr-xr-x ./usr/libexec/kestrune/launcher
-rw-r--r-- ./usr/libexec/kestrune/libKestrune.so
-rw-r--r-- ./usr/share/applications/kestrune.desktop
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/kestrune.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/kestrune.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/kestrune.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/kestrune.png
-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/kestrune.png
-rw-r--r-- ./usr/share/man/man1/kestrune.1.gz
-rw-r--r-- ./usr/share/metainfo/org.example.kestrune.metainfo.xml"
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c"
files=$(awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' <<<"$listing" | tr -s ' ' | sort -k2)
[ "$files" = "$expected" ] || fail "contents:
$files
expected:
$expected"
# The folders are root's, and no one else's.
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[ "$owners" = "root/root" ] || fail "owners: $owners"

# Control fields; Depends as dpkg-shlibdeps works it out from the binaries
# (the libraries they link, each with a version), plus the window's font.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kestrune ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
needed=(libc6 libx11-6 libxft2 libfontconfig1 fonts-liberation)
versioned=(libc6)
if [ "$toolkit" = static ]; then
  # FLTK's own X extensions come in its stead; FLTK and the C++ runtime are inside.
  needed+=(libxinerama1 libxcursor1 libxext6)
  for name in libfltk1.3 libstdc++6 libgcc-s1; do
    grep -Fqx "$name" <<<"$names" && fail "Depends names $name, which the library carries: $depends"
  done
else
  needed+=(libstdc++6 libgcc-s1 libfltk1.3)
  versioned+=(libstdc++6 libfltk1.3)
fi
for name in "${needed[@]}"; do
  grep -Fqx "$name" <<<"$names" || fail "Depends lacks $name: $depends"
done
for name in "${versioned[@]}"; do
  grep -Fq "$name (>= " <<<"$depends" || fail "Depends names $name with no version: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
usr="$root/usr"

# Stripped binaries that still find the library beside the launcher.
for f in "$usr/libexec/kestrune/launcher" "$usr/libexec/kestrune/libKestrune.so"; do
  file -b "$f" | grep -q ', stripped' || fail "not stripped: $(file -b "$f")"
done
readelf -d "$usr/libexec/kestrune/launcher" | grep -Eq '\(RUNPATH\).*\[\$ORIGIN\]$' || fail "launcher's run path"

# What a desktop and a software centre read, through their own validators.
desktop-file-validate "$usr/share/applications/kestrune.desktop" >"$work/v.log" 2>&1 ||
  fail "desktop entry: $(cat "$work/v.log")"
appstreamcli validate --no-net "$usr/share/metainfo/org.example.kestrune.metainfo.xml" >"$work/v.log" 2>&1 ||
  fail "metainfo: $(cat "$work/v.log")"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.example.kestrune.metainfo.xml" ||
  fail "metainfo names another version"
grep -q '<image type="source" width="454" height="237">https://.*/screenshot.png</image>' \
  "$usr/share/metainfo/org.example.kestrune.metainfo.xml" || fail "metainfo: no screenshot"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$usr/share/man/man1/kestrune.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man page: $man_warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$usr/share/man/man1/kestrune.1.gz" 2>/dev/null)
grep -q "^KESTRUNE(1)" <<<"$page" || fail "man page heading: $(head -1 <<<"$page")"
grep -q "Kestrune $version" <<<"$page" || fail "man page names another version"

# The icons: the 32-pixel art each pixel made a square block at 64, 128 and
# 256, and drawn at 32 with a clear margin of 8 at 48.
icons="$usr/share/icons/hicolor"
art="$icons/32x32/apps/kestrune.png"
for size in 32 48 64 128 256; do
  icon="$icons/${size}x${size}/apps/kestrune.png"
  [ "$(identify -format '%m %wx%h %[channels]' "$icon")" = "PNG ${size}x$size srgba" ] ||
    fail "icon $size: $(identify -format '%m %wx%h %[channels]' "$icon")"
  case $size in
    48) convert "$art" -background none -gravity center -extent 48x48 "$work/want.png" ;;
    *) convert "$art" -sample "${size}x$size" "$work/want.png" ;;
  esac
  differ=$(compare -metric AE "$work/want.png" "$icon" null: 2>&1)
  [ "$differ" = 0 ] || fail "icon $size: $differ pixels differ from the art at a whole factor"
done
# Clear corners, as the art has, so the icon sits on any background; an opaque middle.
alpha=$(convert "$icons/256x256/apps/kestrune.png" -format '%[fx:p{0,0}.a] %[fx:p{128,128}.a]' info:)
[ "$alpha" = "0 1" ] || fail "the icon's corner and middle alpha: $alpha"
echo "passed: $(basename "$deb"), Depends: $depends"
