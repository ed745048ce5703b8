#!/usr/bin/env bash
# Monkey sessions: the monkey program (tests/monkey) on the real issue and on damaged copies of it.
#
#   scripts/monkey.sh MONKEY ISSUE_DIR KEYS [SEED]
#
# MONKEY is the built program (build/asan/bin/monkey for the sanitizers), ISSUE_DIR the built
# issue folder. Each copy gets KEYS keys, in sessions of at most 20000 keys, run side by side
# (BROLIK_MONKEY_JOBS at a time, default the number of cores). The copies: the issue as built;
# a file missing; a file cut short (in a chunk's text and 3 bytes into a header); a line_count
# far larger than its text; a font file too short and too long; garbage in place of a file; a
# folder and a named pipe in place of a file. Prints one line a copy and a total; ends with 1 on
# any finding.
set -euo pipefail
monkey=$(realpath "$1")
issue=$(realpath "$2")
keys=$3
seed=${4:-1}
jobs=${BROLIK_MONKEY_JOBS:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/brolik-monkey-XXXXXX")
trap 'rm -rf "$work"' EXIT

variant() {  # NAME: a fresh copy of the issue, changed by the commands that follow
  mkdir "$work/$1"
  cp "$issue"/brl?.dat "$issue"/brolik.fnt "$work/$1/"
}
patch_bytes() {  # FILE OFFSET BYTES(printf escapes)
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
garbage() {  # FILE SIZE SEED: reproducible bytes
  LC_ALL=C awk -v n="$2" -v s="$3" 'BEGIN { srand(s); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }' >"$1"
}

variant real
variant missing_brl1 && rm "$work/missing_brl1/brl1.dat"
variant missing_brl4 && rm "$work/missing_brl4/brl4.dat"
variant missing_font && rm "$work/missing_font/brolik.fnt"
variant cut_brl1_text && truncate -s 20000 "$work/cut_brl1_text/brl1.dat"
variant cut_brl2_header
size=$(( $(head -c 2 "$issue/brl2.dat" | od -An -tu2 | tr -d ' ') + 4 ))
truncate -s $((size + 3)) "$work/cut_brl2_header/brl2.dat"  # 3 bytes into chunk 1's header
variant line_count_brl1 && patch_bytes "$work/line_count_brl1/brl1.dat" 2 '\xff\xff'
variant line_count_brl7 && patch_bytes "$work/line_count_brl7/brl7.dat" 2 '\x00\x90'
variant short_font && truncate -s 1000 "$work/short_font/brolik.fnt"
variant long_font && head -c 3000 "$issue/brl1.dat" >>"$work/long_font/brolik.fnt"
variant garbage_brl1 && garbage "$work/garbage_brl1/brl1.dat" 30000 "$seed"
variant garbage_font && garbage "$work/garbage_font/brolik.fnt" 4096 "$seed"
variant folder_brl3 && rm "$work/folder_brl3/brl3.dat" && mkdir "$work/folder_brl3/brl3.dat"
variant pipe_brl1 && rm "$work/pipe_brl1/brl1.dat" && mkfifo "$work/pipe_brl1/brl1.dat"
variant pipe_font && rm "$work/pipe_font/brolik.fnt" && mkfifo "$work/pipe_font/brolik.fnt"

# One line a session: VARIANT SEED KEYS.
sessions=$work/sessions
: >"$sessions"
n=0
for d in "$work"/*/; do
  name=$(basename "$d")
  left=$keys
  while [ "$left" -gt 0 ]; do
    k=$((left < 20000 ? left : 20000))
    echo "$name $((seed * 1000 + n)) $k" >>"$sessions"
    left=$((left - k))
    n=$((n + 1))
  done
done

run_session() {  # VARIANT SEED KEYS
  cd "$work/$1"
  if out=$(timeout 3600 "$monkey" "$2" "$3" 2>&1); then
    echo "$1 $out"
  else
    echo "$1 FINDING (seed $2, $3 keys): $out" | head -20
  fi
}
export -f run_session
export work monkey
results=$work/results
xargs -P "$jobs" -L 1 bash -c 'run_session "$@"' _ <"$sessions" >"$results"

status=0
for d in "$work"/*/; do
  name=$(basename "$d")
  awk -v v="$name" '$1 == v && $2 == "keys" { k += $3; r += $5; s += $7 } $1 == v && $2 == "FINDING" { f++ }
    END { printf "%-18s %9d keys %6d runs %9d snapshots %d findings\n", v, k, r, s, f }' "$results"
done
grep " FINDING " "$results" && status=1
awk '$2 == "keys" { k += $3; r += $5 } END { printf "total %d keys in %d runs\n", k, r }' "$results"
exit $status
