#!/usr/bin/env bash
# The packer's font tables are the fonts the player draws with: measured
# again here, they must match the kept ones byte for byte.
# Usage: font_widths.sh GENERATOR KEPT_TABLE
set -euo pipefail
generator=$1
kept=$2
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
"$generator" "$fresh"
if ! cmp -s "$fresh" "$kept"; then
    diff -u "$kept" "$fresh" || true
    echo "font_widths: the player's fonts measure differently from $kept:" \
        "if the fonts changed on purpose, run make font-widths" >&2
    exit 1
fi
