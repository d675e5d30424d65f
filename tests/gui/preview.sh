#!/usr/bin/env bash
# zorbe-tool preview in a real window: the quiz opens in a player packed into
# a temporary folder, which is its current folder (the progress file saved
# on closing lands there), and the folder goes when the window closes.
# Usage: preview.sh ZORBE-TOOL PLAYER (under with-xvfb).
set -euo pipefail
tool=$1
player=$2
source "$(dirname "$0")/lib.sh"
mkdir -p "$work/tmp" "$work/quiz"
printf 'title = "Apercu du quiz"\n[[question]]\nanswer1 = "Paris"\ntext = "Capitale ?"\n' \
    >"$work/quiz/capitales.toml"
cd "$work/quiz"
TMPDIR="$work/tmp" "$tool" preview capitales.toml --player "$player" >"$work/stdout.txt" \
    2>"$work/stderr.txt" &
pid=$!
wait_for_main "Apercu du quiz"

folders=("$work"/tmp/zorbe-preview-*)
[ ${#folders[@]} -eq 1 ] && [ -d "${folders[0]}" ] || fail "no preview folder: ${folders[*]}"
[ -x "${folders[0]}/capitales" ] || fail "no player in the preview folder: $(ls "${folders[0]}")"

# Answer, so that closing saves a progress file.
xdotool mousemove $(( X + 5 + 1 + 620 )) $(( Y + 50 + 1 + 15 )) click 1
sleep 0.2
xdotool type --delay 10 "Paris"
xdotool key Return
sleep 0.2
close_and_wait || fail "preview ended with an error: $(cat "$work/stderr.txt")"

[ -z "$(ls -A "$work/tmp")" ] || fail "the preview folder stayed: $(ls -R "$work/tmp")"
[ "$(ls -A "$work/quiz")" = "capitales.toml" ] ||
    fail "the preview wrote beside the quiz: $(ls -A "$work/quiz")"
grep -q "removed when its window closes" "$work/stdout.txt" || fail "$(cat "$work/stdout.txt")"
echo "preview opened, saved in its own folder and removed it"
