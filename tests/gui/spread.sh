#!/usr/bin/env bash
# F1 in a real window, on Linux or, with a Windows player, under Wine: near
# answers typed in three fields stay as typed when F1 is pressed in a fourth;
# only the field its text makes right takes it. Closing saves what is shown.
# Usage: spread.sh TOOL PLAYER [PREFIX win32|win64] (under with-xvfb; PREFIX
#        and the architecture for a Windows player). SHOT_DIR=folder keeps
#        the screenshots.
set -euo pipefail
tool=$1
player=$2
source "$(dirname "$0")/lib.sh"

{
    echo 'title = "Villes"'
    for city in Paris Lyon Nantes Lille Brest; do
        printf '[[question]]\ntext = "Ville ?"\nanswer1 = "%s"\n' "$city"
    done
} >"$work/villes.toml"
pack_quiz "$tool" "$work/villes.toml" "$player" villes
# The first answer comes back right: its green label shows where the
# fields are.
printf 'Paris\r\n' >"$work/villes.txt"
open_packed "Villes" "${3:-}" "${4:-}"
sleep 1

shoot restored
first=$(green restored)
[ "$first" -gt 1000 ] || fail "the restored \"Paris\" was not judged BRAVO"
click_below_green restored 1
for typed in Lyo Nante Lill; do
    xdotool type --delay 30 "$typed"
    xdotool key Tab
    sleep 0.3
done
xdotool type --delay 30 "Nantes"
xdotool key F1
sleep 0.5
shoot spread
both=$(green spread)
echo "green before F1: $first, after: $both"
[ "$both" -gt $((first * 18 / 10)) ] || fail "F1 did not make the third answer right"

close_and_wait || fail "the player ended with an error"
expect_file "$work/villes.txt" "$(printf 'Paris\r\nLyo\r\nNantes\r\nLill\r\nNantes\r\n')"
echo "every typed answer kept; the one F1 made right saved"
