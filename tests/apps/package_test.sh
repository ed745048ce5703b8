#!/usr/bin/env bash
# The Debian package as a user gets it: the package preset's build (Debian's hardening flags), made
# in a tree of its own with a real maintainer given at the configure step, as whoever builds it for
# others does. What it holds, what it depends on, that every program is hardened (read from its
# ELF headers, as hardening-check reads them), that lintian finds no error or warning, and its
# programs finding their issue in the unpacked tree when started from /.
#
#   package_test.sh SOURCE_DIR TREE     (TREE is configured and built when needed, then kept)
set -uo pipefail
source_dir=$1
tree=$2
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
maintainer="Anna Nowak <anna.nowak@example.org>"

(cd "$source_dir" && cmake --preset package -B "$tree" -DBROLIK_PACKAGE_CONTACT="$maintainer" >"$work/configure.log" 2>&1) ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$tree" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }
cpack --config "$tree/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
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
  name=$(basename "$p")
  check "$name is stripped" bash -c "! readelf -S '$p' | grep -q '\\.symtab'"
  # Debian's hardening, as hardening-check reads it from the ELF: a position-independent
  # executable, read-only relocations bound at start, the stack protector's and the fortified
  # functions' entry points called.
  check "$name is position-independent" grep -q 'Type: *DYN' <<<"$(readelf -hW "$p")"
  check "$name has read-only relocations" grep -q 'GNU_RELRO' <<<"$(readelf -lW "$p")"
  check "$name binds them at start" grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$(readelf -dW "$p")"
  check "$name uses the stack protector" grep -q ' __stack_chk_fail' <<<"$(readelf --dyn-syms -W "$p")"
  check "$name uses fortified functions" grep -qE ' __[a-z0-9_]+_chk(@|$)' <<<"$(readelf --dyn-syms -W "$p")"
done
check "the control file names the maintainer given" [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ]
check "the changelog is signed off by the maintainer given" \
  grep -qF -- " -- $maintainer  " <<<"$(zcat "$work/root/usr/share/doc/brolik7/changelog.gz")"
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1
  lintian_status=$?
  check "lintian finds no error or warning: $(grep -E '^[EW]:' "$work/lintian.txt" | tr '\n' ' ')" [ "$lintian_status" = 0 ]
else
  echo "FAIL: lintian is not installed (apt-get install lintian)"; fail=1
fi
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
check "brolik7 --help names itself" grep -q '^usage: brolik7 \[--vt|--no-vt\] \[--graphics=MODE\] \[--probe\] \[--article S.P\] \[FOLDER\]' <<<"$("$work/root/usr/bin/brolik7" --help)"
if command -v man >/dev/null; then
  check "the manual page reads" grep -q 'brolik7' <<<"$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/brolik7.1.gz" 2>/dev/null)"
fi

[ "$fail" = 0 ] && echo "ok: $(basename "$deb"), $(wc -l <<<"$files") entries"
exit "$fail"
