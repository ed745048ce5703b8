#!/usr/bin/env bash
# The README's pictures can be made again: docs/make_pictures.sh runs its scripts into a fresh
# folder, each still a 720x400 PNG of a screen and the animation an animated PNG of many frames.
set -uo pipefail
bin=$1
docs=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$docs/make_pictures.sh" "$bin" "$work" >/dev/null || { echo "FAIL: make_pictures.sh"; exit 1; }
fail=0
for name in title menu article authors kwadro title_animation; do
  f=$work/$name.png
  header=$(head -c 24 "$f" 2>/dev/null | od -An -tx1 | tr -d ' \n')
  # The signature, IHDR's length and type, then 720 x 400.
  if [ "$header" != 89504e470d0a1a0a0000000d49484452000002d000000190 ]; then
    echo "FAIL: $name.png is not a 720x400 PNG ($header)"; fail=1
  fi
done
# acTL comes right after IHDR: its frame count.
frames=$(od -An -tu1 -j 41 -N 4 "$work/title_animation.png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
[ "$(od -An -c -j 37 -N 4 "$work/title_animation.png" | tr -d ' ')" = acTL ] || { echo "FAIL: no acTL"; fail=1; }
[ "${frames:-0}" -gt 50 ] || { echo "FAIL: $frames frames"; fail=1; }
# Different screens, not the same picture five times.
[ "$(md5sum "$work"/{title,menu,article,authors,kwadro}.png | awk '{print $1}' | sort -u | wc -l)" = 5 ] || { echo "FAIL: pictures repeat"; fail=1; }
[ "$fail" = 0 ] && echo "ok: 5 screens and an animation of $frames frames"
exit "$fail"
