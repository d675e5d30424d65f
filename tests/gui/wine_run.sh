#!/usr/bin/env bash
# Runs a Windows program under Wine (wine_start in lib.sh), in a directory
# of its own that is removed afterwards, and ends with the program's status.
# Usage: wine_run.sh PREFIX win32|win64 PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_start "$1" "$2"
shift 2
cd "$work"
status=0
wine "$@" || status=$?
exit $status
