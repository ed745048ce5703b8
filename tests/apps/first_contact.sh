#!/usr/bin/env bash
# What a new user meets first: every program's --help, --version and wrong option (a drawing mode
# unknown in --graphics or BROLIK_GRAPHICS too); the viewer
# finding its issue from an empty folder and naming what a folder lacks; scripts that end while
# the program only polls for keys.
set -uo pipefail
bin=$1
issue=$2
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
cd "$work"

for p in viewer viewer-sdl viewer-script screenshot animation glipar pack_issue dump_issue terminal-demo \
         kit-demo kit-demo-sdl kit-demo-script kit-demo-screenshot gfx_picture; do
  [ -x "$bin/$p" ] || continue
  help=$("$bin/$p" --help); rc=$?
  check "$p --help: status $rc" [ "$rc" = 0 ]
  check "$p --help starts with its usage" [ "${help#usage: $p}" != "$help" ]
  out=$("$bin/$p" --version); rc=$?
  check "$p --version: status $rc, '$out'" [ "$rc" = 0 ] && [[ "$out" =~ ^$p\ .*[0-9]+\.[0-9]+ ]]
  # The usage lines name every option the help lists.
  usage=$(sed -n '/^usage:/,/^$/p' <<<"$help")
  for o in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    case $o in --help | --version) continue ;; esac
    check "$p: the usage lines name $o: $usage" grep -q -- "$o" <<<"$usage"
  done
  if [ "$p" != glipar ]; then  # glipar reads any other first argument as its own, as it always did
    err=$("$bin/$p" --no-such-option 2>&1 >/dev/null); rc=$?
    check "$p --no-such-option: status $rc" [ "$rc" = 2 ]
    check "$p --no-such-option prints its usage" grep -q "^usage: $p" <<<"$err"
    # The same usage as --help shows, for a wrong option as for a wrong value of one.
    wrong=("--no-such-option")
    case $p in viewer | kit-demo) wrong+=("--graphics=nonsense") ;; esac
    for w in "${wrong[@]}"; do
      err=$("$bin/$p" "$w" 2>&1 >/dev/null)
      check "$p $w shows the usage of --help: $(grep '^usage:' <<<"$err")" \
        [ "$(grep '^usage:' <<<"$err")" = "$(grep '^usage:' <<<"$help")" ]
    done
  fi
done

# The programs on the terminal host refuse a drawing mode they do not know, from the command line
# or the environment alike, before they touch the terminal: one line, status 2.
for p in viewer kit-demo terminal-demo; do
  [ -x "$bin/$p" ] || continue
  if [ "$p" != terminal-demo ]; then
    err=$("$bin/$p" --graphics=garbage </dev/null 2>&1 >/dev/null); rc=$?
    check "$p --graphics=garbage: status $rc" [ "$rc" = 2 ]
    check "$p --graphics=garbage is named" grep -q "^$p: --graphics takes auto, kitty, sixel or text$" <<<"$err"
  fi
  for args in "" "--probe"; do
    [ "$p" = terminal-demo ] && [ -n "$args" ] && continue
    err=$(BROLIK_GRAPHICS=garbage "$bin/$p" $args </dev/null 2>&1 >/dev/null); rc=$?
    check "BROLIK_GRAPHICS=garbage $p $args: status $rc" [ "$rc" = 2 ]
    check "BROLIK_GRAPHICS=garbage $p $args: one line naming it" \
      [ "$err" = "$p: BROLIK_GRAPHICS takes auto, kitty, sixel or text" ]
  done
done

# Installed under another name (cmake/install.cmake's), a program calls itself by it in its help,
# its version and its messages.
mkdir installed
for pair in "viewer brolik7" "viewer-sdl brolik7-sdl" "viewer-script brolik7-script" "screenshot brolik7-screenshot" \
            "pack_issue brolik7-pack-issue" "dump_issue brolik7-dump-issue" "gfx_picture brolik7-gfx-picture" \
            "kit-demo brolik7-kit-demo"; do
  read -r p name <<<"$pair"
  [ -x "$bin/$p" ] || continue
  ln -s "$bin/$p" "installed/$name"
  check "$name --help calls it $name" grep -q "^usage: $name " <<<"$("installed/$name" --help)"
  check "$name --version calls it $name" grep -q "^$name (Brolik 7) " <<<"$("installed/$name" --version)"
  err=$("installed/$name" --no-such-option 2>&1 >/dev/null)
  check "$name --no-such-option calls it $name: $err" grep -q "^usage: $name " <<<"$err"
done
err=$(installed/brolik7-gfx-picture to-png none.gfx out.png 2>&1 >/dev/null)
check "brolik7-gfx-picture's error calls it so: $err" grep -q "^brolik7-gfx-picture: none.gfx: " <<<"$err"

