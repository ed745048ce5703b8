#!/usr/bin/env bash
# Text cells, kitty graphics and sixel side by side, in one run: the terminal viewer in real
# terminals under an X server of its own (Xvfb), during the title's pulsing prompt (every frame
# of the pulse changes the prompt's colour, so every frame sends what shows it):
#
#   bytes/s, bytes/frame   what the viewer wrote to the terminal (/proc/PID/io wchar) over the
#                          measured time, and per frame of the VGA's 70 Hz
#   terminal CPU, our CPU  CPU time of the terminal and of the viewer over the same time, as a
#                          share of one core
#
# Rows: text cells in xterm, text cells in kitty, kitty graphics in kitty (software GL, as on a
# machine without a GPU driver), sixel in xterm -ti vt340. Usage:
# bench/terminal_pictures_bench.sh [BUILD_DIR [SECONDS]] (default build/release, 10 s; needs Xvfb,
# kitty, xterm). Everything it starts it ends by process id.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
bin=$(cd "$build/bin" && pwd)
issue=$(cd "$build/issue" && pwd)
for tool in Xvfb kitty xterm; do
  command -v "$tool" >/dev/null || { echo "terminal_pictures_bench: $tool is missing" >&2; exit 1; }
done
[ -x "$bin/viewer" ] || { echo "terminal_pictures_bench: build $build first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
term_pid=
cleanup() {
  [ -n "$term_pid" ] && kill "$term_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
written() { awk '/^wchar:/ {print $2}' "/proc/$1/io"; }
# The processes of a terminal: itself and its descendants but the viewer.
terminal_ticks() {
  local total=0 p
  for p in $1 $(pgrep -P "$1" || true); do
    [ "$p" = "$2" ] && continue
    total=$(( total + $(ticks "$p") ))
  done
  echo "$total"
}

Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

run() {  # NAME MODE TERMINAL
  local name=$1 mode=$2 terminal=$3 viewer_pid=
  if [ "$terminal" = kitty ]; then
    (cd "$issue" && LIBGL_ALWAYS_SOFTWARE=1 KITTY_CONFIG_DIRECTORY="$work" exec kitty --config NONE \
       -o remember_window_size=no -o initial_window_width=1100 -o initial_window_height=700 \
       "$bin/viewer" --graphics="$mode" >/dev/null 2>&1) &
  else
    (cd "$issue" && exec xterm -ti vt340 -geometry 130x36 -e "$bin/viewer" --graphics="$mode" >/dev/null 2>&1) &
  fi
  term_pid=$!
  for _ in $(seq 200); do
    viewer_pid=$(pgrep -P "$term_pid" -x viewer || true)
    [ -n "$viewer_pid" ] && break
    sleep 0.05
  done
  [ -n "$viewer_pid" ] || { echo "terminal_pictures_bench: no viewer in $terminal" >&2; exit 1; }
  sleep 3  # the title's fade-in (1.5 s of the machine's clock) is over: the pulse runs
  local t0 v0 w0 t1 v1 w1
  t0=$(terminal_ticks "$term_pid" "$viewer_pid"); v0=$(ticks "$viewer_pid"); w0=$(written "$viewer_pid")
  sleep "$seconds"
  t1=$(terminal_ticks "$term_pid" "$viewer_pid"); v1=$(ticks "$viewer_pid"); w1=$(written "$viewer_pid")
  kill "$term_pid" 2>/dev/null || true
  wait "$term_pid" 2>/dev/null || true
  term_pid=
  awk -v n="$name" -v b=$(( w1 - w0 )) -v s="$seconds" -v t=$(( t1 - t0 )) -v v=$(( v1 - v0 )) -v hz="$hz" \
    'BEGIN { printf "%-26s %10.0f %11.0f %12.1f %% %9.1f %%\n", n, b / s, b / s / 70, 100 * t / hz / s, 100 * v / hz / s }'
}

printf "%-26s %10s %11s %14s %11s\n" "" "bytes/s" "bytes/frame" "terminal CPU" "our CPU"
run "text cells in xterm" text xterm
run "text cells in kitty" text kitty
run "kitty graphics in kitty" kitty kitty
run "sixel in xterm -ti vt340" sixel xterm
