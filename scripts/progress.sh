# Sourced by ./run: the build with one short line a step on standard error, and how long it took.

# Ninja's "[k/n] Building CXX object dir/CMakeFiles/target.dir/file.cpp.o" as "[k/n] compiling
# dir/file.cpp"; compiler messages and everything else pass as they are.
brolik_progress_lines() {
  sed -u -E \
    -e 's#^(\[[0-9]+/[0-9]+\]) Building CXX object (.*)CMakeFiles/[^/]+\.dir/(.*)\.o$#\1 compiling \2\3#' \
    -e 's#^(\[[0-9]+/[0-9]+\]) Linking CXX (static library|executable) (.*)$#\1 linking \3#' \
    -e '/^ninja: no work to do\.$/d'
}

# brolik_build_with_progress PRESET [WHAT [TARGET...]]: configures when needed and builds (the
# TARGETs only, when given), telling each step; for a first build it says beforehand what is
# coming (WHAT, by default "of the magazine") and afterwards how long it took.
brolik_build_with_progress() {
  local preset=$1 start=$SECONDS first=0
  local what=${2:-"of the magazine"}
  local targets=("${@:3}")
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    first=1
    echo "Configuring ..." >&2
    cmake --preset "$preset" >/dev/null
    # The number of steps is ninja's own: the commands it has to run for everything.
    local steps
    steps=$(ninja -C "build/$preset" -t commands "${targets[@]}" 2>/dev/null | wc -l)
    echo "First build $what: $steps steps, a few minutes on a 2-core machine." >&2
  fi
  cmake --build --preset "$preset" ${targets[@]+--target "${targets[@]}"} 2>&1 | brolik_progress_lines >&2
  if [ "$first" = 1 ]; then
    local took=$((SECONDS - start))
    printf 'Built in %d min %02d s.\n' $((took / 60)) $((took % 60)) >&2
  fi
}
