#!/usr/bin/env bash
# Message boxes and Escape in real windows:
# - the sample player's "Données indisponibles" box asks for no icon and
#   shows none (no coloured pixel at all); Return closes it;
# - a quiz whose picture is a damaged PNG says so in a box with the error
#   icon (a red disc) and no information icon; Escape closes it;
# - Escape in that quiz's answer field leaves the main window open, and
#   the field still judges what is typed next;
# - a save that fails as the window closes asks whether to close anyway,
#   with the warning icon; "Non" keeps the window, "Oui" closes it.
# Usage: fltk_dialogs.sh ZORBE-TOOL PLAYER (under with-xvfb).
set -euo pipefail
tool=$1
player=$2
source "$(dirname "$0")/lib.sh"

# The box's own colours: its face, and the discs of its two icons.
error_red="rgb(214,40,40)"
information_blue="rgb(40,96,214)"
warning_yellow="rgb(250,200,20)"

# Pixels of the box that are of any strong colour: an icon's.
coloured() {
    convert "$shots/box.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage \
        -fx 'max(r,max(g,b)) - min(r,min(g,b)) > 0.3 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}

start_player "$player"
open_box "Zorbe"
strong=$(coloured)
echo "the box without an icon (${WIDTH}x$HEIGHT): $strong coloured pixels"
[ "$strong" -eq 0 ] || fail "the box that asks for no icon shows one"
xdotool key Return
wait_for_main "Nom du zorbe"
close_and_wait

cd "$work"
convert -size 260x260 "xc:rgb(0,140,160)" p2.bmp
convert -size 40x30 "xc:rgb(200,0,0)" p1.png
cat >broken.toml <<TOML
title = "Image abimee"
author = "Tests"
mode = "pictures"
footer = "Zorbe"

[[question]]
answer1 = "reponse1"
picture = "p1.png"

[[question]]
answer1 = "reponse2"
picture = "p2.bmp"
TOML
# The packer refuses a damaged picture: the PNG, the only one the player
# carries (the BMP is kept as given), is damaged after packing, where its
# compressed data starts.
"$tool" pack broken.toml -o "$work/broken" --player "$player" --keep-pictures >/dev/null
python3 - "$work/broken" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
png = data.rfind(b"\x89PNG\r\n\x1a\n")
idat = data.find(b"IDAT", png)
data[idat + 4] ^= 0xFF
open(path, "wb").write(data)
PY
start_player "$work/broken"
open_box "Information"
red=$(pixels_of box 0 0 "$WIDTH" "$HEIGHT" "$error_red")
blue=$(pixels_of box 0 0 "$WIDTH" "$HEIGHT" "$information_blue")
echo "the PNG error box: $red pixels of the error icon's red, $blue of the information blue"
[ "$red" -gt 300 ] || fail "the PNG error box does not show the error icon"
[ "$blue" -eq 0 ] || fail "the PNG error box shows the information icon"
xdotool key Escape
wait_for_main "Image abimee"

# The first field: the pane's client area at (6, 51), the field at (46, 275)
# in it (the row takes the second picture's 260 pixels), its label below.
xdotool mousemove $((X + 6 + 46 + 100)) $((Y + 51 + 275 + 10)) click 1
sleep 0.2
xdotool key Escape
xdotool type --delay 10 "zz"
xdotool key Return
# Waits for the judgement, or for the player's end.
judged() {
    kill -0 "$pid" 2>/dev/null || return 0
    shoot escape
    [ "$(pixels_of escape $((6 + 46)) $((51 + 294)) 260 20 "rgb(255,0,0)")" -gt 500 ]
}
wait_until 10 judged || fail "the answer typed after Escape was not judged"
kill -0 "$pid" 2>/dev/null || fail "Escape ended the player"
xdotool search --onlyvisible --name "Image abimee" >/dev/null || fail "Escape closed the main window"
echo "after Escape: the main window is open and its field judged the answer typed next"

# A save that fails as the window closes asks, with the warning icon,
# whether to close without saving: "Non" (reached with Tab) keeps the window
# and its answers, "Oui" closes. A folder under the progress file's name
# makes every save fail.
mkdir "$work/broken.txt"
"$gui_here/close-window" "$main"
open_box "Zorbe"
yellow=$(pixels_of box 0 0 "$WIDTH" "$HEIGHT" "$warning_yellow")
echo "the question on closing: $yellow pixels of the warning icon's yellow"
[ "$yellow" -gt 200 ] || fail "the question does not show the warning icon"
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool key Return
sleep 1
kill -0 "$pid" 2>/dev/null || fail "\"Non\" ended the player"
xdotool search --onlyvisible --name "Image abimee" >/dev/null || fail "\"Non\" closed the window"
"$gui_here/close-window" "$main"
open_box "Zorbe"
xdotool key Return
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_until 10 ended || fail "\"Oui\" did not close the player"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the player ended with status $status"
