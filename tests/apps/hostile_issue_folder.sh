#!/usr/bin/env bash
# An issue folder with a named pipe, a link to an endless device and a folder in place of three of
# its files: the headless viewers start at once (no read blocks, none grows without end), name each
# of the three on standard error, and run as with those files missing.
set -uo pipefail
bin=$1
issue=$2
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
cp "$issue"/brolik.fnt "$issue"/brl*.dat "$work"/
rm "$work/brl4.dat" "$work/brl6.dat" "$work/brl7.dat"
mkfifo "$work/brl4.dat"
ln -s /dev/zero "$work/brl6.dat"
mkdir "$work/brl7.dat"

for p in viewer-script screenshot; do
  [ -x "$bin/$p" ] || continue
  args=(-)
  [ "$p" = screenshot ] && args=(- "$work/out.png")
  # The limits stand for "at once" and "within bounds" on a loaded machine: a blocked read waits
  # for ever, /dev/zero grows past any memory limit (unlimited in the sanitizer build, whose
  # shadow memory needs the address space).
  err=$(cd "$work" && printf 'Enter' | (ulimit -v "${BROLIK_ADDRESS_LIMIT_KB:-2000000}"; timeout 60 "$bin/$p" "${args[@]}") 2>&1 >/dev/null); rc=$?
  check "$p: status $rc" [ "$rc" = 0 ]
  for f in brl4.dat brl6.dat brl7.dat; do
    check "$p names $f: $err" grep -q "^$p: nie można odczytać pliku .*/$f$" <<<"$err"
  done
  check "$p names only those three: $err" [ "$(grep -c . <<<"$err")" = 3 ]
done
[ "$fail" = 0 ] && echo "ok: the pipe, the endless device and the folder named, the viewers ran"
exit "$fail"
