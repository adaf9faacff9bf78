#!/usr/bin/env bash
# The real program under harm: launcher on an X server of this test's own
# (Xvfb on a free display), driven with xdotool and xclip.
#   robust_test.sh CASE LAUNCHER
#     paste-long     1 MiB of digits on the clipboard, pasted: the display takes
#                    the first 32
#     paste-binary   1 MiB of every byte value (zero bytes too), pasted: refused
#                    with the paste error, and the calculator goes on
#     paste-utf8     invalid UTF-8 pasted: refused, and the calculator goes on
#     x-gone         the X server ends under the running calculator: the
#                    launcher ends with a message and a non-zero status
#     sigterm        SIGTERM ends the launcher
# Exit 0: passed; 77: skipped (no Xvfb or tools); anything else: failed.
set -uo pipefail

case_name=$1
launcher=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-robust-XXXXXX")
label=launcher
# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
clip_pid=""  # the xclip that owns the clipboard, stopped at the end too

skip_without Xvfb xdotool xclip xdpyinfo
start_xvfb 1280x1024x24 -noreset

start() { start_program "$launcher"; }

set_clipboard() {  # set_clipboard FILE: another client owns the clipboard with the file's bytes
  stop "$clip_pid"
  xclip -quiet -selection clipboard -i <"$1" >/dev/null 2>&1 &
  clip_pid=$!
  also_stop=("$clip_pid")
  for _ in $(seq 1 100); do
    # Asks for the list of targets only: a reader that stops in the middle of
    # a long text would leave xclip waiting for it.
    timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q STRING && return 0
    sleep 0.05
  done
  fail "the clipboard did not take the text"
}

# Keys go to the window under the pointer: it rests on the menu bar.
paste() {
  xdotool mousemove --window "$window" 300 5 key --clearmodifiers ctrl+v
  sleep 0.5
}
# The display's text: selected by dragging across it, copied with Ctrl+C.
display_text() {
  stop "$clip_pid"
  clip_pid=""
  also_stop=()
  printf 'stale' | xclip -selection clipboard -i >/dev/null 2>&1
  select_display
  xdotool key --clearmodifiers ctrl+c
  sleep 0.2
  timeout 5 xclip -o -selection clipboard 2>/dev/null
}
# The paste error is shown; Enter answers it.
expect_paste_error() {
  timeout 5 xdotool search --sync --limit 1 --name "^DLL CALCULATOR\$" >/dev/null ||
    fail "no paste error was shown"
  xdotool key Return
  sleep 0.3
  xdotool search --name "^DLL CALCULATOR\$" >/dev/null && fail "the paste error is still open"
  kill -0 "$pid" 2>/dev/null || fail "the launcher ended"
}
# The calculator still computes: after C, 12 + 3 = typed shows 15.
expect_working() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at 439 36) click 1
  sleep 0.1
  xdotool mousemove --window "$window" 300 5 key --delay 40 1 2 KP_Add 3 Return
  sleep 0.3
  local got
  got=$(display_text)
  [ "$got" = "15" ] || fail "12 + 3 = shows '$got'"
}

case "$case_name" in
  paste-long)
    head -c $((1 << 20)) /dev/zero | tr '\0' '7' >"$work/clip"
    start
    set_clipboard "$work/clip"
    paste
    got=$(display_text)
    [ "$got" = "$(printf '7%.0s' $(seq 32))" ] || fail "the display shows '${got:0:100}'"
    expect_working
    ;;
  paste-binary)
    # Every byte value, zero included, from 1 up: 256 bytes doubled 12 times
    # make 1 MiB (made in one go: a loop of 4096 printfs takes minutes on a
    # busy machine).
    printf '%b' "$(printf '\\x%02x' $(seq 1 255))\\x00" >"$work/clip"
    for _ in $(seq 1 12); do cat "$work/clip" "$work/clip" >"$work/clip2" && mv "$work/clip2" "$work/clip"; done
    [ "$(stat -c %s "$work/clip")" -eq $((1 << 20)) ] || fail "the clipboard file is not 1 MiB"
    start
    set_clipboard "$work/clip"
    paste
    expect_paste_error
    expect_working
    ;;
  paste-utf8)
    printf '12\xc3\x28\xa0\xa1\xf0\x28\x8c\x28' >"$work/clip"
    start
    set_clipboard "$work/clip"
    paste
    expect_paste_error
    expect_working
    ;;
  x-gone)
    start
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    wait_exit
    [ "$status" -ne 0 ] || fail "exit status 0"
    [ -s "$out" ] || fail "no message"
    echo "launcher ended with status $status: $(head -c 200 "$out")"
    ;;
  sigterm)
    start
    kill -TERM "$pid"
    wait_exit
    echo "launcher ended with status $status"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "passed: $case_name"
