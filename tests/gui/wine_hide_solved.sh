#!/usr/bin/env bash
# The Windows player's painting under Wine, on the packed demo: after the
# first row is solved, the wheel over the header scrolls the question pane
# (the header passes on what it does not handle); ticking "Cacher" closes
# the row and every moved control is painted whole at its new place, and
# the link beside the box still reads whole; unticking paints every picture
# back where it was.
# Usage: wine_hide_solved.sh TOOL PLAYER.exe PREFIX win32|win64 (under
#        with-xvfb). SHOT_DIR=folder keeps the screenshots.
set -euo pipefail
tool=$1
player=$2
prefix=$3
arch=$4
source "$(dirname "$0")/lib.sh"

pack_quiz "$tool" "$gui_source/resources/demo/demo.toml" "$player" demo
open_packed "Drapeaux du monde" "$prefix" "$arch"
sleep 1

# The header's client area is the one place painted in the header brush.
shoot start
box=$(convert "$shots/start.png" -fill black +opaque "srgb(128,128,255)" -format "%@" info:)
[[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "no header painted"; exit 1; }
header_w=${BASH_REMATCH[1]} hx=${BASH_REMATCH[3]} hy=${BASH_REMATCH[4]}
# The question pane's client area starts 48 pixels below the header's.
px=$hx py=$((hy + 48))
pane_crop="$((header_w - 17))x400+$px+$py"
# Pixels of one colour in a crop of a screenshot.
count() {
    convert "$shots/$1.png" -crop "$2" +repage -fill black +opaque "$3" -fill white \
        -opaque "$3" -format '%[fx:round(mean*w*h)]' info:
}
# The bounding box of one colour in the pane, as "WxH+X+Y" (pane coordinates).
extent() {
    convert "$shots/$1.png" -crop "$pane_crop" +repage -fill black +opaque "$2" -format "%@" info:
}
link_crop="115x18+$((hx + header_w - 134))+$hy"
link_blue="rgb(50,50,255)"

# Solve the first row: the fields are 275 pixels down, in columns 290 apart.
xdotool mousemove $((px + 46 + 100)) $((py + 275 + 10)) click 1
sleep 0.3
# The third answer is left with Enter only: Tab would scroll to the next row.
for answer in France Suisse Japon; do
    xdotool type --delay 30 "$answer"
    xdotool key Return
    [ "$answer" = Japon ] || xdotool key Tab
    sleep 0.3
done
sleep 0.5
shoot solved
green=$(count solved "$pane_crop" "$success")
echo "three answers right: $green success pixels, at $(extent solved "$success")"
[ "$green" -gt 9000 ] || { echo "the first row was not judged right"; exit 1; }

# The wheel over the header: the focus is on "Sauver", which leaves the
# turn to the header, which leaves it to the main window.
xdotool mousemove $((hx + header_w - 204 + 20)) $((hy + 25 + 9)) click 1
sleep 0.3
xdotool mousemove $((hx + 300)) $((hy + 10)) click 5
sleep 0.5
shoot wheeled
before=$(extent solved "$success") after=$(extent wheeled "$success")
echo "after a wheel turn over the header: success pixels at $after (before: $before)"
[ "${before##*+}" -eq $((${after##*+} + 50)) ] ||
    { echo "the wheel over the header did not scroll the pane 50 pixels"; exit 1; }
xdotool click 4
sleep 0.5

# "Cacher" closes the solved row: its answers move up by the row's height
# (260) and keep their whole labels; the link keeps every letter.
links_before=$(count solved "$link_crop" "$link_blue")
xdotool mousemove $((hx + header_w - 204 + 8)) $((hy + 9)) click 1
sleep 1
shoot hidden
green=$(count hidden "$pane_crop" "$success")
links_after=$(count hidden "$link_crop" "$link_blue")
echo "after ticking Cacher: $green success pixels at $(extent hidden "$success");" \
    "link pixels $links_after (before: $links_before)"
[ "$green" -gt 9000 ] || { echo "moved result labels are not painted whole"; exit 1; }
[ "$(extent hidden "$success" | sed 's/.*+//')" -lt 60 ] ||
    { echo "the first row's answers did not move up"; exit 1; }
[ "$links_after" -ge $((links_before - 5)) ] || { echo "the box painted over the link"; exit 1; }

# Unticking brings every picture back where it was: the pane looks as it
# did before ticking.
xdotool click 1
sleep 1
shoot shown
convert "$shots/solved.png" -crop "$pane_crop" +repage "$work/pane-before.png"
convert "$shots/shown.png" -crop "$pane_crop" +repage "$work/pane-after.png"
differing=$(compare -metric AE "$work/pane-before.png" "$work/pane-after.png" null: 2>&1 || true)
links_after=$(count shown "$link_crop" "$link_blue")
echo "after unticking: $differing pixels differ from before ticking; link pixels $links_after"
[ "${differing%% *}" -lt 500 ] || { echo "unticking left parts of the pane unpainted"; exit 1; }
[ "$links_after" -ge $((links_before - 5)) ] || { echo "the box painted over the link"; exit 1; }

close_and_wait
