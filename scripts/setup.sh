# Sourced by ./run and ./test: installs the Debian packages the build, the tests and the
# programs need, when any is missing.
brolik_packages=(
  cmake ninja-build g++ pkg-config
  zlib1g-dev console-data
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux
  openssh-server openssh-client
  libsdl2-dev libx11-dev
  dpkg-dev man-db xxd lintian
  clang libclang-rt-14-dev valgrind
  xvfb xdotool x11-apps kitty xterm
  emscripten node-acorn chromium python3-websocket brotli
)
# What only ./test needs besides: the emulated PC the console host's end-to-end test boots (qemu,
# busybox for its initramfs) and, in build/packages/, the package file of Debian's kernel, which
# the test unpacks and never installs.
brolik_test_packages=(qemu-system-x86 busybox-static)
brolik_kernel_package=linux-image-amd64
brolik_packages_dir=build/packages
# emscripten's optimiser finds acorn (node-acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

# The package manager's own output goes to this log, one line a step to standard error; when a
# step fails, its last lines follow.
brolik_setup_log=build/setup.log

# From the npm registry, into build/npm (with the machine's npm, where it has one): axe-core, the
# accessibility rules that tests/hosts/web/accessibility_audit_test.py runs over the pages.
brolik_npm_packages=(axe-core@4.14.1)
brolik_npm_dir=build/npm

brolik_setup() {
  brolik_setup_debian
  brolik_setup_npm
}

# Only a test needs them: where npm fails (no registry in reach), that is said and the rest goes on.
brolik_setup_npm() {
  command -v npm >/dev/null || return 0
  local missing=()
  for p in "${brolik_npm_packages[@]}"; do
    grep -qs "\"version\": \"${p##*@}\"" "$brolik_npm_dir/node_modules/${p%@*}/package.json" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  mkdir -p "$brolik_npm_dir" "$(dirname "$brolik_setup_log")"
  echo "Installing from npm: ${missing[*]} ..." >&2
  if ! npm install --prefix "$brolik_npm_dir" --no-audit --no-fund --no-save "${missing[@]}" \
    >>"$brolik_setup_log" 2>&1; then
    echo "Installing from npm failed (its output in $brolik_setup_log): the tests that need it are skipped" >&2
  fi
}

brolik_setup_debian() {
  local missing=() wanted=("${brolik_packages[@]}")
  # Sourced by ./test: the tests' own packages too.
  [ "$(basename "$0")" = test ] && wanted+=("${brolik_test_packages[@]}")
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && { [ "$(basename "$0")" != test ] || brolik_kernel_file; return 0; }
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$brolik_setup_log")"
  : >"$brolik_setup_log"
  echo "Installing ${#missing[@]} packages (the package manager's output in $brolik_setup_log): ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  brolik_setup_step "Updating the package lists" apt-get update
  brolik_setup_step "Installing the packages" apt-get install -y "${missing[@]}"
  [ "$(basename "$0")" != test ] || brolik_kernel_file
}

# The package file of the kernel linux-image-amd64 stands for (the metapackage names it), fetched
# into build/packages/ once: downloaded, not installed.
brolik_kernel_file() {
  ls "$brolik_packages_dir"/linux-image-*-amd64_*.deb >/dev/null 2>&1 && return 0
  [ "$(id -u)" -eq 0 ] || return 0  # without it the test says it skips, and why
  local image
  image=$(apt-cache depends "$brolik_kernel_package" 2>/dev/null | awk '/Depends: linux-image-/ {print $2; exit}')
  [ -n "$image" ] || { apt-get update >>"$brolik_setup_log" 2>&1 || true; image=$(apt-cache depends "$brolik_kernel_package" 2>/dev/null | awk '/Depends: linux-image-/ {print $2; exit}'); }
  [ -n "$image" ] || { echo "No kernel package found for $brolik_kernel_package: the console host's qemu test will skip" >&2; return 0; }
  mkdir -p "$brolik_packages_dir" "$(dirname "$brolik_setup_log")"
  local log=$PWD/$brolik_setup_log
  (cd "$brolik_packages_dir" && brolik_setup_log=$log brolik_setup_step "Fetching the package file of $image" apt-get download "$image")
}

# brolik_setup_step WHAT COMMAND...: one line, the command's output into the log.
brolik_setup_step() {
  local what=$1
  shift
  echo "$what ..." >&2
  if ! "$@" >>"$brolik_setup_log" 2>&1; then
    echo "$what failed; the last lines of $brolik_setup_log:" >&2
    tail -n 20 "$brolik_setup_log" >&2
    exit 1
  fi
}

brolik_build() {
  local preset=$1
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build --preset "$preset"
}
