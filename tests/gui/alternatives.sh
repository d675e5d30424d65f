#!/usr/bin/env bash
# Alternative answers in a real window, on Linux or, with a Windows player,
# under Wine: a list quiz whose questions accept "la clé" or "la clef", and
# "les clés" or "les clefs". The first answer, "la clé", comes back from the
# progress file in Windows-1252 and is judged "BRAVO" at start-up; the
# second, "les clefs", is typed (in ASCII) and judged "BRAVO" on Enter.
# Closing saves both.
# Usage: alternatives.sh TOOL PLAYER [PREFIX win32|win64] (under with-xvfb;
#        PREFIX and the architecture for a Windows player). SHOT_DIR=folder
#        keeps the screenshots.
set -euo pipefail
tool=$1
player=$2
source "$(dirname "$0")/lib.sh"

printf '%s\n' 'title = "Variantes"' '[[question]]' 'text = "Ouvrez la porte avec..."' \
    'answer1 = ["la clé", "la clef"]' '[[question]]' 'text = "Et le coffre avec..."' \
    'answer1 = ["les clés", "les clefs"]' >"$work/variantes.toml"
pack_quiz "$tool" "$work/variantes.toml" "$player" variantes
# The progress file of both players is variantes.txt, in Windows-1252.
printf 'la cl\xe9\r\n\r\n' >"$work/variantes.txt"
open_packed "Variantes" "${3:-}" "${4:-}"
sleep 1

shoot restored
first=$(green restored)
echo "green after start-up: $first"
[ "$first" -gt 1000 ] || fail "the restored \"la clé\" was not judged BRAVO"
click_below_green restored 1
xdotool type --delay 30 "les clefs"
xdotool key Return
sleep 0.5
shoot typed
both=$(green typed)
echo "green after typing: $both"
[ "$both" -gt $((first * 18 / 10)) ] || fail "the typed \"les clefs\" was not judged BRAVO"

close_and_wait || fail "the player ended with an error"
expect_file "$work/variantes.txt" "$(printf 'la cl\xe9\r\nles clefs\r\n')"
echo "both accepted texts judged BRAVO, and saved"
