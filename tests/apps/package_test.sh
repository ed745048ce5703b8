#!/usr/bin/env bash
# The Debian package of this build tree: what it holds, what it depends on, and its programs
# finding their issue in the unpacked tree when started from /.
set -uo pipefail
build=$1
fail=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; fail=1; fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/brolik7_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no package made"; cat "$work/cpack.log"; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in usr/bin/brolik7 usr/bin/brolik7-script usr/bin/brolik7-screenshot usr/bin/glipar \
         usr/bin/brolik7-pack-issue usr/bin/brolik7-dump-issue \
         usr/share/brolik7/brolik.fnt usr/share/brolik7/brl1.dat usr/share/brolik7/brl8.dat \
         usr/share/man/man1/brolik7.1.gz usr/share/man/man1/brolik7-script.1.gz usr/share/man/man1/glipar.1.gz \
         usr/share/doc/brolik7/README.md usr/share/doc/brolik7/LICENSE usr/share/doc/brolik7/copyright \
         usr/share/doc/brolik7/docs/running.md usr/share/doc/brolik7/docs/web.md \
         usr/share/doc/brolik7/changelog.gz \
         usr/bin/brolik7-gfx-picture usr/bin/brolik7-kit-demo usr/share/brolik7/brolik7.gfx \
         usr/share/man/man1/brolik7-gfx-picture.1.gz usr/share/man/man1/brolik7-kit-demo.1.gz \
         usr/share/doc/brolik7/docs/authoring.md usr/share/doc/brolik7/issue/README.md; do
  check "the package holds $f" grep -qx "./$f" <<<"$files"
done
# The build tree's own names stay out of bin/.
check "no build-tree names under usr/bin" [ -z "$(grep -E '^\./usr/bin/(viewer|viewer-sdl|viewer-script|screenshot|pack_issue|dump_issue|gfx_picture|kit-demo)$' <<<"$files")" ]
depends=$(dpkg-deb -f "$deb" Depends)
if grep -qx './usr/bin/brolik7-sdl' <<<"$files"; then
  check "the window build's desktop entry" grep -qx './usr/share/applications/brolik7-sdl.desktop' <<<"$files"
  check "the window build's icon" grep -qx './usr/share/icons/hicolor/256x256/apps/brolik7.png' <<<"$files"
  check "depends on SDL2's runtime ($depends)" grep -q 'libsdl2-2.0-0' <<<"$depends"
fi
check "depends on no -dev package ($depends)" [ -z "$(grep -o '[a-z0-9.+-]*-dev' <<<"$depends")" ]

# The unpacked tree, run from /: the script build finds the issue beside it.
dpkg-deb -x "$deb" "$work/root"
for p in "$work"/root/usr/bin/*; do
  check "$(basename "$p") is stripped" bash -c "! readelf -S '$p' | grep -q '\\.symtab'"
done
cd /
out=$(printf 'Enter' | "$work/root/usr/bin/brolik7-script" --text - 2>"$work/err.txt"); rc=$?
check "brolik7-script from /: status $rc" [ "$rc" = 0 ]
check "brolik7-script from /: no file missing" [ ! -s "$work/err.txt" ]
check "brolik7-script from /: the menu's real texts" grep -q "WSTĘPNIAKI" <<<"$out"
# An author's start from the package alone: the installed issue as sources, packed again with the
# installed font.
"$work/root/usr/bin/brolik7-dump-issue" --tree "$work/root/usr/share/brolik7" "$work/sources" 2>"$work/err.txt"; rc=$?
check "brolik7-dump-issue --tree of the installed issue: status $rc ($(cat "$work/err.txt"))" [ "$rc" = 0 ]
"$work/root/usr/bin/brolik7-pack-issue" "$work/sources" "$work/packed" 2>"$work/err.txt"; rc=$?
check "brolik7-pack-issue of those sources: status $rc ($(cat "$work/err.txt"))" [ "$rc" = 0 ]
check "brolik7-pack-issue puts in the installed font" cmp -s "$work/packed/brolik.fnt" "$work/root/usr/share/brolik7/brolik.fnt"
check "brolik7-pack-issue packs the same files" cmp -s "$work/packed/brl1.dat" "$work/root/usr/share/brolik7/brl1.dat"
check "brolik7 --help names itself" grep -q '^usage: brolik7 \[FOLDER\]' <<<"$("$work/root/usr/bin/brolik7" --help)"
if command -v man >/dev/null; then
  check "the manual page reads" grep -q 'brolik7' <<<"$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/brolik7.1.gz" 2>/dev/null)"
fi

[ "$fail" = 0 ] && echo "ok: $(basename "$deb"), $(wc -l <<<"$files") entries"
exit "$fail"
