#!/usr/bin/env bash
# The controls of a packed picture quiz (two answers per question, comments
# shown on solving, no link) drawn as the player's home platform draws
# them, in a real window:
# - a long comment breaks into lines centred in its 260 × 65 label, none
#   of them cut at the sides;
# - a wrong answer to a solved question hides its comment at once;
# - an answer field centres a short text, a click in that text puts the
#   caret where it was clicked, and a text longer than the field is
#   scrolled so that the caret stays in sight;
# - the empty link draws nothing;
# - nothing of the question pane's children covers the pane's right border
#   or the corner between its scroll bars.
# Usage: fltk_controls.sh ZORBE-TOOL PLAYER (under with-xvfb).
set -euo pipefail
tool=$1
player=$2
source "$(dirname "$0")/lib.sh"

cd "$work"
# Tall pictures, so that a row's answer fields fall at y 275 and the
# third column reaches under the vertical scroll bar.
for i in 1 2 3 4 5 6; do
    convert -size 260x260 "xc:rgb(0,$((90 + 25 * i)),160)" "p$i.png"
done
cat >controls.toml <<'TOML'
title = "Controles des champs"
author = "Tests"
explanation = "Commentaires, champs et lien vide"
mode = "pictures"
answers = 2
reveal = "comment"
background = [40, 40, 120]
link = ""
footer = "Zorbe"

[[question]]
answer1 = "Lisbonne"
answer2 = "Portugal"
comment = "Le tramway vingt-huit traverse tout le quartier de l'Alfama depuis plus d'un siecle et grimpe les collines de la ville"
picture = "p1.png"

[[question]]
answer1 = "Bruxelles"
answer2 = "Belgique"
comment = "Atomium"
picture = "p2.png"

[[question]]
answer1 = "Luxembourg"
answer2 = "Luxembourg"
comment = "Deux fois"
picture = "p3.png"

[[question]]
answer1 = "Madrid"
answer2 = "Espagne"
comment = "Prado"
picture = "p4.png"

[[question]]
answer1 = "Rome"
answer2 = "Italie"
comment = "Forum"
picture = "p5.png"

[[question]]
answer1 = "Vienne"
answer2 = "Autriche"
comment = "Opera"
picture = "p6.png"
TOML
"$tool" pack controls.toml -o "$work/controls" --player "$player" >/dev/null
start_player "$work/controls"
wait_for_main "Controles des champs"

# Places in the main window's client area. The question pane is at (5, 50),
# (W - 11) × (H - 68), its client area 1 pixel in. Blocks of two answers
# start at x 106 + 290 × column; the first row's fields at y 275 and 294
# (201 wide, their result labels 60 wide after them), its comments at y 321.
pane_w=$((WIDTH - 11))
pane_h=$((HEIGHT - 68))
column_x() { echo $((6 + 106 + 290 * $1)); }
field_y=$((51 + 275))
comment_y=$((51 + 321))
white="rgb(255,255,255)"
# Comments are light text on the quiz background: what is not the
# background is text.
background="rgb(40,40,120)"

shoot start
link=$(pixels_of start $((WIDTH - 141)) 3 115 18 "rgb(50,50,255)")
echo "the empty link: $link pixels of the link colour"
[ "$link" -eq 0 ] || fail "the empty link draws something"
border=$(pixels_not start $((5 + pane_w - 1)) 50 1 "$pane_h" black)
echo "the pane's right border: $border pixels that are not black"
[ "$border" -eq 0 ] || fail "the pane's children cover its right border"
corner=$(pixels_not start $((5 + pane_w - 18)) $((50 + pane_h - 18)) 17 17 "rgb(192,192,192)")
echo "the corner between the scroll bars: $corner pixels that are not its grey"
[ "$corner" -eq 0 ] || fail "the pane's children cover the corner between its bars"

# Solving the first question shows its comment, in lines of 13 pixels
# from the label's top.
x0=$(column_x 0)
xdotool mousemove $((X + x0 + 100)) $((Y + field_y + 10)) click 1
sleep 0.2
xdotool type --delay 10 "Lisbonne"
xdotool key Tab
xdotool type --delay 10 "Portugal"
xdotool key Return
comment_shown() {
    shoot solved
    [ "$(pixels_not solved "$x0" "$comment_y" 260 65 "$background" 25)" -gt 100 ]
}
wait_until 10 comment_shown || fail "solving the first question showed no comment"
for line in 0 1 2; do
    count=$(pixels_not solved "$x0" $((comment_y + 13 * line)) 260 13 "$background" 25)
    echo "comment line $((line + 1)): $count text pixels"
    [ "$count" -gt 20 ] || fail "the long comment is not broken into lines (line $((line + 1)) is empty)"
