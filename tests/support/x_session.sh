# What the scripts that drive a real window share; sourced, after the script
# has set `work` (a folder of its own, removed at the end) and `label` (whose
# output `fail` prints: "launcher", "demo"...).
#   stop PID            ends a process of the test and waits for it
#   fail MESSAGE        prints the message and the program's output, exits 1
#   skip_without TOOL…  exits 77 (skipped) when a tool is missing
#   start_xvfb WxHxD [OPTION…]
#                       an X server of the test's own on a display it finds
#                       free itself (tests run side by side); sets DISPLAY
#   start_program CMD…  starts CMD (output in $out) and waits for the window
#                       titled $title; sets pid and window
#   wait_exit           waits up to 5 s for the program to end; its exit
#                       status goes to $status
#   at X Y              the calculator's client point (X, Y) as a point of
#                       its X window, below the menu bar
#   select_display      selects the calculator's display by dragging across it
# At the end (trap) the program, every pid in also_stop, and the X server are
# stopped, and KEEP_WORK=DIR keeps a copy of $work in DIR.
# shellcheck shell=bash

title=" CALCULATOR V1.0 Written in Assembler"
menu_bar=19
out="$work/out"
pid=""
window=""
status=""
xvfb_pid=""
also_stop=()

# Xlib, fontconfig, FreeType and FLTK keep caches for the life of the process.
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:print_suppressions=0"

stop() {
  if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}

finish() {
  stop "$pid"
  for other in "${also_stop[@]}"; do stop "$other"; done
  stop "$xvfb_pid"
  [ -n "${KEEP_WORK:-}" ] && cp -r "$work" "$KEEP_WORK"
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*"
  echo "--- $label output:"
  cat "$out" 2>/dev/null
  exit 1
}

skip_without() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: skipped"; exit 77; }
  done
}

start_xvfb() {
  local screen=$1
  shift
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "no X server could be started"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

start_program() {
  "$@" >"$out" 2>&1 &
  pid=$!
  window=$(timeout 15 xdotool search --sync --limit 1 --name "^$title\$") || fail "the window did not appear"
  sleep 0.3
}

wait_exit() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "still running"
  wait "$pid"
  status=$?
  pid=""
}

at() { echo "$1 $(($2 + menu_bar))"; }

# One step at a time: a drag given in one breath may reach the window as a
# press and a release at one point.
select_display() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at 447 11)
  sleep 0.05
  xdotool mousedown 1
  sleep 0.05
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at 300 11)
  sleep 0.05
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at 138 11)
  sleep 0.05
  xdotool mouseup 1
  sleep 0.1
}
