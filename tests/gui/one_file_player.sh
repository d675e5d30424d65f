#!/usr/bin/env bash
# The player is one file, as a pupil receives it: the player and a quiz
# packed from it ask the dynamic loader only for the C library, the X client
# libraries and fontconfig, which every desktop Linux has; FLTK and the C++
# runtime are inside. The newest glibc version its symbols ask for is
# printed (the least a pupil's system needs). Then the packed quiz runs with
# the system's FLTK hidden (empty files mounted over it, in a mount
# namespace of its own) and shows its main window. Without the right to
# make a mount namespace (not root) that last part cannot run: the test
# ends with code 77, which CTest reports as skipped.
# Usage: one_file_player.sh PLAYER PACKED CAPTION (under with-xvfb).
set -euo pipefail
player=$1
packed=$2
caption=$3
here=$(cd "$(dirname "$0")" && pwd)

# Everything else, libmpv among them, is loaded at run time or not at all.
allowed='^(ld-linux-x86-64\.so\.2|libc\.so\.6|libm\.so\.6|libX11\.so\.6|libXext\.so\.6|libXft\.so\.2|libXrender\.so\.1|libXfixes\.so\.3|libXcursor\.so\.1|libXinerama\.so\.1|libfontconfig\.so\.1|libfreetype\.so\.6)$'

# needed FILE: its NEEDED entries, one a line.
needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
}

failures=0
for file in "$player" "$packed"; do
    libraries=$(needed "$file")
    [ -n "$libraries" ] || { echo "$file: no NEEDED entries read"; exit 1; }
    echo "$(basename "$file") needs: $(tr '\n' ' ' <<<"$libraries")"
    unexpected=$(grep -Ev "$allowed" <<<"$libraries" || true)
    if [ -n "$unexpected" ]; then
        echo "$file needs libraries a pupil's system may lack: $(tr '\n' ' ' <<<"$unexpected")"
        failures=$((failures + 1))
    fi
done
[ "$(needed "$player")" = "$(needed "$packed")" ] ||
    { echo "the packed quiz needs other libraries than its player"; failures=$((failures + 1)); }
[ $failures -eq 0 ] || exit 1

# The version references name every glibc version a symbol is bound to.
glibc=$(readelf -V --wide "$player" | grep -o 'Name: GLIBC_[0-9.]*' | sed 's/Name: GLIBC_//' |
    sort -V | tail -n 1)
[ -n "$glibc" ] || { echo "no glibc version read from $player"; exit 1; }
echo "glibc needed: $glibc or newer (symbols: $(objdump -T "$player" |
    grep -F "(GLIBC_$glibc)" | awk '{ print $NF }' | tr '\n' ' '))"

if ! unshare --mount true 2>/dev/null; then
    echo "SKIPPED: no mount namespace may be made here (not root), so FLTK cannot be hidden"
    exit 77
fi

# Every FLTK library the loader could find, as the file a link leads to.
fltk_files=$(
    for file in $(ldconfig -p | sed -n 's/.*libfltk.* => //p') \
        /usr/lib/*/libfltk*.so* /usr/lib/libfltk*.so* /usr/local/lib/libfltk*.so*; do
        if [ -e "$file" ]; then readlink -f "$file"; fi
    done | sort -u
)
[ -n "$fltk_files" ] || echo "note: no FLTK library installed; nothing to hide"

empty=$(mktemp)
trap 'rm -f "$empty"' EXIT
# Inside the namespace the mounts are private to it (unshare's default), so
# the system's files are untouched for every other process.
unshare --mount -- bash -c '
    set -euo pipefail
    empty=$1 fltk_files=$2
    shift 2
    for file in $fltk_files; do
        mount --bind "$empty" "$file"
        [ ! -s "$file" ] || { echo "$file is still readable"; exit 1; }
    done
    exec "$@"
' hide-fltk "$empty" "$fltk_files" "$here/main_window.sh" "$packed" "$caption"
