#!/usr/bin/env bash
# A new issue from nothing, as its authors make it: its sources written here (its own title line,
# number and date, section names, two articles with Polish titles in the first section, one in
# each other), packed with pack_issue into a folder that opens as it is, and a viewer built from
# the same sources in a build tree of its own. The headless runner then shows its menu and its
# reader. Then its web site and its package, each in a build folder of its own beside issue 7's:
# the site made from nothing, titled and cached as issue 8's; the package named and described as
# issue 8's (configured, with its manual pages, desktop entry and changelog made: the programs in
# it are the viewer's as built above). A build folder of one issue refuses another.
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
number 8
date 2000-02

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

# The build folder is issue 8's: configured again for issue 7's sources it refuses, keeping its own.
cmake -S "$src" -B build -DBROLIK_ISSUE="$src/issue" >again.txt 2>&1; rc=$?
check "issue 8's build folder refuses issue 7's sources" [ "$rc" != 0 ]
check "and says why" grep -q "is the build of the issue in $(realpath nowy): building" <<<"$(tr -s ' \n' '  ' <again.txt)"
check "and keeps its own" grep -q "^BROLIK_ISSUE:PATH=.*/nowy$" build/CMakeCache.txt
cmake build >again.txt 2>&1; rc=$?
check "configured again as it was: status $rc" [ "$rc" = 0 ]

# Issue 7's own site, where the tree has one, is left as it was by everything below.
site7="$src/build/web/site"
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
[ -d "$site7" ] && sums "$site7" >site7.before

# Issue 8's web site, in a folder of its own; what an earlier build of another issue left in the
# site folder (issue 7's text pages, a stray file) goes.
if command -v emcc >/dev/null; then
  (cd "$src" && cmake --preset web -B "$work/web8" -DBROLIK_ISSUE="$work/nowy") >web-configure.txt 2>&1; rc=$?
  check "configure the web preset for issue 8: status $rc" [ "$rc" = 0 ]
  mkdir -p web8/site/text
  printf 'Brolik 7\n' > web8/site/text/s2-12.html
  printf 'Brolik 7\n' > web8/site/stary.txt
  cmake --build web8 -j "$(nproc)" >web-build.txt 2>&1; rc=$?
  check "build issue 8's site: status $rc" [ "$rc" = 0 ]
  [ "$rc" = 0 ] || tail -20 web-build.txt
  site=web8/site
  check "issue 7's text page from an earlier build is gone" [ ! -e $site/text/s2-12.html ]
  check "a stray file of an earlier build is gone" [ ! -e $site/stary.txt ]
  check "one text page an article, with the contents, help and authors" \
    [ "$(ls $site/text/*.html | wc -l)" = 12 ]
  check "the page's title is issue 8's" grep -q "<title>Brolik 8 — luty 2000</title>" $site/index.html
  check "the page names no other issue" [ -z "$(grep "Brolik 7" $site/index.html)" ]
  check "the contents page's title" grep -q "<title>Spis treści — Brolik 8, luty 2000</title>" $site/text/index.html
  check "an article's page title" grep -q "<title>Źdźbło w śniegu — Brolik 8, luty 2000</title>" $site/text/s1-02.html
  check "no text page names issue 7" [ -z "$(grep -l -e "Brolik 7" -e "styczeń 2000" $site/text/*.html)" ]
  check "the text pages hold its articles" grep -q "Źdźbło trawy wystaje spod śniegu." $site/text/s1-02.html
  check "the site's issue files are issue 8's" cmp -s $site/brl1.dat wydanie/brl1.dat
  # The service worker lists every file of the site, and no other, in a cache of issue 8's; the
  # compressed copies beside them are the server's to send, not the worker's to keep.
  listed=$(grep -oE "^  \['[^']+'" $site/sw.js | sed "s/^  \['//; s/'$//" | sort)
  present=$(cd $site && find . -type f ! -name sw.js ! -name SHA256SUMS ! -name '*.gz' ! -name '*.br' | sed 's#^\./##' | sort)
  check "the site made anew has its pages' .gz, of the pages as they are" \
    cmp -s <(gzip -dc $site/text/s1-02.html.gz) $site/text/s1-02.html
  check "and their .br" cmp -s <(brotli -dc $site/text/s1-02.html.br) $site/text/s1-02.html
  check "the service worker lists files" [ -n "$listed" ]
  check "the service worker lists exactly the site's files" [ "$listed" = "$present" ]
  check "its cache is issue 8's" grep -q "const CACHE = 'brolik8-" $site/sw.js
  check "it clears only issue 8's older caches" grep -q "const FAMILY = 'brolik8-'" $site/sw.js
else
  echo "SKIP: no emscripten (emcc): issue 8's site not built"
fi

# Issue 8's package, in a folder of its own: its name, description, manual pages, desktop entry,
# changelog and doc folder.
maintainer="Anna Nowak <anna.nowak@example.org>"
(cd "$src" && cmake --preset package -B "$work/package8" -DBROLIK_ISSUE="$work/nowy" \
  -DBROLIK_PACKAGE_CONTACT="$maintainer") >package-configure.txt 2>&1; rc=$?
check "configure the package preset for issue 8: status $rc" [ "$rc" = 0 ]
cpack_config=package8/CPackConfig.cmake
check "the package is brolik8" grep -q 'set(CPACK_PACKAGE_NAME "brolik8")' $cpack_config
check "its summary is issue 8's" \
  grep -q 'set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "issue 8 of the Polish disk magazine Brolik' $cpack_config
check "its description is issue 8's" grep -q 'Issue 8 (February 2000) of Brolik' $cpack_config
check "it takes the place of another issue's" grep -q 'set(CPACK_DEBIAN_PACKAGE_CONFLICTS "brolik-issue")' $cpack_config
check "its documents go to /usr/share/doc/brolik8" grep -q 'share/doc/brolik8' package8/cmake_install.cmake
check "nothing goes to issue 7's doc folder" [ -z "$(grep 'share/doc/brolik7' package8/cmake_install.cmake)" ]
made=(man_pages changelog)
# The desktop entry where the window build is made (SDL found).
grep -q '^build desktop_entry: phony' package8/build.ninja 2>/dev/null && made+=(desktop_entry)
cmake --build package8 --target "${made[@]}" >package-build.txt 2>&1; rc=$?
check "make its ${made[*]}: status $rc" [ "$rc" = 0 ]
man=$(zcat package8/man/brolik7.1.gz 2>/dev/null)
check "the manual page's header is issue 8's" grep -q '^.TH BROLIK7 1 "2000-02" "Brolik 8" "Games"$' <<<"$man"
check "the manual page says issue 8" grep -q "shows issue 8 (February 2000) of" <<<"$man"
check "the manual pages name issue 7 nowhere" \
  [ -z "$(for m in package8/man/*.1.gz; do zcat "$m"; done | grep -e "issue 7" -e "Brolik 7" -e "January 2000")" ]
check "the changelog is brolik8's" grep -q "^brolik8 (1.0.0)" <<<"$(zcat package8/changelog.gz)"
if [ -f package8/brolik7-sdl.desktop ]; then
  check "the desktop entry is issue 8's" grep -qx "Name=Brolik 8" package8/brolik7-sdl.desktop
  check "its Polish comment too" grep -qx "Comment\[pl\]=Numer 8 magazynu dyskowego Brolik (luty 2000) z grą KWADRO" \
    package8/brolik7-sdl.desktop
fi

if [ -f site7.before ]; then
  sums "$site7" >site7.after
  check "issue 7's site is as it was" cmp -s site7.before site7.after
fi

[ "$fail" = 0 ] && echo "ok"
exit "$fail"
