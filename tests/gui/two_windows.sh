#!/usr/bin/env bash
# Two windows of one quiz in one folder, as a double click that opens two
# does: A saves "alpha"; B, which read the file before, asks before saving
# over it, and "Non" keeps A's answers; closing B then asks again and
# whether to close without saving; A, whose save is the file's last,
# closes without a question. A's answers are never lost.
# Usage: two_windows.sh TOOL PLAYER (under with-xvfb). SHOT_DIR=folder keeps
#        the screenshot of the question.
set -euo pipefail
tool=$1
player=$2
source "$(dirname "$0")/lib.sh"

printf '%s\n' 'title = "Deux fenetres"' '[[question]]' 'text = "Premier ?"' \
    'answer1 = "alpha"' '[[question]]' 'text = "Second ?"' 'answer1 = "beta"' >"$work/deux.toml"
"$tool" pack "$work/deux.toml" -o "$work/deux" --player "$player" >/dev/null
saved() { tr -d '\r' <"$work/deux.txt" | tr '\n' '|'; }

start_player "$work/deux"
wait_for_main "Deux fenetres"
a_main=$main a_pid=$pid
xdotool windowmove "$a_main" 0 0
cd "$work"
"$work/deux" 2>"$work/stderr-b.txt" &
b_pid=$!
two_windows() { [ "$(xdotool search --onlyvisible --name "Deux fenetres" | wc -l)" -ge 2 ]; }
wait_until 30 two_windows || fail "the second window did not open"
b_main=$(xdotool search --onlyvisible --name "Deux fenetres" | grep -vx "$a_main" | head -n 1)
# Apart, so that A's fields and B's lie where the other window is not.
xdotool windowmove "$b_main" 350 424
sleep 1

# The first answer field lies 620 pixels right of the window's left edge,
# the second 24 pixels below it.
field() { # WINDOW ROW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + 6 + 620)) $((Y + 51 + 15 + 24 * ($2 - 1))) click 1
    sleep 0.3
}
field "$a_main" 1
xdotool type --delay 20 "alpha"
xdotool key F2
wait_until 10 test "$(saved)" = "alpha||" || fail "A did not save: $(saved)"

field "$b_main" 2
xdotool type --delay 20 "beta"
xdotool key F2
open_box "Zorbe"
cp "$shots/box.png" "$shots/two-windows.png"
[ "$(saved)" = "alpha||" ] || fail "B saved before it was answered: $(saved)"
yellow=$(pixels_of box 0 0 "$WIDTH" "$HEIGHT" "rgb(250,200,20)")
[ "$yellow" -gt 200 ] || fail "the question does not show the warning icon"
# "Non", reached with Tab.
xdotool key Tab
sleep 0.3
xdotool key Return
sleep 1
[ "$(saved)" = "alpha||" ] || fail "\"Non\" let B save over A's answers: $(saved)"
echo "B asked before saving over A's answers, and \"Non\" kept them"

# Closing B: the same question (Non), then whether to close without saving (Oui).
"$gui_here/close-window" "$b_main"
open_box "Zorbe"
xdotool key Tab
sleep 0.3
xdotool key Return
sleep 0.5
open_box "Zorbe"
xdotool key Return
b_ended() { ! kill -0 "$b_pid" 2>/dev/null; }
wait_until 10 b_ended || fail "B did not close"
wait "$b_pid" || fail "B ended with an error: $(cat "$work/stderr-b.txt")"
[ "$(saved)" = "alpha||" ] || fail "closing B changed the file: $(saved)"

# A closes as the file's last writer: no question.
main=$a_main pid=$a_pid
close_and_wait || fail "A ended with an error, or asked"
[ "$(saved)" = "alpha||" ] || fail "the answers at the end: $(saved)"
echo "A's answers kept; each window closed"
