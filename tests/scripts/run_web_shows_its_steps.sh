#!/usr/bin/env bash
# ./run --web tells each build step as ./run does, then serves the site. A copy of ./run and its
# scripts runs in a scratch tree with cmake, ninja, dpkg-query and the server as stand-ins, so
# nothing is built or served.
# usage: run_web_shows_its_steps.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$work/stubs" "$work/tree/scripts" "$work/tree/tools"
cp "$src/run" "$work/tree/"
cp "$src/scripts/setup.sh" "$src/scripts/progress.sh" "$work/tree/scripts/"
cat >"$work/stubs/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
# cmake as ninja would talk through it: configuring makes the cache, building tells three steps.
cat >"$work/stubs/cmake" <<'STUB'
#!/bin/sh
if [ "$1" = --preset ]; then mkdir -p "build/$2" && : >"build/$2/CMakeCache.txt"; echo "-- Configuring done"; exit 0; fi
echo "[1/3] Building CXX object hosts/web/CMakeFiles/web_host.dir/page.cpp.o"
echo "[2/3] Building CXX object apps/CMakeFiles/viewer-web.dir/viewer_web.cpp.o"
echo "[3/3] Linking CXX executable bin/viewer-web.js"
STUB
# ninja, asked for the build's commands, has three.
cat >"$work/stubs/ninja" <<'STUB'
#!/bin/sh
printf 'em++ a\nem++ b\nem++ c\n'
STUB
cat >"$work/tree/tools/serve_site.py" <<'STUB'
import sys
print("served", *sys.argv[1:])
STUB
chmod +x "$work/stubs/"*

out=$(cd "$work/tree" && PATH="$work/stubs:$PATH" ./run --web 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "./run --web ended with status $status: $(cat "$work/err")"
for line in "[1/3] compiling hosts/web/page.cpp" "[2/3] compiling apps/viewer_web.cpp" "[3/3] linking bin/viewer-web.js"; do
  grep -qxF "$line" "$work/err" || fail "no line '$line' among:
$(cat "$work/err")"
done
grep -q '^First build of the web site (every file again, for the browser): 3 steps' "$work/err" ||
  fail "a first build does not say what is coming"
grep -q '^Built in [0-9]* min [0-9]* s\.$' "$work/err" || fail "a first build does not say how long it took"
[ "$out" = "served build/web/site 8000" ] || fail "the site was not served as expected: '$out'"

# Built already: the steps still show, with no first-build lines.
: >"$work/err"
(cd "$work/tree" && PATH="$work/stubs:$PATH" ./run --web 8123 >/dev/null 2>"$work/err")
grep -qxF "[3/3] linking bin/viewer-web.js" "$work/err" || fail "a second build shows no steps"
grep -q '^First build' "$work/err" && fail "a second build calls itself the first"

[ "$failed" = 0 ] && echo "./run --web shows its build steps"
exit "$failed"
