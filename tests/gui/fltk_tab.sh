#!/usr/bin/env bash
# Tab through the thirty answer fields of a packed picture quiz whose rows
# are 260 and 120 pixels high, in a real window. After each Tab the field
# reached takes its question's answer: its result label turns green (only
# that field's answer does that), and must be in full view with the field
# above it, in the field's column; the pane's top and bottom borders stay
# black however its children are scrolled across them. Tab from the last
# field comes back to the first, Shift+Tab from the first goes to the last,
# and Tab with the focus in the header ("Sauver") does nothing: a wrong
# answer typed after it reaches no field.
# Usage: fltk_tab.sh ZORBE-TOOL PLAYER (under with-xvfb).
set -euo pipefail
tool=$1
player=$2
source "$(dirname "$0")/lib.sh"

cd "$work"
{
    echo 'title = "Trente images"'
    echo 'author = "Tests"'
    echo 'mode = "pictures"'
    echo 'background = [90, 95, 150]'
    echo 'footer = "Zorbe"'
    for q in $(seq 1 30); do
        # Even rows hold a square picture (260 high once fitted to its
        # box), odd rows only wide ones (120 high).
        row=$(((q - 1) / 3))
        size=260x120
        [ $((row % 2)) -eq 0 ] && [ $(((q - 1) % 3)) -eq 1 ] && size=200x200
        convert -size "$size" "xc:rgb($((q * 4)),$((80 + q * 5)),200)" "p$q.png"
        printf '\n[[question]]\nanswer1 = "reponse%d"\npicture = "p%d.png"\n' "$q" "$q"
    done
} >tab.toml
"$tool" pack tab.toml -o "$work/tab" --player "$player" >/dev/null
start_player "$work/tab"
wait_for_main "Trente images"

# The question pane is at (5, 50) in the main window's client area,
# (W - 11) × (H - 68); its client area starts 1 pixel in and leaves 17 for
# each scroll bar. Fields of one answer are at x 46 + 290 × column, their
# result labels just below; the first row's field at y 275.
pane_w=$((WIDTH - 11))
pane_h=$((HEIGHT - 68))
client_w=$((pane_w - 2 - 17))
client_h=$((pane_h - 2 - 17))
green="rgb(0,255,0)"
red="rgb(255,0,0)"

# colour_box NAME COLOUR: "WIDTH HEIGHT X Y" of the pixels of COLOUR in the
# pane's client area (client coordinates), "0 0 0 0" when there are none.
colour_box() {
    local crop=(-crop "${client_w}x${client_h}+$((X + 6))+$((Y + 51))" +repage -fill black
        +opaque "$2" -fill white -opaque "$2")
    local count
    count=$(convert "$shots/$1.png" "${crop[@]}" -format '%[fx:round(mean*w*h)]' info:)
    if [ "$count" -eq 0 ]; then
        echo "0 0 0 0"
        return
    fi
    convert "$shots/$1.png" "${crop[@]}" -trim -format '%w %h %X %Y' info: | tr -d '+'
}

# One green label, in column $1: sets box_w, box_h, box_x, box_y.
one_green_label() {
    shoot tab
    read -r box_w box_h box_x box_y <<<"$(colour_box tab "$green")"
    local expected=$((47 + 290 * $1))
    local off=$((box_x - expected))
    [ "$box_w" -gt 200 ] && [ "$box_w" -le 258 ] && [ "$box_h" -le 18 ] && [ "${off#-}" -le 40 ]
}

# check_field K: field K has just been judged right; its label must be the
# only green one, in full view with its field, and the borders untouched.
check_field() {
    local k=$1 column=$((($1 - 1) % 3))
    if ! wait_until 10 one_green_label "$column"; then
        fail "field $k: no single green label in column $((column + 1)) in view (green box ${box_w}x${box_h} at $box_x,$box_y)"
    fi
    echo "field $k: its label at $box_x,$box_y (${box_w}x$box_h) in the ${client_w}x$client_h client area"
    [ "$box_h" -eq 18 ] || fail "field $k: its label is cut by the pane's edge"
    [ $((box_y - 20)) -ge 0 ] || fail "field $k: the field is above the pane's client area"
    [ $((box_y + 19)) -le "$client_h" ] || fail "field $k: the label's bottom is below the client area"
    local top bottom
    top=$(pixels_not tab 5 50 "$pane_w" 1 black)
    bottom=$(pixels_not tab 5 $((50 + pane_h - 1)) "$pane_w" 1 black)
    [ "$top" -eq 0 ] && [ "$bottom" -eq 0 ] ||
        fail "field $k: the pane's children cover its border ($top pixels on the top one, $bottom on the bottom one)"
}

# Gives the field with the focus the answer of question K; then empties
# it, so that it is judged unanswered (grey) when the focus leaves.
answer() {
    xdotool type --delay 10 "reponse$1"
    xdotool key Return
    check_field "$1"
    xdotool key ctrl+a BackSpace
}

xdotool mousemove $((X + 6 + 46 + 100)) $((Y + 51 + 275 + 10)) click 1
sleep 0.2
answer 1
for k in $(seq 2 30); do
    xdotool key Tab
    answer "$k"
done
echo "borders: black on top and bottom at every step"

xdotool key Tab
answer 1
echo "Tab from the last field came back to the first"
xdotool key shift+Tab
answer 30
echo "Shift+Tab from the first field went to the last"
last_x=$box_x
last_y=$box_y

# "Sauver" is at (W - 204, 25) of the header pane, whose client area
# starts at (6, 3). With the focus on it, Tab and the letters after it go
# nowhere; then field 30, still in view, is clicked and answered, and no
# label is red.
xdotool mousemove $((X + 6 + WIDTH - 13 - 204 + 27)) $((Y + 3 + 25 + 9)) click 1
sleep 0.2
xdotool key Tab
xdotool type --delay 10 "zz"
xdotool key Return
xdotool mousemove $((X + 6 + last_x + 100)) $((Y + 51 + last_y - 10)) click 1
sleep 0.2
answer 30
wrong=$(colour_box tab "$red")
[ "$wrong" = "0 0 0 0" ] || fail "Tab from the header reached a field: a red label at $wrong"
echo "Tab from the header reached no field"

close_and_wait
