#!/usr/bin/env bash
# ./run builds what the magazine needs first (its `magazine` target), then the rest, telling each
# step of both, and then opens the viewer. A copy of ./run and its scripts runs in a scratch tree
# with cmake, ninja, dpkg-query and the viewer as stand-ins, so nothing is built or shown.
# usage: run_builds_the_magazine_first.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$work/stubs" "$work/tree/scripts" "$work/tree/build/dev/bin"
cp "$src/run" "$work/tree/"
cp "$src/scripts/setup.sh" "$src/scripts/progress.sh" "$work/tree/scripts/"
cat >"$work/stubs/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
# cmake as ninja would talk through it: each build is logged with its arguments and tells a step.
cat >"$work/stubs/cmake" <<'STUB'
#!/bin/sh
if [ "$1" = --preset ]; then mkdir -p "build/$2" && : >"build/$2/CMakeCache.txt"; exit 0; fi
echo "$*" >>builds.log
case "$*" in
  *"--target magazine"*) echo "[1/1] Building CXX object apps/CMakeFiles/viewer.dir/viewer.cpp.o" ;;
  *) echo "[1/1] Building CXX object tests/CMakeFiles/tools_tests.dir/tools/pack_issue_test.cpp.o" ;;
esac
STUB
cat >"$work/stubs/ninja" <<'STUB'
#!/bin/sh
printf 'c++ a\nc++ b\n'
STUB
cat >"$work/tree/build/dev/bin/viewer" <<'STUB'
#!/bin/sh
echo "viewer $*"
STUB
chmod +x "$work/stubs/"* "$work/tree/build/dev/bin/viewer"

out=$(cd "$work/tree" && PATH="$work/stubs:$PATH" ./run issue 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "./run ended with status $status: $(cat "$work/err")"
[ "$out" = "viewer issue" ] || fail "the viewer was not opened with its argument: '$out'"
builds=$(cat "$work/tree/builds.log")
[ "$(sed -n 1p <<<"$builds")" = "--build --preset dev --target magazine" ] || fail "the first build is not the magazine's: $builds"
[ "$(sed -n 2p <<<"$builds")" = "--build --preset dev" ] || fail "the second build is not the rest: $builds"
for line in "[1/1] compiling apps/viewer.cpp" "[1/1] compiling tests/tools/pack_issue_test.cpp"; do
  grep -qxF "$line" "$work/err" || fail "no line '$line' among:
$(cat "$work/err")"
done
[ "$(grep -n 'compiling apps/viewer.cpp' "$work/err" | cut -d: -f1)" -lt "$(grep -n 'compiling tests/' "$work/err" | cut -d: -f1)" ] ||
  fail "the magazine's steps do not come first: $(cat "$work/err")"
grep -q '^First build of the magazine: 2 steps' "$work/err" ||
  fail "a first build does not say what is coming: $(cat "$work/err")"

[ "$failed" = 0 ] && echo "./run builds the magazine first, then the rest"
exit "$failed"
