#!/usr/bin/env bash
# The calculator as a user runs it: build/bin/launcher started on the X display
# in $DISPLAY and driven with real input (xdotool), the X clipboard (xclip),
# window properties (xwininfo, xprop) and screenshots (ImageMagick).
#   e2e_test.sh CASE BIN-DIR X-HELPER SHOT-CHECK LOAD-LIBRARY
# BIN-DIR holds launcher and libKestrune.so. Exit 0: passed; 77: skipped (no
# display); anything else: failed.
#
# A CASE named openbox.NAME runs NAME on an X server of the test's own (Xvfb)
# under the Openbox window manager, as on a desktop: the window in a frame,
# placed, stacked and focused by the window manager. The cases place and
# restart run only so; E2E_LAUNCHES (default 20) is the number of launches of
# the place case.
#
# Places are the main window's client coordinates of the layout table; the X
# window's content begins with the 19-pixel menu bar, so a point (x, y) of the
# client area is (x, y + 19) in the window.
set -uo pipefail

case_name=$1
bin=$2
x_helper=$3
shot_check=$4
load_library=$5
art="$(dirname "$0")/../../resources/art"
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-e2e-XXXXXX")
label=program
# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
wm=""
wm_pids=()  # every Openbox started, stopped at the end too
if [[ $case_name == openbox.* ]]; then
  wm=openbox
  case_name=${case_name#openbox.}
fi

# Places and sizes here are at scale 1, whatever the display's desktop asks for.
export KESTRUNE_SCALE=1

need_display() {
  if [ -n "$wm" ]; then
    start_desktop
  else
    [ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
  fi
  for tool in xdotool xclip xprop xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "missing $tool"
  done
}

# An X server of our own on a free display (the server picks it and says
# which once it takes clients), and Openbox on it.
start_desktop() {
  for tool in Xvfb openbox xmessage; do
    command -v "$tool" >/dev/null || fail "missing $tool"
  done
  start_xvfb 1280x1024x24
  start_wm
}

# The window a running window manager names on the root window; empty when
# none runs.
wm_check() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$id" ] && xprop -id "$id" >/dev/null 2>&1 && echo "$id"
}

# Starts Openbox with its packaged settings (OPTIONS: --replace) and waits
# until it has taken on the windows there are and runs (it runs the --startup
# command then; a window mapped earlier may go unseen).
start_wm() {
  local ready="$work/openbox-ready-${#wm_pids[@]}"
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
    --startup "touch $ready" "$@" >>"$work/openbox.log" 2>&1 &
  wm_pids+=($!)
  also_stop+=($!)
  for _ in $(seq 1 200); do
    [ -e "$ready" ] && [ -n "$(wm_check)" ] && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# The outermost window of the started program's window: "X Y W H ID".
outer() { "$x_helper" frame "$window"; }
# Waits until the window manager frames the window (FRAMED yes) or the
# window stands alone on the root (no).
wait_framed() {
  local x y w h id
  for _ in $(seq 1 100); do
    read -r x y w h id <<<"$(outer)"
    if [ "$1" = yes ]; then [ "$id" != "$window" ] && return 0; else [ "$id" = "$window" ] && return 0; fi
    sleep 0.05
  done
  fail "framed is not $1: $(outer)"
}
# Waits until the window has the keyboard focus; WHEN says when, for the
# message.
wait_focus() {
  for _ in $(seq 1 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return 0
    sleep 0.05
  done
  fail "no keyboard focus $1"
}

# Starts a program (launcher by default) and waits for the main window.
start() { start_program "${@:-$bin/launcher}"; }

# Waits for the started program to end; fails unless its exit status is $1.
expect_exit() {
  wait_exit
  [ "$status" = "$1" ] || fail "exit status $status, not $1"
}

# Mouse actions at a client point.
click() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at "$1" "$2") click 1
  sleep 0.05
}
# The keypad key in row ROW (0 at the top), column COL: the centre of the
# toolbar button, 23 x 22 pixels, 31 apart from x 178, one pixel below its row's
# host at y 74 + 29 * ROW.
key() { click $((178 + 31 * $2 + 11)) $((74 + 29 * $1 + 1 + 11)); }
# The same key held down long enough for its pressed face to be drawn.
held_key() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at $((178 + 31 * $2 + 11)) $((74 + 29 * $1 + 1 + 11))) mousedown 1 \
    sleep 0.15 mouseup 1
  sleep 0.05
}
# Menu bar items and popup items, in window coordinates (above the client area).
menu_click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.2
}
open_close_menu() { menu_click 20 9; }
open_edit_menu() { menu_click 55 9; }
open_information_menu() { menu_click 103 9; }
typed() { xdotool mousemove --window "$window" 300 5 key --delay 40 "$@"; sleep 0.1; }

