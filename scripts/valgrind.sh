#!/usr/bin/env bash
# valgrind memcheck of viewer-script: a whole session on the issue as built, and the same on a
# damaged copy (brl1.dat cut short, brl3.dat missing, a folder for brl5.dat, a short font).
#
#   scripts/valgrind.sh VIEWER_SCRIPT ISSUE_DIR SESSION
#
# Fails on any memcheck error and on any block definitely or indirectly lost.
set -euo pipefail
viewer=$(realpath "$1")
issue=$(realpath "$2")
session=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/brolik-valgrind-XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir "$work/damaged"
cp "$issue"/brl?.dat "$issue"/brolik.fnt "$work/damaged/"
truncate -s 5000 "$work/damaged/brl1.dat"
rm "$work/damaged/brl3.dat"
rm "$work/damaged/brl5.dat" && mkdir "$work/damaged/brl5.dat"
truncate -s 1000 "$work/damaged/brolik.fnt"

status=0
for where in "$issue" "$work/damaged"; do
  log=$work/valgrind.log
  if (cd "$where" && valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --log-file="$log" \
        "$viewer" "$session" >/dev/null); then
    echo "$(basename "$where"): $(grep -E 'ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== //')"
    grep -E 'definitely lost|indirectly lost|in use at exit' "$log" | sed 's/^==[0-9]*== */  /' || true
  else
    echo "$(basename "$where"): memcheck failed"
    cat "$log"
    status=1
  fi
done
exit $status
