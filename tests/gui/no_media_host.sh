#!/usr/bin/env bash
# A clip quiz on a computer without libmpv: before its main window shows,
# the player says once, in a box, that its clips cannot play here and what
# to install; once the box is answered the window opens (its pane stops at
# the first block, which has no player) and closes normally. libmpv is put
# out of reach in a mount namespace of the test's own.
# Usage: no_media_host.sh PLAYER CAPTION (under with-xvfb, as root; skipped
#        with code 77 where a mount namespace cannot be made). SHOT_DIR=folder
#        keeps the screenshot of the box.
set -euo pipefail
player=$(readlink -f "$1")
caption=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

unshare --mount true 2>/dev/null || { echo "no mount namespace here: skipped"; exit 77; }
# Every libmpv the loader could find, hidden behind an empty file.
hide=
for library in $(ldconfig -p | awk '/libmpv\.so/ { print $NF }'); do
    hide+="mount --bind /dev/null $(readlink -f "$library") && "
done
start_player unshare --mount sh -c "${hide}exec \"\$0\"" "$player"

box=$(find_window '^Zorbe$') || fail "no message box"
sleep 0.5
import -window root "$shots/no-media-host.png"
if xdotool search --onlyvisible --name "$caption" >/dev/null 2>&1; then
    fail "the main window showed before the box was answered"
fi
eval "$(xdotool getwindowgeometry --shell "$box")"
# The text's lines, right of the icon and above the button: runs of pixel
# rows holding dark pixels.
lines=$(convert "$shots/no-media-host.png" -crop "$((WIDTH - 60))x$((HEIGHT - 40))+$((X + 55))+$Y" \
    +repage -colorspace gray -threshold 40% -negate -scale '1x!' -threshold 0 txt:- |
    awk 'NR > 1 { dark = ($0 ~ /#FFFFFF|white/); if (dark && !was) runs++; was = dark }
         END { print runs + 0 }')
echo "message box: ${WIDTH}x${HEIGHT}, $lines lines of text"
[ "$lines" -eq 2 ] || fail "the box should say two lines: what cannot play, and what to install"
xdotool key Return

wait_for_main "$caption"
if xdotool search --onlyvisible --name '^Zorbe$' >/dev/null 2>&1; then
    fail "a second box came"
fi
close_and_wait || fail "the player ended with an error"
echo "the box came once, before the main window"