# Selects the display's text by dragging across it, and copies it with Ctrl+C.
copy_display() {
  printf 'stale' | xclip -i -selection clipboard >/dev/null 2>&1
  select_display
  xdotool key --clearmodifiers ctrl+c
  sleep 0.2
}
# The clipboard's text (waits a moment for the owner to answer).
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
expect_display() {
  copy_display
  local got
  got=$(clipboard)
  [ "$got" = "$1" ] || fail "display holds '$got', not '$1'"
}

shot() {  # shot FILE: the window's content
  sleep 0.2
  import -window "$window" -depth 8 "$1" || fail "import"
}
has_colour() {  # has_colour SHOT X Y W H COLOUR: the box of the window holds the colour (#RRGGBB)
  local histogram
  histogram=$(convert "$1" -crop "$4x$5+$2+$3" +repage -format %c histogram:info:- | tr 'a-f' 'A-F')
  grep -q "$6" <<<"$histogram"
}

case "$case_name" in
  window)
    # Title, size, position, fixed size, the above state, the icon; closed by
    # the close request a window manager sends.
    need_display
    start
    info=$(xwininfo -id "$window")
    grep -q "Map State: IsViewable" <<<"$info" || fail "not viewable"
    grep -q "Absolute upper-left X:  200$" <<<"$info" || fail "not at x 200: $info"
    grep -q "Absolute upper-left Y:  68$" <<<"$info" || fail "not at y 68: $info"
    # The window's content: the client area, 454 x 218, below the menu bar.
    grep -q "Width: 454$" <<<"$info" || fail "not 454 wide: $info"
    grep -q "Height: $((218 + menu_bar))$" <<<"$info" || fail "not $((218 + menu_bar)) high: $info"
    props=$(xprop -id "$window")
    grep -q '^_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE' <<<"$props" || fail "not above: $props"
    # The outer frame's corner at 200, 68 (north-west gravity), no resizing.
    grep -q -E 'user [a-z]+ location: 200, 68' <<<"$props" || fail "position hint"
    grep -q 'window gravity: NorthWest' <<<"$props" || fail "gravity hint"
    grep -q -E "program [a-z]+ minimum size: 454 by $((218 + menu_bar))" <<<"$props" || fail "minimum size"
    grep -q -E "program [a-z]+ maximum size: 454 by $((218 + menu_bar))" <<<"$props" || fail "maximum size"
    # Window manager functions: move, minimise, close (no resize, no maximise).
    grep -q '^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x1, 0x2c,' <<<"$props" || fail "functions: $props"
    grep -q 'WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW' <<<"$props" || fail "no WM_DELETE_WINDOW"
    grep -q 'Icon (32 x 32)' <<<"$props" || fail "no 32 x 32 icon"
    # The same icon as pixmap and mask in WM_HINTS, for window managers that
    # read no other (twm); it takes keyboard input.
    "$x_helper" icon "$window" "$art/icon101.xpm" || fail "WM_HINTS icon"
    grep -q 'Client accepts input or input focus: True' <<<"$props" || fail "input hint: $props"
    grep -qx "_NET_WM_PID(CARDINAL) = $pid" <<<"$props" || fail "process id: $props"
    # The calculator runs on the thread that loaded the library, the only one.
    threads=$(find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l)
    [ "$threads" = 1 ] || fail "$threads threads"
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    ;;

  layout)
    # Every control at its place and size, drawn; the widths and heights that
    # draw nothing (check boxes, radio buttons) by clicks just inside and just
    # outside their last column and row. Closed through "&Close".
    need_display
    start
    shot "$work/layout.ppm"
    "$shot_check" layout "$work/layout.ppm" || fail "layout"
    states() { shot "$work/states.ppm"; "$shot_check" states "$work/states.ppm" | tr '\n' ' '; }
    initial=$(states)
    [ "$initial" = "Floating Point 0 Arc 0 Deg 1 Rad 0 Dec 1 Hex 0 Oct 0 Bin 0 " ] || fail "start: $initial"
    # name x y w h: Floating Point, Arc, Rad, Deg, Bin, Oct, Hex, Dec
    boxes="4 4 130 12; 182 32 40 12; 222 55 39 12; 182 55 39 12; 404 55 40 12; 361 55 40 12; 318 55 40 12; 275 55 40 12"
    IFS=';' read -ra places <<<"$boxes"
    for place in "${places[@]}"; do
      read -r x y w h <<<"$place"
      click $((x + w)) $((y + h - 1))
      click $((x + w - 1)) $((y + h))
    done
    now=$(states)
    [ "$now" = "$initial" ] || fail "a click outside a box changed: $now"
    expected=(
      "Floating Point 1 Arc 0 Deg 1 Rad 0 Dec 1 Hex 0 Oct 0 Bin 0 "
      "Floating Point 1 Arc 1 Deg 1 Rad 0 Dec 1 Hex 0 Oct 0 Bin 0 "
      "Floating Point 1 Arc 1 Deg 0 Rad 1 Dec 1 Hex 0 Oct 0 Bin 0 "
      "Floating Point 1 Arc 1 Deg 1 Rad 0 Dec 1 Hex 0 Oct 0 Bin 0 "
      "Floating Point 1 Arc 1 Deg 1 Rad 0 Dec 0 Hex 0 Oct 0 Bin 1 "
      "Floating Point 1 Arc 1 Deg 1 Rad 0 Dec 0 Hex 0 Oct 1 Bin 0 "
      "Floating Point 1 Arc 1 Deg 1 Rad 0 Dec 0 Hex 1 Oct 0 Bin 0 "
      "Floating Point 1 Arc 1 Deg 1 Rad 0 Dec 1 Hex 0 Oct 0 Bin 0 "
    )
    i=0
    for place in "${places[@]}"; do
      read -r x y w h <<<"$place"
      click $((x + w - 1)) $((y + h - 1))
      now=$(states)
      [ "$now" = "${expected[$i]}" ] || fail "after a click at the last pixel of $place: $now"
      i=$((i + 1))
    done
    open_close_menu
    expect_exit 0
    ;;

  keypad)
    # 1 2 + 3 = on the keypad, the display selected with the mouse and copied;
    # text pasted from the clipboard; a calculation typed on the keyboard;
    # shifted letters with Shift let go before and after the letter.
    need_display
    start
    key 2 3; key 2 4; key 0 6; key 2 5; key 3 5
    expect_display 15
    # Ctrl+V: the clipboard's text replaces the display's after the paste check.
    printf '987' | xclip -i -selection clipboard >/dev/null 2>&1
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(at 300 11) click 1 key --clearmodifiers ctrl+v
    sleep 0.2
    expect_display 987
    # A point is no digit: the paste error, a box of its own, and nothing pasted.
    printf '1.5' | xclip -i -selection clipboard >/dev/null 2>&1
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(at 300 11) click 1 key --clearmodifiers ctrl+v
    box=$(timeout 10 xdotool search --sync --limit 1 --name '^DLL CALCULATOR$') || fail "no paste error box"
    xdotool mousemove --window "$box" 10 10 key Return
    sleep 0.3
    xdotool search --name '^DLL CALCULATOR$' >/dev/null && fail "paste error box still open"
    key 0 3  # 7, on an empty display
    expect_display 7
    click 439 36  # C
    typed 1 2 KP_Multiply 3 minus 6 equal
    expect_display 30
    click 439 36
    typed 2 period 5 KP_Add 1 Return
    expect_display 3.5
    # In base 16, Shift+A and Shift+B let go in either order: each letter once.
    click 439 36
    click 330 61  # Hex
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(at 300 100)
    xdotool keydown shift keydown a keyup shift keyup a
    xdotool keydown shift keydown b keyup b keyup shift
    sleep 0.1
    expect_display AB
    # Keys clicked repaint only what they change (the key, the display, the
    # indicators, the panel); a menu opened and closed repaints the whole
    # window, which must look the same.
    key 0 3; held_key 2 5; key 0 4; held_key 3 3; key 1 5
    shot "$work/parts.ppm"
    open_edit_menu
    xdotool key Escape
    shot "$work/whole.ppm"
    differ=$(compare -metric AE "$work/parts.ppm" "$work/whole.ppm" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "the window painted in parts differs from it painted whole in $differ pixels"
    open_close_menu
    expect_exit 0
    ;;

  selection)
    # Selecting the display's text offers it as X's primary selection (the
    # clipboard keeps what it had); a middle click on the display pastes the
    # primary selection through the paste check, as Ctrl+V pastes the
    # clipboard.
    need_display
    start
    key 2 3; key 2 4
    printf 'keep' | xclip -i -selection clipboard >/dev/null 2>&1
    select_display
    [ "$(timeout 5 xclip -o -selection primary 2>/dev/null)" = 12 ] || fail "primary: '$(xclip -o -selection primary)'"
    [ "$(clipboard)" = keep ] || fail "selecting changed the clipboard to '$(clipboard)'"
    middle_click() {
      # shellcheck disable=SC2046
      xdotool mousemove --window "$window" $(at 300 11) click 2
      sleep 0.2
    }
    printf '42' | xclip -i -selection primary >/dev/null 2>&1
    middle_click
    typed KP_Add 1 Return
    expect_display 43
    printf '1.5' | xclip -i -selection primary >/dev/null 2>&1
    middle_click
    box=$(timeout 10 xdotool search --sync --limit 1 --name '^DLL CALCULATOR$') || fail "no paste error box"
    xdotool mousemove --window "$box" 10 10 key Return
    sleep 0.3
    xdotool search --name '^DLL CALCULATOR$' >/dev/null && fail "paste error box still open"
    key 2 3
    expect_display 1
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    ;;

  clipboard-manager)
    # What was copied outlives the calculator when a clipboard manager runs
    # (a stand-in here): at exit the calculator hands it over. Without one it
    # goes with the calculator; a manager that never answers does not keep
    # the calculator from ending.
    need_display
    for manager in "" mute; do
      "$x_helper" clipboard-manager $manager >"$work/manager" 2>&1 &
      manager_pid=$!
      for _ in $(seq 1 50); do grep -q ready "$work/manager" 2>/dev/null && break; sleep 0.05; done
      grep -q ready "$work/manager" || fail "the clipboard manager did not start: $(cat "$work/manager")"
      start
      key 2 3; key 2 4; key 2 5
      expect_display 123
      "$x_helper" close "$window" || fail "close request"
      expect_exit 0
      if [ -z "$manager" ]; then
        grep -qx 'saved 123' "$work/manager" || fail "the manager did not save: $(cat "$work/manager")"
        [ "$(clipboard)" = 123 ] || fail "after the exit the clipboard holds '$(clipboard)'"
      else
        [ -z "$(clipboard)" ] || fail "the clipboard holds '$(clipboard)' with no one to keep it"
      fi
      stop "$manager_pid"
    done
    # No manager: the exit is at once.
    start
    key 2 3
    expect_display 1
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    [ -z "$(clipboard)" ] || fail "the clipboard holds '$(clipboard)' with no manager"
    ;;

  menus)
    # The popups, with Cut and Copy greyed while the display has no selection;
    # Info and About as windows of their own, modal, answered by keys and by
    # their OK button; the menus by their mnemonics.
    need_display
    start
    key 2 3
    shot "$work/plain.png"
    open_edit_menu
    shot "$work/edit-grey.png"
    xdotool key Escape
    sleep 0.1
    # Cut's label: grey and etched while there is nothing to cut.
    has_colour "$work/edit-grey.png" 56 22 24 14 '#808080' || fail "Cut is not greyed"
    has_colour "$work/edit-grey.png" 56 22 24 14 '#000000' && fail "Cut is black while greyed"
    has_colour "$work/edit-grey.png" 56 56 24 14 '#000000' || fail "Paste is not black"
    select_display
    open_edit_menu
    shot "$work/edit.png"
    xdotool key Escape
    sleep 0.1
    has_colour "$work/edit.png" 56 22 24 14 '#000000' || fail "Cut is greyed with a selection"
    has_colour "$work/edit.png" 56 39 24 14 '#000000' || fail "Copy is greyed with a selection"
    # Edit > Copy by the mouse: the selection, "1", on the clipboard.
    printf 'stale' | xclip -i -selection clipboard >/dev/null 2>&1
    select_display
    open_edit_menu
    menu_click 80 48
    [ "$(clipboard)" = "1" ] || fail "Edit > Copy gave '$(clipboard)'"
    # Information > Info: a message box of its own, over the main window.
    open_information_menu
    menu_click 100 30
    box=$(timeout 10 xdotool search --sync --limit 1 --name '^DLL CALCULATOR$') || fail "no Info box"
    props=$(xprop -id "$box")
    grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$window")" <<<"$props" || fail "Info: $props"
    grep -q '_NET_WM_STATE_MODAL' <<<"$props" || fail "Info box not modal: $props"
    # While it is up the keypad does nothing.
    key 2 4
    xdotool mousemove --window "$box" 10 10 key Return
    sleep 0.3
    xdotool search --name '^DLL CALCULATOR$' >/dev/null && fail "Info box still open"
    expect_display 1
    # Information > About by mnemonics (Alt+I, then A): a modal dialog,
    # closed by Escape, then again by its OK button.
    for answer in Escape ok; do
      xdotool mousemove --window "$window" 300 5 key alt+i
      sleep 0.2
      xdotool key a
      about=$(timeout 10 xdotool search --sync --limit 1 --name '^About The Calculator$') || fail "no About box"
      props=$(xprop -id "$about")
      grep -q '_NET_WM_STATE_MODAL' <<<"$props" || fail "About box not modal: $props"
      grep -q '_NET_WM_WINDOW_TYPE_DIALOG' <<<"$props" || fail "About box not a dialog: $props"
      if [ "$answer" = Escape ]; then
        xdotool mousemove --window "$about" 10 10 key Escape
      else
        # OK: 50 x 14 dialog units at 73, 92, centred in a dialog 194 units wide.
        eval "$(xdotool getwindowgeometry --shell "$about")"
        xdotool mousemove --window "$about" $((WIDTH / 2)) $((HEIGHT - 20)) click 1
      fi
      sleep 0.3
      xdotool search --name '^About The Calculator$' >/dev/null && fail "About box still open after $answer"
    done
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    ;;

  bell)
    # An entry cut at its length limit rings the X bell, once per key.
    need_display
    command -v timeout >/dev/null || fail "missing timeout"
    start
    "$x_helper" bells 6 >"$work/bells" &
    bells=$!
    for _ in $(seq 1 50); do grep -q ready "$work/bells" 2>/dev/null && break; sleep 0.05; done
    typed $(printf '9 %.0s' $(seq 1 34))
    sleep 0.5
    kill "$bells" 2>/dev/null
    wait "$bells" 2>/dev/null
    rings=$(grep -c '^bell$' "$work/bells")
    [ "$rings" = 2 ] || fail "$rings rings for 34 digits, not 2"
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    ;;

  screenshot)
    # 1234.5 entered on the keypad: the base panel shows it in the four bases.
    need_display
    start
    key 2 3; key 2 4; key 2 5; key 1 3; key 3 4; key 1 4
    shot "$work/kestrune.png"
    # The panel: blue base names and black values on the window's grey.
    has_colour "$work/kestrune.png" 40 $((18 + menu_bar + 8)) 80 20 '#0000FF' || fail "no blue name"
    has_colour "$work/kestrune.png" 8 $((18 + menu_bar + 20)) 150 20 '#000000' || fail "no value"
    [ -n "${SCREENSHOT_DIR:-}" ] && cp "$work/kestrune.png" "$SCREENSHOT_DIR/kestrune.png"
    expect_display 1234.5
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    ;;

  renamed)
    # The library under another file name still finds its resources: menu,
    # key faces, icon.
    need_display
    cp "$bin/libKestrune.so" "$work/calculator-copy.so"
    start "$load_library" "$work/calculator-copy.so"
    shot "$work/renamed.ppm"
    "$shot_check" layout "$work/renamed.ppm" >/dev/null || fail "layout"
    has_colour "$work/renamed.ppm" 4 2 40 14 '#000000' || fail "no menu bar text"
    has_colour "$work/renamed.ppm" 178 $((74 + menu_bar)) 272 140 '#00FFFF' || fail "no key faces"
    props=$(xprop -id "$window")
    grep -q 'Icon (32 x 32)' <<<"$props" || fail "no icon"
    open_close_menu
    expect_exit 0
    ;;

  installed)
    # cmake --install into a staging folder: the program started by its link in
    # bin, as the applications menu's entry starts it, finds the library beside
    # the launcher; the entry and the icon where a desktop looks for them.
    need_display
    [ -n "${CMAKE_COMMAND:-}" ] && [ -n "${BUILD_DIR:-}" ] || fail "CMAKE_COMMAND and BUILD_DIR not set"
    DESTDIR="$work/stage" "$CMAKE_COMMAND" --install "$BUILD_DIR" --prefix /usr >"$work/install.log" 2>&1 ||
      fail "install: $(cat "$work/install.log")"
    root="$work/stage/usr"
    entry="$root/share/applications/kestrune.desktop"
    [ -f "$entry" ] || fail "no desktop entry"
    grep -qx 'Exec=kestrune' "$entry" || fail "entry: $(cat "$entry")"
    grep -qx 'Icon=kestrune' "$entry" || fail "entry: $(cat "$entry")"
    grep -qx 'Type=Application' "$entry" || fail "entry: $(cat "$entry")"
    icon="$root/share/icons/hicolor/32x32/apps/kestrune.png"
    [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG 32x32" ] || fail "icon: $icon"
    [ -x "$root/bin/kestrune" ] || fail "no bin/kestrune"
    run_path=$(readelf -d "$root/libexec/kestrune/launcher" | grep -E '\((RPATH|RUNPATH)\)')
    grep -q 'path: \[\$ORIGIN\]$' <<<"$run_path" || fail "installed run path: $run_path"
    start "$root/bin/kestrune"
    key 2 3
    expect_display 1
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    ;;

  no-library)
    # The launcher alone: the loader's message and status 1.
    cp "$bin/launcher" "$work/launcher"
    "$work/launcher" >"$out" 2>&1
    status=$?
    [ "$status" = 1 ] || fail "exit status $status, not 1"
    grep -q '^launcher: libKestrune.so: cannot open shared object file' "$out" || fail "no message"
    ;;

  no-display)
    # No display: the library says so and the launcher ends with status 1.
    env -u DISPLAY "$bin/launcher" >"$out" 2>&1
    status=$?
    [ "$status" = 1 ] || fail "exit status $status without DISPLAY, not 1"
    grep -q '^Kestrune: cannot open the X display' "$out" || fail "no message without DISPLAY"
    DISPLAY=:nowhere "$bin/launcher" >"$out" 2>&1
    status=$?
    [ "$status" = 1 ] || fail "exit status $status on a display that is not there, not 1"
    grep -q '^Kestrune: cannot open the X display ":nowhere"' "$out" || fail "no message for :nowhere"
    ;;

  place)
    # Under the window manager: on every launch the frame's outer corner at
    # 200, 68, the above state kept, the keyboard focus given at map. Then
    # above a window mapped later, also once that one is raised and focused.
    [ -n "$wm" ] || fail "place runs under a window manager (openbox.place)"
    need_display
    launches=${E2E_LAUNCHES:-20}
    for i in $(seq 1 "$launches"); do
      start
      wait_framed yes
      read -r x y w h _ <<<"$(outer)"
      echo "launch $i: frame at $x,$y, $w x $h"
      [ "$x,$y" = "200,68" ] || fail "launch $i: the frame at $x,$y, not 200,68"
      [ "$w" -gt 454 ] && [ "$h" -gt $((218 + menu_bar)) ] || fail "launch $i: a frame of $w x $h"
      wait_focus "at map (launch $i)"
      grep -q '_NET_WM_STATE_ABOVE' <<<"$(xprop -id "$window" _NET_WM_STATE)" || fail "launch $i: not above"
      if [ "$i" = "$launches" ]; then
        xmessage -title kestrune-other -geometry +300+150 "another window" >/dev/null 2>&1 &
        other_pid=$!
        other=$(timeout 10 xdotool search --sync --limit 1 --name '^kestrune-other$') || fail "no other window"
        sleep 0.3
        "$x_helper" above "$window" "$other" || fail "below a window mapped later"
        xdotool windowactivate --sync "$other" >/dev/null 2>&1
        sleep 0.3
        "$x_helper" above "$window" "$other" || fail "below a window raised later"
        stop "$other_pid"
      fi
      "$x_helper" close "$window" || fail "close request"
      expect_exit 0
    done
    echo "$launches launches of $launches with the frame at 200,68"
    ;;

  restart)
    # Keys typed with the pointer away from the window reach it by the focus
    # alone: at map, after the window manager is killed, after it starts
    # again, after it is replaced (--replace) and after it restarts itself
    # (--restart). No click between. Then, with another program's window
    # focused when the window manager is killed, the focus is no one's
    # (PointerRoot) and keys reach the window the pointer is over.
    [ -n "$wm" ] || fail "restart runs under a window manager (openbox.restart)"
    need_display
    start
    wait_framed yes
    wait_focus "at map"
    xdotool mousemove 1200 1000
    xdotool key 1
    kill -9 "${wm_pids[-1]}"
    wait "${wm_pids[-1]}" 2>/dev/null
    wait_framed no
    wait_focus "after the window manager was killed"
    xdotool key 2
    start_wm
    wait_framed yes
    wait_focus "after the window manager started again"
    xdotool key 3
    before=$(outer)
    start_wm --replace
    wait "${wm_pids[-2]}" 2>/dev/null
    wait_framed yes
    [ "$(outer | cut -d' ' -f5)" != "$(cut -d' ' -f5 <<<"$before")" ] || fail "the same frame after --replace"
    wait_focus "after openbox --replace"
    xdotool key 4
    # Openbox restarts in its own process, and names its check window on the
    # root once more when it has let go of the windows it framed.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK
    openbox --restart
    for _ in $(seq 1 200); do
      [ -n "$(wm_check)" ] && break
      sleep 0.05
    done
    [ -n "$(wm_check)" ] || fail "openbox did not restart"
    wait_framed yes
    wait_focus "after openbox --restart"
    xdotool key 5
    expect_display 12345
    xmessage -title kestrune-other -geometry +700+500 "another window" >/dev/null 2>&1 &
    other_pid=$!
    other=$(timeout 10 xdotool search --sync --limit 1 --name '^kestrune-other$') || fail "no other window"
    xdotool windowactivate --sync "$other" >/dev/null 2>&1
    kill -9 "${wm_pids[-1]}"
    wait "${wm_pids[-1]}" 2>/dev/null
    wait_framed no
    xdotool mousemove --window "$window" 300 150
    sleep 0.2
    xdotool key KP_Add 1 Return
    expect_display 12346
    stop "$other_pid"
    "$x_helper" close "$window" || fail "close request"
    expect_exit 0
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $case_name"
