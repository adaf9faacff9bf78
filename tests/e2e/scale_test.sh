#!/usr/bin/env bash
# The calculator at the scale a desktop asks for, on an X server of this
# test's own (Xvfb on a free display, large enough for the window at 3).
#   scale_test.sh SCALE BIN-DIR SHOT-CHECK
# SCALE and how the desktop asks for it:
#   1    nothing set
#   1.5  KESTRUNE_SCALE=1.5, over an X resource Xft.dpi of 192
#   2    the X resource Xft.dpi: 192, over GDK_SCALE=3
#   3    GDK_SCALE=3
# The same session runs once at scale 1 (KESTRUNE_SCALE=1) and once at SCALE:
# 1 2 + 3 = clicked on the keypad, the display selected by dragging and
# copied, the Info box and the About box opened from the menu, About closed
# by its OK button, the window closed from the menu. Every place clicked is a
# place of the window's own pixels, on the screen at round(v * SCALE). At
# SCALE the window's place and size are the unscaled ones times SCALE, the
# controls' edges are where the layout puts them (shot-check layout), the key
# faces are the unscaled ones enlarged (shot-check faces), the texts are drawn
# at the scaled size (shot-check text), and the boxes are the unscaled boxes
# times SCALE.
# Exit 0: passed; 77: skipped (no Xvfb or tools); anything else: failed.
# KEEP_WORK=DIR keeps the shots and what was read in DIR.
set -uo pipefail

scale=$1
bin=$2
shot_check=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-scale-XXXXXX")
label=launcher
# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
unset KESTRUNE_SCALE GDK_SCALE

skip_without Xvfb xdotool xclip xdpyinfo xprop xwininfo import convert

quarters=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 4 + 0.5 }')
[ "$quarters" -ge 4 ] && [ "$quarters" -le 16 ] || fail "scale $scale is not from 1 to 4"

# Large enough for the window at 3; the root window's properties stay when
# the last client leaves (-noreset).
start_xvfb 2048x1600x24 -noreset

q=4  # the scale of the session running, in quarters
# Edge v of the window's pixels on the screen (v >= 0).
dev() { echo $((($1 * q + 2) / 4)); }
# The screen point in the middle of window pixel (x, y) of the content.
pt() {
  local x0 x1 y0 y1
  x0=$(dev "$1"); x1=$(dev $(($1 + 1))); y0=$(dev "$2"); y1=$(dev $(($2 + 1)))
  echo "$(((x0 + x1 - 1) / 2)) $(((y0 + y1 - 1) / 2))"
}
# shellcheck disable=SC2046
click() { xdotool mousemove --window "$1" $(pt "$2" "$3") click 1; sleep 0.1; }
# The keypad key in row ROW, column COL (client coordinates, as in e2e_test.sh).
key() { click "$window" $((178 + 31 * $2 + 11)) $((74 + 29 * $1 + 1 + 11 + menu_bar)); }
drag() {  # drag X1 X2 Y: the left button held from (X1, Y) to (X2, Y), a step at a time
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(pt "$1" "$3")
  sleep 0.05
  xdotool mousedown 1
  sleep 0.05
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(pt $((($1 + $2) / 2)) "$3")
  sleep 0.05
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(pt "$2" "$3")
  sleep 0.05
  xdotool mouseup 1
  sleep 0.1
}
shot() { sleep 0.2; import -window "$1" -depth 8 "$2" || fail "import"; }
size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# session NAME ENV...: the session at the scale the environment asks for;
# leaves NAME.info, NAME-start.ppm, NAME.ppm, NAME.display, NAME.boxes and
# NAME-about.ppm in $work.
session() {
  local name=$1
  shift
  start_program env "$@" "$bin/launcher"
  {
    xwininfo -id "$window"
    xprop -id "$window" WM_NORMAL_HINTS
    xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)'
  } >"$work/$name.info"
  shot "$window" "$work/$name-start.ppm"
  key 2 3; key 2 4; key 0 6; key 2 5; key 3 5
  shot "$window" "$work/$name.ppm"
  printf 'stale' | xclip -i -selection clipboard >/dev/null 2>&1
  drag 447 138 $((11 + menu_bar))
  xdotool key --clearmodifiers ctrl+c
  sleep 0.2
  timeout 5 xclip -o -selection clipboard >"$work/$name.display" 2>/dev/null
  # Information > Info: the message box, answered with Enter.
  click "$window" 103 9
  click "$window" 100 30
  local box
  box=$(timeout 10 xdotool search --sync --limit 1 --name '^DLL CALCULATOR$') || fail "$name: no Info box"
  sleep 0.3
  echo "info $(size_of "$box")" >"$work/$name.boxes"
  xdotool mousemove --window "$box" 10 10 key Return
  sleep 0.3
  xdotool search --name '^DLL CALCULATOR$' >/dev/null && fail "$name: Info box still open"
  # Information > About: the dialog, closed by its OK button (50 x 14 dialog
  # units at 73, 92: 75 x 22 pixels at 109, 149).
  click "$window" 103 9
  click "$window" 100 47
  box=$(timeout 10 xdotool search --sync --limit 1 --name '^About The Calculator$') || fail "$name: no About box"
  sleep 0.3
  echo "about $(size_of "$box")" >>"$work/$name.boxes"
  shot "$box" "$work/$name-about.ppm"
  click "$box" $((109 + 37)) $((149 + 11))
  sleep 0.3
  xdotool search --name '^About The Calculator$' >/dev/null && fail "$name: About box still open after OK"
  # Close, from the menu bar.
  click "$window" 20 9
  wait_exit
  [ "$status" = 0 ] || fail "$name: exit status $status"
}