done
sides=$(($(pixels_not solved "$x0" "$comment_y" 3 65 "$background" 25) +
    $(pixels_not solved $((x0 + 257)) "$comment_y" 3 65 "$background" 25)))
echo "comment text at the label's sides: $sides pixels"
[ "$sides" -eq 0 ] || fail "the comment's lines are cut at the label's sides"

# A wrong second answer: its label turns red and the comment goes with it.
xdotool key ctrl+a
xdotool type --delay 10 "zzz"
xdotool key Return
label_red() {
    shoot wrong
    [ "$(pixels_of wrong $((x0 + 201)) $((field_y + 19)) 60 20 "rgb(255,0,0)")" -gt 500 ]
}
wait_until 10 label_red || fail "the wrong answer was not judged FAUX"
comment_gone() {
    shoot wrong
    left=$(pixels_not wrong "$x0" "$comment_y" 260 65 "$background" 10)
    [ "$left" -eq 0 ]
}
if ! wait_until 3 comment_gone; then
    fail "the hidden comment is still painted ($left pixels of its text)"
fi
echo "after the wrong answer: no comment text left"

# A short text is centred in its field: the same room either side.
x1=$(column_x 1)
xdotool mousemove $((X + x1 + 50)) $((Y + field_y + 10)) click 1
sleep 0.2
xdotool type --delay 10 "1234567890"
# The focus goes on, so that no caret is drawn beside the text.
xdotool mousemove $((X + $(column_x 2) + 50)) $((Y + field_y + 10)) click 1
text_box() {
    shoot centred
    convert "$shots/centred.png" -crop "199x18+$((X + x1 + 1))+$((Y + field_y + 1))" +repage \
        -fuzz 30% -trim -format '%X %w' info:
}
left_room=-1
right_room=-1
measure_text() {
    read -r offset text_w <<<"$(text_box)"
    left_room=${offset#+}
    right_room=$((199 - left_room - text_w))
    [ "$text_w" -gt 40 ] && [ "$text_w" -lt 199 ]
}
wait_until 10 measure_text || fail "no text found in the field"
echo "the short text: $left_room pixels left of it, $right_room right of it"
diff=$((left_room - right_room))
[ "${diff#-}" -le 3 ] || fail "the short text is not centred in its field"

# A click at the middle of the ten digits (all as wide) falls between the
# fifth and the sixth: the typed character goes there.
xdotool mousemove $((X + x1 + 1 + left_room + text_w / 2)) $((Y + field_y + 10)) click 1
sleep 0.2
xdotool type --delay 10 "-"
xdotool key F2
saved_line() { [ -f controls.txt ] && [ "$(sed -n 3p controls.txt | tr -d '\r')" = "$1" ]; }
if ! wait_until 10 saved_line "12345-67890"; then
    fail "the click did not put the caret where it was clicked: saved '$(sed -n 3p controls.txt 2>/dev/null | tr -d '\r')'"
fi
echo "clicking between the fifth and sixth digits put the caret there"

# A text longer than the field scrolls: its end and the caret stay in
# sight at the right, its start is cut at the left.
xdotool mousemove $((X + x1 + 50)) $((Y + field_y + 19 + 10)) click 1
sleep 0.2
xdotool type --delay 5 "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"
scrolled() {
    shoot long
    at_left=$(pixels_not long $((x1 + 1)) $((field_y + 20)) 4 18 "$white" 30)
    at_right=$(pixels_not long $((x1 + 200 - 8)) $((field_y + 20)) 7 18 "$white" 30)
    [ "$at_left" -gt 0 ] && [ "$at_right" -gt 0 ]
}
if ! wait_until 10 scrolled; then
    fail "the long text is not scrolled to its end ($at_left dark pixels at the left, $at_right at the right)"
fi
echo "the long text fills the field: $at_left dark pixels at its left edge, $at_right at its right"

close_and_wait
