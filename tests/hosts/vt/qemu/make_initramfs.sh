#!/usr/bin/env bash
# Builds the test machine's initramfs: busybox (static), the programs given with the shared
# libraries ldd names for them, the issue folder, and init.sh as /init. Packed by busybox's own
# cpio, so nothing but busybox-static is needed.
# usage: make_initramfs.sh OUT.cpio.gz BUSYBOX INIT ISSUE_DIR PROGRAM...
set -euo pipefail
out=$1 busybox=$2 init=$3 issue=$4
shift 4
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/{bin,dev,proc,sys,tmp,lib,lib64,issue}
cp "$busybox" "$root/bin/busybox"
cp "$init" "$root/init"
chmod 755 "$root/init"
cp -r "$issue"/. "$root/issue/"
for p in "$@"; do
  cp "$p" "$root/bin/"
  # Each library where the loader looks for it: the dynamic loader at its own path, the rest in /lib.
  ldd "$p" | awk '/=>/ {print $3} /^\t\// {print $1}' | while read -r lib; do
    [ -f "$lib" ] || continue
    case "$lib" in
      /lib64/*) cp -L "$lib" "$root/lib64/" ;;
      *) cp -L "$lib" "$root/lib/" ;;
    esac
  done
done
(cd "$root" && find . | "$busybox" cpio -o -H newc 2>/dev/null) | gzip -1 >"$out.part"
mv "$out.part" "$out"
