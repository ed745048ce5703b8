# Sourced by ./run and ./test: installs the Debian packages the build, the tests and the
# programs need, when any is missing.
brolik_packages=(
  cmake ninja-build g++ pkg-config
  zlib1g-dev console-data
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux
  libsdl2-dev
  dpkg-dev man-db xxd lintian
  clang libclang-rt-14-dev valgrind
  xvfb xdotool x11-apps
  emscripten node-acorn chromium python3-websocket
)
# emscripten's optimiser finds acorn (node-acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

brolik_setup() {
  local missing=()
  for p in "${brolik_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]} ..." >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq "${missing[@]}" >&2
}

brolik_build() {
  local preset=$1
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build --preset "$preset"
}
