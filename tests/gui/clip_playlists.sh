#!/usr/bin/env bash
# Clips that are playlists never reach the network. The audio demo's first
# clips are replaced by playlists (M3U, PLS, ASX, XSPF, SMIL, a bare list),
# each naming a clip on a small recording web server on 127.0.0.1; each play
# button then says the clip cannot be loaded, no clip file is written, and
# the server is asked for nothing.
# Usage: clip_playlists.sh PLAYER (the packed audio demo, under with-xvfb).
set -euo pipefail
demo=$(readlink -f "$1")
source "$(dirname "$0")/lib.sh"

# The server notes every request's line in requests.txt and ends by itself
# after the test's time.
python3 - "$work" "${ZORBE_GUI_TIMEOUT:-60}" <<'PY' &
import http.server, os, sys, threading
work, limit = sys.argv[1], float(sys.argv[2])
class Recorder(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(work + "/requests.txt", "a") as log:
            log.write(self.requestline + "\n")
        self.send_response(404)
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Recorder)
with open(work + "/port.tmp", "w") as out:
    out.write(str(server.server_address[1]))
os.rename(work + "/port.tmp", work + "/port")
threading.Timer(limit, server.shutdown).start()
server.serve_forever()
PY
server=$!
stop_server() { kill "$server" 2>/dev/null || true; }
gui_cleanup=stop_server
wait_until 10 test -f "$work/port" || fail "the recording server did not start"
address="http://127.0.0.1:$(cat "$work/port")"
: >"$work/requests.txt"

mkdir "$work/lists"
printf '#EXTM3U\n#EXTINF:2,Bips\n%s/m3u.mp3\n' "$address" >"$work/lists/m3u"
printf '[playlist]\nFile1=%s/pls.mp3\nNumberOfEntries=1\nVersion=2\n' "$address" >"$work/lists/pls"
printf '<asx version="3.0"><entry><ref href="%s/asx.mp3"/></entry></asx>\n' "$address" \
    >"$work/lists/asx"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<playlist version="1" xmlns="http://xspf.org/ns/0/"><trackList><track><location>%s/xspf.mp3</location></track></trackList></playlist>\n' \
    "$address" >"$work/lists/xspf"
printf '%s/bare.mp3\n' "$address" >"$work/lists/bare"
printf '<smil><body><audio src="%s/smil.mp3"/></body></smil>\n' "$address" >"$work/lists/smil"

# The play buttons of the first row of audio blocks, in the question pane at
# (5, 50) of the client area.
play() { # QUESTION
    xdotool mousemove $(( X + 6 + 46 + 290 * ($1 - 1) + 10 )) $(( Y + 51 + 5 + 10 )) click 1
}
# play_lists FIRST SECOND THIRD: a player whose first three clips are those
# lists; each play is refused with a message and asks nothing of the server.
play_lists() {
    "$gui_here/swap-clips" "$demo" "$work/playlists" 401="$work/lists/$1" \
        402="$work/lists/$2" 403="$work/lists/$3"
    chmod +x "$work/playlists"
    start_player "$work/playlists"
    wait_for_main '^Combien de'
    for question in 1 2 3; do
        play $question
        # A player that follows the list asks the server at once.
        sleep 2
        [ -s "$work/requests.txt" ] && fail "the server was asked: $(cat "$work/requests.txt")"
        find_window '^Zorbe$' >/dev/null || fail "no message for question $question's list"
        xdotool key Return
        wait_until 5 sh -c "! xdotool search --onlyvisible --name '^Zorbe\$' >/dev/null 2>&1" ||
            fail "the message box stayed"
        files=$(find . -maxdepth 1 -name 'zorbe[0-9]*.*' -printf '%f ')
        [ -z "$files" ] || fail "a clip file was written: $files"
    done
    close_and_wait || fail "the player ended with an error"
}
play_lists m3u pls asx
play_lists xspf bare smil
[ -s "$work/requests.txt" ] && fail "the server was asked: $(cat "$work/requests.txt")"
echo "six playlists refused, no request reached the server"
