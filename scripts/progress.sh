# Sourced by ./run: the build with one short line a step on standard error, and how long it took.

# Ninja's "[k/n] Building CXX object dir/CMakeFiles/target.dir/file.cpp.o" as "[k/n] compiling
# dir/file.cpp"; compiler messages and everything else pass as they are.
brolik_progress_lines() {
  sed -u -E \
    -e 's#^(\[[0-9]+/[0-9]+\]) Building CXX object (.*)CMakeFiles/[^/]+\.dir/(.*)\.o$#\1 compiling \2\3#' \
    -e 's#^(\[[0-9]+/[0-9]+\]) Linking CXX (static library|executable) (.*)$#\1 linking \3#' \
    -e '/^ninja: no work to do\.$/d'
}

# brolik_build_with_progress PRESET [WHAT]: configures when needed and builds, telling each step;
# for a first build it says beforehand what is coming (WHAT, by default the magazine's native
# build) and afterwards how long it took.
brolik_build_with_progress() {
  local preset=$1 start=$SECONDS first=0
  local what=${2:-"of the magazine (about 270 steps, some 2 to 3 minutes on a 2-core machine)"}
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    first=1
    echo "First build $what." >&2
    echo "Configuring ..." >&2
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build --preset "$preset" 2>&1 | brolik_progress_lines >&2
  if [ "$first" = 1 ]; then
    local took=$((SECONDS - start))
    printf 'Built in %d min %02d s.\n' $((took / 60)) $((took % 60)) >&2
  fi
}
