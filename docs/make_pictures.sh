#!/usr/bin/env bash
# Makes the README's pictures again from the scripts in docs/scripts: a PNG of the viewer's screen
# for each still script, and the title's animation as an animated PNG. The viewer runs on the
# headless machine with the calendar at 2000-01-01, so the pictures come out the same each time.
#
#   docs/make_pictures.sh [BUILD_BIN [OUT_DIR]]     (default: build/dev/bin, docs/pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/dev/bin}")
out=${2:-docs/pictures}
time=946684800
for name in title menu article authors kwadro; do
  "$bin/screenshot" --time "$time" "docs/scripts/$name.script" "$out/$name.png"
  echo "$out/$name.png"
done
"$bin/animation" --time "$time" --hold 3000 docs/scripts/title_animation.script "$out/title_animation.png"
echo "$out/title_animation.png"