case "$scale" in
  1) asked=() ;;
  1.5) asked=(KESTRUNE_SCALE=1.5); resources="Xft.dpi:	192" ;;
  2) asked=(GDK_SCALE=3); resources="Xft.antialias:	1
Xft.dpi:	192" ;;
  3) asked=(GDK_SCALE=3) ;;
  *) fail "no way to ask for scale $scale here" ;;
esac

q=4
session unscaled KESTRUNE_SCALE=1
if [ -n "${resources:-}" ]; then
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$resources" || fail "xprop"
fi
q=$quarters
session scaled "${asked[@]}"

# The window: its place and size, and the size hints, scaled.
info=$(cat "$work/scaled.info")
grep -q "Absolute upper-left X:  $(dev 200)$" <<<"$info" || fail "not at x $(dev 200): $info"
grep -q "Absolute upper-left Y:  $(dev 68)$" <<<"$info" || fail "not at y $(dev 68): $info"
grep -q "Width: $(dev 454)$" <<<"$info" || fail "not $(dev 454) wide: $info"
grep -q "Height: $(dev $((218 + menu_bar)))$" <<<"$info" || fail "not $(dev $((218 + menu_bar))) high: $info"
[ $(($(dev $((218 + menu_bar))) - $(dev $menu_bar))) = "$(dev 218)" ] || fail "client area"
grep -q -E "user [a-z]+ location: $(dev 200), $(dev 68)" <<<"$info" || fail "position hint: $info"
grep -q -E "program [a-z]+ minimum size: $(dev 454) by $(dev 237)" <<<"$info" || fail "minimum size: $info"
grep -q -E "program [a-z]+ maximum size: $(dev 454) by $(dev 237)" <<<"$info" || fail "maximum size: $info"
echo "window at $(dev 200),$(dev 68), $(dev 454) x $(dev 237): client area $(dev 454) x $(dev 218)"
# The icon at 32 x 32 and enlarged by each whole factor up to the scale's.
icons=$(grep -o 'Icon ([0-9]* x [0-9]*)' <<<"$info" | tr '\n' ' ')
want=""
for k in $(seq 1 $(((quarters + 3) / 4))); do want+="Icon ($((32 * k)) x $((32 * k))) "; done
[ "$icons" = "$want" ] || fail "icons: $icons, not $want"
echo "icons: $icons"

# The clicks reached the keys, and the drag selected the display.
[ "$(cat "$work/unscaled.display")" = 15 ] || fail "unscaled: the display shows '$(cat "$work/unscaled.display")'"
[ "$(cat "$work/scaled.display")" = 15 ] || fail "the display shows '$(cat "$work/scaled.display")', not 15"
echo "1 2 + 3 = clicked: 15"

# Every control's edges; the check boxes and radio buttons as at start.
"$shot_check" layout "$work/scaled-start.ppm" "$scale" >"$work/layout" || fail "layout: $(grep -v '^ok' "$work/layout")"
states=$("$shot_check" states "$work/scaled-start.ppm" "$scale" | tr '\n' ' ')
[ "$states" = "Floating Point 0 Arc 0 Deg 1 Rad 0 Dec 1 Hex 0 Oct 0 Bin 0 " ] || fail "states: $states"
echo "layout and states: ok"
# The key faces, enlarged by whole factors.
"$shot_check" faces "$work/unscaled-start.ppm" "$work/scaled-start.ppm" "$scale" || fail "key faces"
# The display's 15 (inside its border) and the base panel's names and values.
"$shot_check" text "$work/unscaled.ppm" "$work/scaled.ppm" "$scale" 138 3 309 16 || fail "display text"
"$shot_check" text "$work/unscaled.ppm" "$work/scaled.ppm" "$scale" 8 28 150 180 || fail "panel text"
# The Info and About boxes: the unscaled sizes, scaled.
while read -r what size; do
  w=${size%x*} h=${size#*x}
  got=$(grep "^$what " "$work/scaled.boxes" | cut -d' ' -f2)
  [ "$got" = "$(dev "$w")x$(dev "$h")" ] || fail "$what box $got, not $(dev "$w")x$(dev "$h") (unscaled $size)"
  echo "$what box $got (unscaled $size)"
done <"$work/unscaled.boxes"

if [ -n "${SCREENSHOT_DIR:-}" ]; then
  convert "$work/scaled.ppm" "$SCREENSHOT_DIR/scale-$scale.png"
  convert "$work/scaled-about.ppm" "$SCREENSHOT_DIR/scale-$scale-about.png"
fi
echo "passed: scale $scale"
