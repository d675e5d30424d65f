# Shared steps of the real-window tests, sourced by each script (under
# with-xvfb): start the player in a scratch folder, find its window, close it
# as a window manager would and wait for the player to end; for the Windows
# programs, Wine set up first (wine_start). When a test fails, the player's
# errors and its exit status are printed before the scratch folder goes.

gui_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The source tree, whose demo quizzes some tests pack.
gui_source=$(cd "$gui_here/../.." && pwd)
work=$(mktemp -d)
# Screenshots go here; SHOT_DIR=folder keeps them after the test.
shots=${SHOT_DIR:-$work}
pid=
# Waits end this many seconds before the test's time-out (CTest passes it
# in ZORBE_GUI_TIMEOUT), leaving time to report what went wrong.
gui_deadline=$((SECONDS + ${ZORBE_GUI_TIMEOUT:-60} - 10))
# A script may set gui_cleanup to a command run last on exit.
gui_cleanup=

gui_on_exit() {
    local status=$1
    if [ "$status" -ne 0 ] && [ -f "$work/stderr.txt" ]; then
        echo "--- the player's errors:"
        cat "$work/stderr.txt"
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            local code=0
            wait "$pid" 2>/dev/null || code=$?
            echo "--- the player ended with status $code"
            pid=
        elif [ -n "$pid" ]; then
            echo "--- the player was still running"
        fi
    fi
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$gui_cleanup" ] && $gui_cleanup
    rm -rf "$work"
}
trap 'gui_on_exit $?' EXIT

# fail MESSAGE: says what went wrong and ends the test.
fail() {
    echo "$1"
    exit 1
}

# start_player PLAYER [ARGS...]: runs it in the scratch folder, its errors
# kept in $work/stderr.txt.
start_player() {
    cd "$work"
    "$@" 2>"$work/stderr.txt" &
    pid=$!
}