# The title's pulse only polls for keys: an empty script ends there with one "end" snapshot.
out=$(printf '' | "$bin/viewer-script" - 2>err.txt); rc=$?
check "empty script: status $rc" [ "$rc" = 0 ]
check "empty script: one snapshot, why end" [ "$(grep -c '"why":"end"' <<<"$out")" = 1 ] && [ "$(wc -l <<<"$out")" = 1 ]
check "empty script from an empty folder: no file is missing" [ ! -s err.txt ]
out=$(printf 'wait 2000 snap' | "$bin/viewer-script" -); rc=$?
check "wait 2000 snap: status $rc" [ "$rc" = 0 ]
check "wait 2000 snap: the snap at 2000 ms, then end" \
  [ "$(grep -o '"t_ms":[0-9]*,"why":"[a-z]*"' <<<"$out" | tr '\n' ' ')" = '"t_ms":2000,"why":"snap" "t_ms":2004,"why":"end" ' ]
# KWADRO's falling pieces poll for keys too.
out=$(printf 'Enter F5 Enter wait 3000 snap' | "$bin/viewer-script" --text -); rc=$?
check "game script: status $rc" [ "$rc" = 0 ]
check "game script ends in the game" grep -q "why=end" <<<"$(tail -26 <<<"$out" | head -1)"
check "game script ends in the game (its box)" grep -q "KWADRO" <<<"$out"
# A script used up at a key read still ends with its rest snapshot.
out=$(printf 'Enter' | "$bin/viewer-script" -); rc=$?
check "menu script: status $rc, last why rest" [ "$rc" = 0 ] && [ "$(tail -1 <<<"$out" | grep -o '"why":"[a-z]*"')" = '"why":"rest"' ]
# Used up in an article: the reader's rest ends the run, and (under the sanitizers) nothing leaks.
out=$(printf 'Enter Enter' | "$bin/viewer-script" --text -); rc=$?
check "article script: status $rc" [ "$rc" = 0 ]
check "article script ends in the reader" grep -q "Przeglądanie atrykułu" <<<"$(tail -25 <<<"$out")"
# The title-screen script gives its picture.
if [ -x "$bin/screenshot" ]; then
  printf 'wait 1000 snap' | "$bin/screenshot" - title.png; rc=$?
  check "screenshot of the title: status $rc" [ "$rc" = 0 ]
  check "screenshot of the title: a PNG" [ "$(head -c 8 title.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ]
fi

# From the empty folder, the menu with the real texts.
out=$(printf 'Enter' | "$bin/viewer-script" --text -)
check "the menu's real texts from an empty folder" grep -q "WSTĘPNIAKI" <<<"$out"
# A folder that lacks files: each named on standard error, the magazine still runs.
mkdir part
cp "$issue/brl1.dat" "$issue/brolik.fnt" part/
out=$(printf 'Enter' | "$bin/viewer-script" --issue part --text - 2>err.txt); rc=$?
check "lacking folder: status $rc" [ "$rc" = 0 ]
check "lacking folder: seven lines on standard error" [ "$(wc -l <err.txt)" = 7 ]
for n in 2 3 4 5 6 7 8; do
  check "lacking folder names brl$n.dat" grep -q "^viewer-script: brak pliku brl$n.dat w folderze " err.txt
done
check "lacking folder: the menu still shows" grep -q "WSTĘPNIAKI" <<<"$out"
"$bin/viewer-script" --issue "$work/none" - </dev/null 2>err.txt; rc=$?
check "a folder that is not there: status $rc" [ "$rc" = 1 ]
check "a folder that is not there is named" grep -q "nie można otworzyć folderu $work/none" err.txt

# glipar writes UTF-8 with this system's line ends; --raw, off a terminal, the original bytes.
if [ -x "$bin/glipar" ]; then
  check "glipar l: UTF-8 lines" [ "$("$bin/glipar" l | od -An -tx1 | tr -d ' \n')" = \
    "$(printf 'GLIPAR - instaluje polskie litery w generatorze znaków VGA.\nLatin 2 zainstalowany.\n' | od -An -tx1 | tr -d ' \n')" ]
  check "glipar --raw l: code page 852, CR LF" [ "$("$bin/glipar" --raw l | od -An -tx1 | tr -d ' \n')" = \
    "$(printf 'GLIPAR - instaluje polskie litery w generatorze znak\242w VGA.\r\nLatin 2 zainstalowany.\r\n' | od -An -tx1 | tr -d ' \n')" ]
  check "glipar --raw: the rest of the command line as before (banner only for x)" \
    [ "$("$bin/glipar" --raw x | wc -l)" = 1 ]
fi

[ "$fail" = 0 ] && echo "ok"
exit "$fail"
