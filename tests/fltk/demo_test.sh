#!/usr/bin/env bash
# Drives platform-demo on the X display in $DISPLAY with real input (xdotool),
# the X clipboard (xclip) and screenshots (ImageMagick).
#   demo_test.sh CASE PATH-TO-PLATFORM-DEMO
# Exit 0: passed; 77: skipped (no display); anything else: failed.
set -uo pipefail

case_name=$1
demo=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-fltk-XXXXXX")
label=demo
# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
title="Kestrune platform demo"
# Places and sizes here are at scale 1, whatever the display's desktop asks for.
export KESTRUNE_SCALE=1
clip_pid=""  # the xclip that owns the clipboard, stopped at the end too

[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
for tool in xdotool xclip import convert xwininfo; do
  command -v "$tool" >/dev/null || fail "missing $tool"
done

# Waits until the demo has printed a line matching the pattern (5 s at most).
wait_line() {
  local pattern=$1
  for _ in $(seq 1 100); do
    grep -qE "$pattern" "$out" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no line matching '$pattern'"
}

# The point named NAME that the demo printed, as "X Y".
point() {
  local line
  line=$(grep -m 1 -E "^at $1 " "$out")
  [ -n "$line" ] || fail "no point '$1'"
  echo "${line#at $1 }"
}

click() {
  local xy
  xy=$(point "$1")
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $xy click 1
}

# Puts TEXT on the CLIPBOARD selection and waits until another client reads it
# back. xclip serves the selection until another program takes it; left to
# itself it would go on in the background with this script's output open, and
# the caller (ctest) would wait for that output to close. So it runs in the
# foreground of a job of ours, silenced, and is ended by finish.
set_clipboard() {
  stop "$clip_pid"
  printf '%s' "$1" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
  clip_pid=$!
  also_stop=("$clip_pid")
  for _ in $(seq 1 100); do
    [ "$(timeout 1 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "xclip did not take the clipboard"
}

start_demo() {
  start_program "$demo"
  wait_line '^ready$'
}

start_demo

case "$case_name" in
  window)
    # Mapped, at the size of its content: as wide as the client area, and as
    # high as the client area and the menu bar.
    info=$(xwininfo -id "$window")
    grep -q "Map State: IsViewable" <<<"$info" || fail "not viewable"
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    read -r cw ch < <(grep -E '^client ' "$out" | cut -d' ' -f2-)
    [ "$width" = "$cw" ] || fail "width $width, client width $cw"
    [ "$height" -gt "$ch" ] || fail "height $height, client height $ch"
    ;;

  screenshot)
    # Every control painted: sample the colours inside each one.
    shot="${SCREENSHOT_DIR:-$work}/platform-demo.png"
    sleep 0.3
    import -window root "$shot" || fail "import"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    colours() {  # NAME W H: the colours of a W x H box centred on the point
      local xy px py
      xy=$(point "$1")
      px=$((X + ${xy% *} - $2 / 2))
      py=$((Y + ${xy#* } - $3 / 2))
      convert "$shot" -crop "$2x$3+$px+$py" +repage -format %c histogram:info:- | tr 'a-f' 'A-F'
    }
    expect() {  # NAME W H COLOUR: the box holds that colour
      # Into a variable first: grep -q leaves at its first match, and a
      # writer still writing into the closed pipe would fail the pipeline.
      local found
      found=$(colours "$1" "$2" "$3") || fail "no colours for $1"
      grep -q "#$4" <<<"$found" || fail "$1 has no #$4"
    }
    expect push 60 10 000000          # the label
    expect push 60 10 C0C0C0          # the face
    expect edit 180 14 FFFFFF         # the edit's background
    expect edit 180 14 000000         # its text
    expect check 100 12 FFFFFF        # the box
    expect radio2 90 12 000000
    expect tool0 14 14 000080         # the face "1" in dark blue
    expect tool2 14 14 FF0000         # the face "+" in red
    expect panel-dec 60 12 000000     # drawn through the device context
    expect panel-label 20 10 0000FF
    # The menu bar's text: tall enough to take in the mnemonic line, as the
    # thin strokes of small smoothed text are shades of grey, not black.
    expect menu-file 20 14 000000
    ;;

  click)
    click push
    wait_line '^command 101$'
    click check
    wait_line '^check 102 1$'
    click radio2
    wait_line '^check 104 1$'
    click tool2
    wait_line '^command 123$'
    ;;

  menu)
    click menu-edit
    sleep 0.2
    click menu-edit-copy
    wait_line '^command 205$'
    # A greyed item does nothing: the next command is the one after it.
    click menu-file
    sleep 0.2
    click menu-file-greyed
    sleep 0.2
    xdotool key Escape
    click push
    wait_line '^command 101$'
    grep -q '^command 202$' "$out" && fail "the greyed item sent its command"
    ;;

  copy)
    set_clipboard stale
    click copy
    wait_line '^command 112$'
    got=$(timeout 5 xclip -o -selection clipboard) || fail "xclip -o"
    [ "$got" = "Kestrune 123" ] || fail "clipboard holds '$got'"
    ;;

  paste)
    set_clipboard 4567.89
    click paste
    wait_line '^edit 4567.89$'
    ;;

  keyboard)
    # Keys through the accelerators and into the edit.
    set_clipboard 777
    click edit
    xdotool key --clearmodifiers ctrl+v
    wait_line '^command 206$'
    wait_line '^edit 777$'
    click edit
    xdotool key End 8 9 KP_Add
    click show
    wait_line '^edit 77789\+$'
    ;;

  modal)
    # A message box and a dialog, each a window of its own, answered by keys.
    click menu-file
    sleep 0.2
    click menu-file-message
    box=$(timeout 10 xdotool search --sync --limit 1 --name '^Demo message$') || fail "no message box"
    xdotool mousemove --window "$box" 10 10
    xdotool key Return
    wait_line '^message 1$'
    click menu-file
    sleep 0.2
    click menu-file-about
    dialog=$(timeout 10 xdotool search --sync --limit 1 --name '^About the demo$') || fail "no dialog"
    xdotool mousemove --window "$dialog" 10 10
    xdotool key Escape
    wait_line '^dialog 2$'
    ;;

  close)
    # Alt+F4 closes the window and the program ends by itself, exit code 0.
    xdotool mousemove --window "$window" 5 5
    xdotool key alt+F4
    wait_exit
    [ "$status" = 0 ] || fail "exit code $status"
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $case_name"