# find_window PATTERN: prints the id of the first visible window whose name
# matches, waiting for it as long as the test's time-out allows.
find_window() {
    local id
    while [ $SECONDS -lt $gui_deadline ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_for_main PATTERN: sets main, X, Y, WIDTH and HEIGHT for the player's
# main window, once it is drawn.
wait_for_main() {
    main=$(find_window "$1") || { echo "no main window called $1"; exit 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
}

# close_and_wait: closes the main window and returns the player's exit code;
# fails when the player does not end.
close_and_wait() {
    "$gui_here/close-window" "$main"
    while [ $SECONDS -lt $gui_deadline ]; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the player did not end after its window was closed"
        return 1
    fi
    local status=0
    wait "$pid" || status=$?
    pid=
    return $status
}

# shoot NAME: a screenshot of the whole display, kept as $shots/NAME.png.
shoot() {
    import -window root "$shots/$1.png"
}

# pixels_not NAME X Y WIDTH HEIGHT COLOUR [FUZZ]: how many pixels of that
# rectangle of the main window's client area, in screenshot NAME, are not
# COLOUR (within FUZZ percent).
pixels_not() {
    local region="$work/region.png" solid="$work/solid.png"
    convert "$shots/$1.png" -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage "$region"
    convert -size "$4x$5" "xc:$6" "$solid"
    compare -metric AE -fuzz "${7:-0}%" "$region" "$solid" null: 2>&1 || true
}

# pixels_of NAME X Y WIDTH HEIGHT COLOUR [FUZZ]: how many are COLOUR.
pixels_of() {
    echo $(($4 * $5 - $(pixels_not "$@")))
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, at most
# SECONDS long and never past the test's deadline; fails if it never does.
wait_until() {
    local limit=$((SECONDS + $1))
    shift
    [ "$limit" -gt "$gui_deadline" ] && limit=$gui_deadline
    while true; do
        "$@" && return 0
        [ $SECONDS -ge "$limit" ] && return 1
        sleep 0.1
    done
}

# pack_quiz TOOL TOML PLAYER NAME: packs TOML into $work/NAME with PLAYER.
# A Windows player makes NAME.exe, run under Wine: the script then calls
# wine_start before starting it. Sets packed (the file) and run (what
# starts it: "${run[@]}" "$packed").
pack_quiz() {
    packed=$work/$4
    run=()
    case $3 in
    *.exe)
        packed=$work/$4.exe
        run=(wine)
        ;;
    esac
    "$1" pack "$2" -o "$packed" --player "$3" >/dev/null
}

# open_packed CAPTION [PREFIX win32|win64]: starts what pack_quiz packed,
# under Wine in PREFIX for a Windows player, and waits for its main window.
open_packed() {
    [ ${#run[@]} -eq 0 ] || wine_start "$2" "$3"
    start_player "${run[@]}" "$packed"
    wait_for_main "$1"
}

# wine_start PREFIX win32|win64: Wine for the Windows programs the test
# starts from here on. Points Wine at PREFIX (32-bit for win32, 64-bit for
# win64), makes it on first use, and gives the programs a HOME of their own
# whose sound device is a null one, so that clips play without sound
# hardware. When the test ends, the prefix's server ends with every program
# still running in it, and HOME goes.
wine_start() {
    export WINEPREFIX=$1 WINEDEBUG=-all
    # No installer dialogs for the .NET and HTML engines: nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [ "$2" = win32 ]; then
        export WINEARCH=win32
    else
        export WINEARCH=win64
    fi
    wine_home=$(mktemp -d)
    export HOME=$wine_home
    gui_cleanup=wine_cleanup
    printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$(dirname "$WINEPREFIX")"
        wineboot --init >/dev/null 2>&1
    fi
    # A server left from making the prefix would keep another display.
    wineserver -w
}

wine_cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$wine_home"
}

# colour_count SHOT COLOUR: how many pixels of screenshot file SHOT are COLOUR.
colour_count() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# The result label's colour for "BRAVO".
success="rgb(0,255,0)"

# green NAME: how many pixels of screenshot NAME are the success colour.
green() {
    colour_count "$shots/$1.png" "$success"
}

# click_below_green NAME ROWS: clicks the answer field ROWS rows of a list
# quiz below the first "BRAVO" label of screenshot NAME. The result label is
# 180 pixels right of its edit; rows are 25 pixels apart.
click_below_green() {
    local box
    box=$(colour_box "$shots/$1.png" "$success")
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no green label found"
    xdotool mousemove $((BASH_REMATCH[3] - 180 + 60)) $((BASH_REMATCH[4] + 25 * $2 + 8)) click 1
    sleep 0.3
}

# window_count NAME COLOUR: how many pixels of the main window, in
# screenshot NAME, are COLOUR.
window_count() {
    convert "$shots/$1.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black \
        +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# wheel_up NOTCHES X Y: turns the wheel up by NOTCHES with the pointer at
# (X, Y) of the main window.
wheel_up() {
    xdotool mousemove $((X + $2)) $((Y + $3))
    for _ in $(seq 1 "$1"); do
        xdotool click 4
        sleep 0.03
    done
    sleep 0.3
}

# expect_file FILE CONTENTS: fails unless FILE holds CONTENTS, byte for byte.
expect_file() {
    [ "$(cat "$1")" = "$2" ] || fail "$(basename "$1") holds: $(od -c "$1")"
}

# colour_box SHOT COLOUR: the bounding box of COLOUR in SHOT, as
# "WIDTHxHEIGHT+X+Y".
colour_box() {
    convert "$1" -fill black +opaque "$2" -format "%@" info:
}

# open_box CAPTION: waits for a message box and for its text to be drawn;
# sets X, Y, WIDTH, HEIGHT to the box's and puts the pointer on it, where
# keys go without a window manager.
open_box() {
    local box
    box=$(find_window "^$1\$") || fail "no message box called $1"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    wait_until 10 box_drawn || fail "the box called $1 shows no text"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 10))
}
box_drawn() {
    shoot box
    [ "$(pixels_of box 0 0 "$WIDTH" "$HEIGHT" black 30)" -gt 20 ]
}
