#!/usr/bin/env bash
# Makes the README's pictures again from the scripts in docs/scripts: a PNG of the viewer's screen
# for each still script, and the title's animation as an animated PNG. The viewer runs on the
# headless machine with the calendar at 2000-01-01, so the pictures come out the same each time.
#
#   docs/make_pictures.sh [BUILD_BIN]     (default: build/dev/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/dev/bin}
time=946684800
for name in title menu article authors kwadro; do
  "$bin/screenshot" --time "$time" "docs/scripts/$name.script" "docs/pictures/$name.png"
  echo "docs/pictures/$name.png"
done
"$bin/animation" --time "$time" --hold 3000 docs/scripts/title_animation.script docs/pictures/title_animation.png
echo "docs/pictures/title_animation.png"
