#!/usr/bin/env bash
# The viewer driven by the same script twice prints the same snapshots, each with 25 lines.
set -euo pipefail
runner=$1
cd "$2"
script='Enter wait 1000 snap Esc Enter'
a=$(printf '%s\n' "$script" | "$runner" --time 946684800 -)
b=$(printf '%s\n' "$script" | "$runner" --time 946684800 -)
[ -n "$a" ] || { echo "no snapshot printed"; exit 1; }
[ "$a" = "$b" ] || { echo "two runs of one script differ"; diff <(echo "$a") <(echo "$b") | head; exit 1; }
t=$(printf '%s\n' "$script" | "$runner" --text -)
lines=$(printf '%s\n' "$t" | awk '/^--- snapshot/{if (n) print n; n=0; next} {n++} END{print n}' | sort -u)
[ "$lines" = 25 ] || { echo "a snapshot without 25 lines of text: $lines"; exit 1; }
echo "ok: $(printf '%s\n' "$a" | wc -l) snapshots, the same twice"
