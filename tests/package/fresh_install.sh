#!/usr/bin/env bash
# The Debian package on a machine that has never seen Kestrune: in a fresh
# Debian 12 root (../shared/tools/fresh-debian, as root), `apt-get install` of
# build/kestrune_*.deb pulls what the package needs, and the installed
# `kestrune` opens its window on a virtual display and computes 12 + 3.
#
#   tests/package/fresh_install.sh             the package from ./dev package
#   tests/package/fresh_install.sh FILE.deb    that package
#
# The package goes into the root on standard input; the tools that look at
# the window (Xvfb, xdotool, xclip, xwininfo) are installed there only after
# the package, so they cannot bring anything the package lacks.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  cd "$(dirname "$0")/../.."
  deb=${1:-$(ls build/kestrune_*_amd64.deb 2>/dev/null | tail -n 1)}
  [ -n "$deb" ] && [ -f "$deb" ] || { echo "no package: run ./dev package first" >&2; exit 2; }
  fresh=${FRESH_DEBIAN:-../shared/tools/fresh-debian}
  [ -x "$fresh" ] || { echo "no $fresh (set FRESH_DEBIAN)" >&2; exit 2; }
  echo "install-check: $deb ($(stat -c %s "$deb") bytes)"
  exec "$fresh" tests/package/fresh_install.sh --inside "$(basename "$deb")" <"$deb"
fi

# Inside the fresh root, the package on standard input.
name=$2
deb=/tmp/$name
cat >"$deb"
export DEBIAN_FRONTEND=noninteractive
say() { echo "install-check: $*"; }
fail() { echo "install-check: FAILED: $*"; exit 1; }

apt-get update -qq >/tmp/update.log 2>&1 || { cat /tmp/update.log; fail "apt-get update"; }
before=$(dpkg-query -W -f='${Package}\n' | wc -l)
apt-get install -y -qq "$deb" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "apt-get install $name"; }
after=$(dpkg-query -W -f='${Package}\n' | wc -l)
say "apt-get install ./$name: installed, and $((after - before - 1)) packages it pulled in"
say "$(dpkg-query -W -f='${Package} ${Version} ${Status}' kestrune)"
[ "$(readlink -f "$(command -v kestrune)")" = /usr/libexec/kestrune/launcher ] || fail "kestrune is not the launcher"
missing=$(ldd /usr/libexec/kestrune/libKestrune.so | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
for f in /usr/share/applications/kestrune.desktop /usr/share/man/man1/kestrune.1.gz \
         /usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/kestrune.png; do
  [ -f "$f" ] || fail "no $f"
done

# Before any X tool is installed: the library loads and says there is no display.
set +e
out=$(env -u DISPLAY kestrune 2>&1)
status=$?
set -e
[ "$status" = 1 ] && grep -q 'cannot open the X display' <<<"$out" || fail "without a display: status $status, $out"
say "kestrune without a display: status 1, \"$out\""

apt-get install -y -qq --no-install-recommends xvfb xauth xdotool xclip x11-utils >/tmp/apt-x.log 2>&1 ||
  { cat /tmp/apt-x.log; fail "installing the X tools"; }
Xvfb :7 -screen 0 1280x1024x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=$!
export DISPLAY=:7
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
kestrune >/tmp/kestrune.log 2>&1 &
pid=$!
trap 'kill $pid $xvfb 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --limit 1 --name 'CALCULATOR') || { cat /tmp/kestrune.log; fail "no window"; }
sleep 0.5
say "window $window: $(xwininfo -id "$window" | awk '/Map State|Width|Height/ {printf "%s ", $0}' | tr -s ' ')"
# Keys go where the pointer is on a server without a window manager: over the panel.
xdotool mousemove --window "$window" 100 150
sleep 0.1
xdotool key --delay 50 1 2 plus 3 Return
sleep 0.3
# The display's text selected by a drag across it (a step at a time), then copied.
xdotool mousemove --window "$window" 447 30
sleep 0.05
xdotool mousedown 1
sleep 0.05
for x in 300 138; do
  xdotool mousemove --window "$window" $x 30
  sleep 0.05
done
xdotool mouseup 1
sleep 0.1
xdotool key --clearmodifiers ctrl+c
sleep 0.3
shown=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
[ "$shown" = 15 ] || fail "12 + 3 = shows \"$shown\""
say "keys 1 2 + 3 = then Ctrl+C: the clipboard holds \"$shown\""
kill -0 "$pid" || fail "kestrune ended: $(cat /tmp/kestrune.log)"
say "passed"
