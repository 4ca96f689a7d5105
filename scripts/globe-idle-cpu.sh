#!/usr/bin/env bash
# The processor time the globe window costs at rest: the program on a virtual desktop
# (scripts/look.sh), a model opened, Display > Google Earth, a wait for the globe to load, then the
# processor seconds the program and the web engine's processes take in one idle minute, with the
# machine's load beside them.
#
#   scripts/globe-idle-cpu.sh [-d :N] [-m MODEL] [-p PROGRAM] [-w SECONDS] [-s SECONDS]
#     -d :N        display number (default :98)
#     -m MODEL     the model to open (default build/data/examples/riverton.bal)
#     -p PROGRAM   the program (default build/tavri)
#     -w SECONDS   the wait for the globe to load and settle (default 120; on a loaded machine the
#                  imagery takes a minute or more to come in, and the globe draws until it has)
#     -s SECONDS   the idle span measured (default 60)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
display=":98"
model="$root/build/data/examples/riverton.bal"
program="$root/build/tavri"
wait=120
span=60
while getopts "d:m:p:w:s:" opt; do
  case "$opt" in
    d) display="$OPTARG" ;;
    m) model="$OPTARG" ;;
    p) program="$OPTARG" ;;
    w) wait="$OPTARG" ;;
    s) span="$OPTARG" ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
  esac
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Google Earth is the Display menu's first item.
"$root/scripts/look.sh" -d "$display" -m "$model" -p "$program" -o "$out" "key alt+d" "key Return" "wait Google Earth" \
  "sleep $wait" "shot loaded" "cpu $span" >/dev/null
echo "globe at rest: $(cat "$out/cpu.txt"); load $(cut -d' ' -f1-3 /proc/loadavg)"
