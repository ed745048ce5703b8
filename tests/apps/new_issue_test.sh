#!/usr/bin/env bash
# A new issue from nothing, as its authors make it: its sources written here (its own title line,
# section names, two articles with Polish titles in the first section, one in each other), packed
# with pack_issue into a folder that opens as it is, and a viewer built from the same sources in a
# build tree of its own. The headless runner then shows its menu and its reader.
#
#   new_issue_test.sh SOURCE_DIR BIN_DIR [GENERATOR]
set -uo pipefail
src=$1
bin=$2
generator=${3:-Ninja}
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
cd "$work"

mkdir -p nowy/s{1,2,3,4,5,6,7,8}
cat > nowy/contents.txt <<'TXT'
# Numer próbny: spis treści.
title "  ~Brolik #8~ - numer próbny                                         Luty - ~2000~ "

authors
  Żółw Łukasz

section ZIMOWE ŻARTY:
  Gęś na łyżwach | Żółw Łukasz
  Źdźbło w śniegu | Ćma
section DRUGI DZIAŁ:
  Drugi tekst
section TRZECI:
  Trzeci tekst
section CZWARTY:
  Czwarty tekst
section PIĄTY:
  Piąty tekst
section SZÓSTY:
  Szósty tekst
section SIÓDMY:
  Siódmy tekst
section ÓSMY:
  Ósmy tekst | Ćma
TXT
cat > nowy/s1/01-ges.txt <<'TXT'
Gęś, która nauczyła się jeździć na łyżwach.
Opowieść prawdziwa.

---
Pewnej zimy gęś Zośka wyszła na zamarznięty staw.
Łyżwy pożyczyła od sąsiadki.
TXT
printf 'Źdźbło i śnieg.\n\n\n---\nŹdźbło trawy wystaje spod śniegu.\n' > nowy/s1/02-zdzblo.txt
for s in 2 3 4 5 6 7 8; do
  printf 'Opis %s.\n\n\n---\nTekst działu %s.\n' "$s" "$s" > "nowy/s$s/01.txt"
done
for i in $(seq 1 300); do echo "strona autorów, wiersz $i"; done > nowy/authors.txt
printf 'Pomoc numeru próbnego.\n' > nowy/help.txt
# A font of its own (the build's, its first glyph blacked out) and a palette of two colours.
{ head -c 16 /dev/zero | tr '\0' '\377'; tail -c +17 "$bin/../issue/brolik.fnt"; } > nowy/brolik.fnt
printf '\001\077\000\000\000\000\077' > nowy/zima.pal

# Packed: the folder opens as it is, with its font.
"$bin/pack_issue" nowy wydanie 2>err.txt; rc=$?
check "pack_issue: status $rc ($(cat err.txt))" [ "$rc" = 0 ]
check "pack_issue writes the issue's own brolik.fnt" cmp -s wydanie/brolik.fnt nowy/brolik.fnt
check "pack_issue writes its palette" cmp -s wydanie/zima.pal nowy/zima.pal
check "pack_issue says the viewer has another table of contents compiled in" \
  grep -q "^pack_issue: note: nowy/contents.txt is not the table of contents the viewer has compiled in" err.txt

# The issue's table of contents is compiled in: issue 7's viewer shows its own over the new texts.
out=$(printf 'Enter' | "$bin/viewer-script" --issue wydanie --text - 2>err.txt)
check "issue 7's viewer opens the folder without a word" [ ! -s err.txt ]
check "issue 7's viewer keeps its own menu" grep -q "WSTĘPNIAKI" <<<"$out"

# A path CMake would split into a list is refused at the configure step, in one clear line.
mkdir -p 'numer;2' && cp -r nowy 'numer;2/'
cmake -S "$src" -B build-semicolon -G "$generator" -DBROLIK_ISSUE="$PWD/numer;2/nowy" -DBROLIK_TESTS=OFF >semicolon.txt 2>&1; rc=$?
check "configure with a ';' in BROLIK_ISSUE fails: status $rc" [ "$rc" != 0 ]
# (CMake wraps its messages: the lines are joined again.)
check "and says why: $(cat semicolon.txt)" \
  grep -qF "BROLIK_ISSUE holds a ';', which CMake reads as a list separator" \
  <(tr '\n' ' ' <semicolon.txt | tr -s ' ')

# The viewer of the new issue, from its sources (a relative BROLIK_ISSUE is taken from here).
cmake -S "$src" -B build -G "$generator" -DBROLIK_ISSUE=nowy -DBROLIK_TESTS=OFF >configure.txt 2>&1; rc=$?
check "configure with BROLIK_ISSUE=nowy: status $rc" [ "$rc" = 0 ]
cmake --build build --target viewer-script -j "$(nproc)" >build.txt 2>&1; rc=$?
check "build viewer-script: status $rc" [ "$rc" = 0 ]
[ "$rc" = 0 ] || { tail -20 build.txt; exit 1; }
viewer=build/bin/viewer-script
cmake --build build --target issue_data >>build.txt 2>&1; rc=$?
check "the build packs the issue: status $rc" [ "$rc" = 0 ]
check "the build's issue folder has the issue's own font" cmp -s build/issue/brolik.fnt nowy/brolik.fnt
check "the build's issue folder has the same texts" cmp -s build/issue/brl1.dat wydanie/brl1.dat

# Enter leaves the title for the menu, which rests on the first section.
menu=$(printf 'Enter' | "$viewer" --issue wydanie --text - 2>err.txt | tail -25)
check "the new viewer opens the folder without a word" [ ! -s err.txt ]
check "its title line" grep -q "Brolik #8 - numer próbny.*Luty - 2000" <<<"$(head -1 <<<"$menu")"
for name in "ZIMOWE ŻARTY:" "DRUGI DZIAŁ:" "ÓSMY:"; do
  check "the menu lists the section $name" grep -q "║  $name" <<<"$menu"
done
check "the menu: the first title with its author" grep -q "Gęś na łyżwach .* Żółw Łukasz" <<<"$menu"
check "the menu: the second title with its author" grep -q "Źdźbło w śniegu .* Ćma" <<<"$menu"
check "the menu: the first article's description" grep -q "Gęś, która nauczyła się jeździć na łyżwach." <<<"$menu"
check "the menu shows issue 7's titles no more" [ -z "$(grep -e "Na dzień dobry" -e WSTĘPNIAKI <<<"$menu")" ]

# Down and Enter open the second article.
reader=$(printf 'Enter Down Enter' | "$viewer" --issue wydanie --text - | tail -25)
check "the reader: its title on the frame" grep -q "^╔═ Źdźbło w śniegu ═" <<<"$(sed -n 2p <<<"$reader")"
check "the reader: its author on the frame" grep -q "═ Ćma ═╝$" <<<"$(sed -n 24p <<<"$reader")"
check "the reader: its text" grep -q "Źdźbło trawy wystaje spod śniegu." <<<"$reader"
# The last section's one article.
reader=$(printf 'Enter PgDn PgDn PgDn PgDn PgDn PgDn PgDn Enter' | "$viewer" --issue wydanie --text - | tail -25)
check "the reader of the last section: its text" grep -q "Tekst działu 8." <<<"$reader"

[ "$fail" = 0 ] && echo "ok"
exit "$fail"
