#!/usr/bin/env bash
# The window against the terminal, in one run: viewer-sdl under an X server of its own (Xvfb,
# software-rendered as on a machine without a GPU driver) and the terminal viewer in a tmux pane,
# each driven through the same session:
#
#   start        start to the first picture: the title's first fade step lit in the window, the
#                title's picture in the pane (each polled every few milliseconds)
#   pulse CPU    CPU time over 10 s of the title's pulsing prompt, as a share of one core
#   rest CPU     the same at the menu, waiting for a key
#   RSS          resident memory at the menu
#   libGL        whether an OpenGL library is mapped into the process
#   closing      from TAK (Enter in the Esc dialog) to the program's end: the 1708 ms closing
#                animation of the VGA (88 steps of 8 x 2 ms, then 300 ms), plus the program's
#                exit; for the window from the key's arrival in the host (its key log) to
#                the window's going, for the terminal from the moment tmux is asked to type it
#                to the program's end
#
# Usage: bench/window_bench.sh [BUILD_DIR]   (default build/release; needs Xvfb, xdotool, xwd,
# tmux). Prints one table. Everything it starts it ends by process id. WINDOW_ARGS gives
# viewer-sdl options (e.g. "--scale 4"), SCREEN the X screen (default 1920x1080).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bin=$(cd "$build/bin" && pwd)
issue=$(cd "$build/issue" && pwd)
for tool in Xvfb xdotool xwd tmux; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing" >&2; exit 1; }
done
[ -x "$bin/viewer-sdl" ] && [ -x "$bin/viewer" ] || { echo "window_bench: build $build first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
sdl_pid=
tmux_socket=brolik-bench-$$
cleanup() {
  [ -n "$sdl_pid" ] && kill "$sdl_pid" 2>/dev/null || true
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
has_gl() { grep -qE 'libGL|swrast|llvmpipe' "/proc/$1/maps" && echo yes || echo no; }
hz=$(getconf CLK_TCK)
# CPU share of one core over `seconds` as a percentage with one decimal.
cpu_share() {
  local pid=$1 seconds=$2 a b
  a=$(ticks "$pid"); sleep "$seconds"; b=$(ticks "$pid")
  awk -v d=$((b - a)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / hz / s }'
}

# --- the X server, on a display number it picks itself
Xvfb -displayfd 1 -screen 0 "${SCREEN:-1920x1080}x24" -br -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1000); do [ -s "$work/display" ] && break; sleep 0.01; done
export DISPLAY=":$(head -1 "$work/display")"

# --- the window
start=$(now_ms)
(cd "$issue" && BROLIK_KEY_LOG="$work/keys.log" exec "$bin/viewer-sdl" ${WINDOW_ARGS:-} 2>"$work/sdl.err") &
sdl_pid=$!
win=
until [ -n "$win" ]; do win=$(xdotool search --onlyvisible --pid "$sdl_pid" 2>/dev/null | head -1 || true); done
# Whether any pixel past xwd's header (and colour map) is not black.
lit() {
  xwd -silent -id "$win" >"$work/shot.xwd" 2>/dev/null || return 1
  [ "$(tail -c +4000 "$work/shot.xwd" | tr -d '\000' | wc -c)" -gt 0 ]
}
until lit; do :; done
sdl_start=$(( $(now_ms) - start ))
xdotool windowfocus "$win"
sleep 2  # into the pulse (the fade-in takes 1.46 s)
sdl_pulse=$(cpu_share "$sdl_pid" 10)
xdotool key space
sleep 3  # the title's closing effect and the menu's drawing
sdl_rest=$(cpu_share "$sdl_pid" 5)
sdl_rss=$(rss_kb "$sdl_pid")
sdl_gl=$(has_gl "$sdl_pid")
xdotool key Escape
sleep 1
xdotool key Return
# The window is gone when it is no longer viewable (the process's own end comes after SDL has
# closed its sound, a tenth of a second later).
while [ -n "$(xdotool search --onlyvisible --pid "$sdl_pid" 2>/dev/null || true)" ]; do :; done
end=$(now_ms)
wait "$sdl_pid"
sdl_pid=
pressed=$(awk '$3 == "down" && $5 == "Return" {print $2}' "$work/keys.log" | tail -1)
sdl_closing=$(( end - pressed ))

# --- the terminal, in a tmux pane of 80x25
tmux_() { tmux -L "$tmux_socket" -f /dev/null "$@"; }
start=$(now_ms)
tmux_ new-session -d -s b -x 80 -y 25 "cd '$issue' && '$bin/viewer'; date +%s%N > '$work/tty.end'; sleep 60"
until tmux_ capture-pane -p -t b 2>/dev/null | grep -q '[^[:space:]]'; do :; done
tty_start=$(( $(now_ms) - start ))
shell=$(tmux_ display-message -p -t b '#{pane_pid}')
tty_pid=$(pgrep -P "$shell" -x viewer)
sleep 2
tty_pulse=$(cpu_share "$tty_pid" 10)
tmux_ send-keys -t b Space
sleep 3
tty_rest=$(cpu_share "$tty_pid" 5)
tty_rss=$(rss_kb "$tty_pid")
tty_gl=$(has_gl "$tty_pid")
tmux_ send-keys -t b Escape
sleep 1
pressed=$(now_ms)
tmux_ send-keys -t b Enter
until [ -s "$work/tty.end" ]; do sleep 0.005; done
tty_closing=$(( $(head -1 "$work/tty.end") / 1000000 - pressed ))

printf '%-22s %12s %12s\n' "" "viewer-sdl" "viewer"
printf '%-22s %9s ms %9s ms\n' "start to first picture" "$sdl_start" "$tty_start"
printf '%-22s %10s %% %10s %%\n' "CPU, title's pulse" "$sdl_pulse" "$tty_pulse"
printf '%-22s %10s %% %10s %%\n' "CPU, menu at rest" "$sdl_rest" "$tty_rest"
printf '%-22s %9s kB %9s kB\n' "RSS at the menu" "$sdl_rss" "$tty_rss"
printf '%-22s %12s %12s\n' "OpenGL mapped" "$sdl_gl" "$tty_gl"
printf '%-22s %9s ms %9s ms   (VGA: 1708 ms)\n' "closing animation" "$sdl_closing" "$tty_closing"
