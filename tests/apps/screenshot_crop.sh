#!/usr/bin/env bash
# screenshot's --crop end to end: a rectangle outside the picture or a number out of range is one
# line and status 1 (it used to abort, overflow or take 2^32 as 0); one passing the edge is cut.
set -uo pipefail
screenshot=$1
cd "$2"
out=$(mktemp -d "${TMPDIR:-/tmp}/brolik-crop-XXXXXX")
trap 'rm -rf "$out"' EXIT
fail=0
for crop in 800,0,10,10 0,500,10,10 720,0,10,10 2147483647,0,1,1 4294967296,0,10,10 0,0,0,10 0,0,10,0; do
  err=$(printf 'Esc\n' | "$screenshot" --crop "$crop" - "$out/a.png" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [[ "$err" != "screenshot: --crop "* ]]; then
    echo "--crop $crop: status $status, told: $err"
    fail=1
  fi
done
# An empty crop says why, for a script's run and for the preview alike.
for args in "--crop 0,0,10,0 -" "--preview --crop 0,0,10,0"; do
  # shellcheck disable=SC2086
  err=$(printf 'Esc\n' | "$screenshot" $args "$out/e.png" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$err" != "screenshot: --crop 0,0,10,0 is empty (its width and height are at least 1)" ]; then
    echo "$args: status $status, told: $err"
    fail=1
  fi
done
[ -e "$out/e.png" ] && { echo "an empty crop wrote a picture"; fail=1; }
# 700,390,100,100 on the 720x400 screen: a 20x10 picture (the PNG's width and height at bytes 16-23).
printf 'Esc\n' | "$screenshot" --crop 700,390,100,100 - "$out/b.png" || { echo "an edge crop failed"; fail=1; }
size=$(od -An -tu1 -j16 -N8 "$out/b.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 0 20 0 0 0 10" ] || { echo "edge crop is not 20x10: $size"; fail=1; }
exit $fail
