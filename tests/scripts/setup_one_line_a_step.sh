#!/usr/bin/env bash
# The set-up on a machine that lacks packages: one line a step on standard error, the package
# manager's own output in build/setup.log; a failing step shows the log's last lines and stops.
# The package manager, dpkg-query and id are stand-ins on PATH, so nothing is installed.
# usage: setup_one_line_a_step.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$work/stubs" "$work/tree"
cat >"$work/stubs/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/stubs/id" <<'STUB'
#!/bin/sh
echo 0
STUB
# A package manager as talkative as a fresh machine's: 400 lines a call; APT_FAIL=install makes
# the install fail with its error as the last line.
cat >"$work/stubs/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$CALLS"
i=0
while [ $i -lt 400 ]; do echo "Get:$i http://deb.example/debian $1 line $i"; i=$((i + 1)); done
if [ "${APT_FAIL:-}" = "$1" ]; then echo "E: Unable to locate package nothing-such" >&2; exit 100; fi
exit 0
STUB
# npm, for the test tools it installs: it answers as apt-get does, and NPM_FAIL=1 makes it fail.
cat >"$work/stubs/npm" <<'STUB'
#!/bin/sh
echo "npm $*" >>"$CALLS"
echo "added 1 package in 1s"
if [ -n "${NPM_FAIL:-}" ]; then echo "npm error network unreachable" >&2; exit 1; fi
exit 0
STUB
chmod +x "$work/stubs/"*

setup() {  # runs the set-up in the tree; its standard error in $work/err
  (cd "$work/tree" && PATH="$work/stubs:$PATH" CALLS="$work/calls" bash -c \
    "set -euo pipefail; . '$src/scripts/setup.sh'; brolik_setup" 2>"$work/err")
}

setup
status=$?
[ "$status" = 0 ] || fail "the set-up ended with status $status"
lines=$(wc -l <"$work/err")
[ "$lines" = 4 ] || fail "the set-up wrote $lines lines, not 4 (what, the update, the install, npm's):
$(head -n 20 "$work/err")"
grep -q "^Installing [0-9]* packages (the package manager's output in build/setup.log): cmake " "$work/err" ||
  fail "no first line naming the packages and the log: $(head -n 1 "$work/err")"
grep -qx 'Updating the package lists \.\.\.' "$work/err" || fail "no line for the update"
grep -qx 'Installing the packages \.\.\.' "$work/err" || fail "no line for the install"
log="$work/tree/build/setup.log"
[ -f "$log" ] || fail "no build/setup.log"
[ "$(grep -c '^Get:' "$log")" = 800 ] || fail "the log holds $(grep -c '^Get:' "$log") of the package manager's 800 lines"
grep -q '^install -y cmake ninja-build' "$work/calls" || fail "the packages were not installed: $(cat "$work/calls")"
grep -q '^Installing from npm: axe-core@[0-9.]* \.\.\.$' "$work/err" || fail "no line for npm's install"
grep -q '^npm install --prefix build/npm .*axe-core@' "$work/calls" || fail "npm was not asked: $(cat "$work/calls")"
grep -q '^added 1 package' "$log" || fail "npm's output is not in the log"

# npm failing (no registry in reach) is said, and the set-up goes on.
NPM_FAIL=1 setup
status=$?
[ "$status" = 0 ] || fail "a failing npm ended the set-up with status $status"
grep -q '^Installing from npm failed (its output in build/setup.log)' "$work/err" ||
  fail "no line saying npm failed: $(cat "$work/err")"

# A failing install: status 1, and the error is among the lines shown.
rm -f "$work/calls"
APT_FAIL=install setup
status=$?
[ "$status" = 1 ] || fail "a failing install ended with status $status, not 1"
grep -q '^Installing the packages failed; the last lines of build/setup.log:$' "$work/err" ||
  fail "no line saying the install failed: $(cat "$work/err")"
grep -q '^E: Unable to locate package nothing-such$' "$work/err" || fail "the package manager's error was not shown"
[ "$(wc -l <"$work/err")" -le 24 ] || fail "a failing install showed $(wc -l <"$work/err") lines, not the log's last 20"

[ "$failed" = 0 ] && echo "one line a step, the rest in the log"
exit "$failed"
