#!/usr/bin/env bash
# A Windows player packed by zorbe-tool, under Wine: the demo quiz packed
# into a copy of the player opens its main window with the quiz's title,
# and its flags (PNG, JPEG, GIF and BMP pictures, read back from the
# executable's rebuilt resources) are drawn in the question pane.
# Usage: wine_packed_demo.sh TOOL PLAYER.exe PREFIX win32|win64 (under
#        with-xvfb). SHOT=file.png keeps the screenshot.
set -euo pipefail
tool=$1
player=$2
prefix=$3
arch=$4
source "$(dirname "$0")/lib.sh"

pack_quiz "$tool" "$gui_source/resources/demo/demo.toml" "$player" demo
# Read whole before it is searched: grep -q leaves at the first match, and
# the rest of the output would then end the tool with a broken pipe.
inspected=$("$tool" inspect "$packed")
grep -q '"title": "Drapeaux du monde"' <<<"$inspected" ||
    { echo "the packed player does not read back"; exit 1; }
open_packed "Drapeaux du monde" "$prefix" "$arch"
sleep 1

shot=${SHOT:-$work/shot.png}
import -window root "$shot"
# count R G B: how many pixels of the screen are about that colour.
count() {
    convert "$shot" -alpha off -fuzz 6% -fill black +opaque "rgb($1,$2,$3)" \
        -fill white -opaque "rgb($1,$2,$3)" -format "%[fx:int(mean*w*h+0.5)]" info:
}
failures=0
expect_colour() {
    local name=$1 minimum=$2 found
    found=$(count "$3" "$4" "$5")
    echo "$name: $found pixels"
    if [ "$found" -lt "$minimum" ]; then
        echo "$name: fewer than $minimum pixels: the picture is not shown"
        failures=$((failures + 1))
    fi
}
expect_colour "French blue" 2000 0 35 149
expect_colour "Swiss red" 2000 213 43 30
expect_colour "Japanese disc" 500 188 0 45
[ "$failures" -eq 0 ] || exit 1

close_and_wait
