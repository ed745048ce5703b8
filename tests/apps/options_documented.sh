#!/usr/bin/env bash
# Every option a program's --help lists is in its manual page, and every option the manual page
# names is one the program takes; the terminal's environment variables are in both the terminal
# viewer's --help and its manual page; the install table of docs/running.md names every program.
# usage: options_documented.sh BIN_DIR MAN_DIR SOURCE_DIR
set -u
bin=$1 man=$2 src=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
man_text() { sed -e 's/\\-/-/g' "$man/$1.1"; }

# The executables as they are installed (build name, installed name: its manual page), from the
# install rules, so that a program installed later is held to the same.
table=$(sed -n '/^set(BROLIK_INSTALLED_PROGRAMS/,/)/p' "$src/cmake/install.cmake" |
  sed -e 's/^set(BROLIK_INSTALLED_PROGRAMS//' -e 's/)//' | awk 'NF == 2')
[ "$(printf '%s\n' "$table" | grep -c .)" -ge 7 ] || fail "the install rules' programs were not found: $table"
while read -r program page; do
  [ -x "$bin/$program" ] || { fail "$program was not built"; continue; }
  [ -f "$man/$page.1" ] || { fail "no manual page $page.1"; continue; }
  # docs/running.md's table of what the package installs names it.
  grep -q "^| .*\`$page\`.* | .*\`$program\`" "$src/docs/running.md" || fail "docs/running.md's install table leaves out $page"
  help=$("$bin/$program" --help 2>&1) || fail "$program --help ended with an error"
  in_help=$(printf '%s\n' "$help" | options)
  in_man=$(man_text "$page" | options)
  for o in --help --version; do
    printf '%s\n' "$in_help" | grep -qx -- "$o" || fail "$program --help does not list $o"
  done
  for o in $in_help; do
    printf '%s\n' "$in_man" | grep -qx -- "$o" || fail "$page.1 does not name $program's $o"
  done
  for o in $in_man; do
    printf '%s\n' "$in_help" | grep -qx -- "$o" || fail "$page.1 names $o, which $program --help does not list"
  done
done <<<"$table"

# The variables the terminal host reads, found in its source.
variables=$(grep -ohE '"BROLIK_[A-Z_]+"' "$src"/hosts/terminal/*.cpp "$src"/hosts/terminal/*/*.cpp | tr -d '"' | sort -u)
[ -n "$variables" ] || fail "no BROLIK_ variable found in $src/hosts/terminal"
# The programs on the terminal host, with their manual pages.
for pair in "viewer brolik7" "kit-demo brolik7-kit-demo"; do
  read -r program page <<<"$pair"
  help=$("$bin/$program" --help 2>&1)
  for v in $variables; do
    printf '%s\n' "$help" | grep -q -- "$v" || fail "$program --help does not name $v"
    man_text "$page" | grep -q -- "$v" || fail "$page.1 does not name $v"
  done
done

[ "$failed" = 0 ] && echo "every option and variable documented"
exit "$failed"
