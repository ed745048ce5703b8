#!/usr/bin/env bash
# The picture tool on hostile input: every case ends with one line naming the file on standard
# error and status 1, never an abort, and under an address-space limit far below what a header
# asks for it still refuses before allocating. (The sanitizer build sets BROLIK_ADDRESS_LIMIT_KB
# to unlimited: its shadow memory needs the address space, and its allocator refuses a huge
# allocation by itself.)
set -uo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Bytes from a hex string.
bytes() { printf '%s' "$1" | xxd -r -p >"$2"; }
# A PNG chunk: length, type, data, CRC (of type and data).
chunk() {
  local type=$1 data=$2
  local len
  len=$(printf '%08x' $((${#data} / 2)))
  local crc
  crc=$(printf '%s%s' "$(printf '%s' "$type" | xxd -p)" "$data" | xxd -r -p | gzip -c | tail -c8 | head -c4 |
    od -An -tx1 | tr -d ' \n' | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/')
  printf '%s%s%s%s' "$len" "$(printf '%s' "$type" | xxd -p)" "$data" "$crc"
}
png_sig=89504e470d0a1a0a

# 69 bytes declaring 16384x16384 16-bit RGBA: 2.1 GB if inflated before the size is checked.
bytes "$png_sig$(chunk IHDR 00004000000040001006000000)$(chunk IDAT 789c030000000001)$(chunk IEND '')" "$work/huge.png"
# 320x300 grey: as wide as the screen and taller, told as such, not as a PNG the reader refuses.
bytes "$png_sig$(chunk IHDR 000001400000012c0800000000)$(chunk IDAT 789c030000000001)$(chunk IEND '')" "$work/tall.png"
# A Gfx header of the largest raw image (65536x65535) and its palette, and nothing more.
{ printf 'Gfx\0\1\0\0\0\0\0\0\0\377\377\377\377'; head -c 768 /dev/zero; } >"$work/huge.gfx"
# A raw image of 4x0 pixels: the reader draws nothing, a PNG cannot hold it.
{ printf 'Gfx\0\1\0\0\0\0\3\0\0\3\0\0\0'; head -c 768 /dev/zero; } >"$work/no_rows.gfx"
printf 'Gfx\0\1\0\0' >"$work/seven.gfx"
mkfifo "$work/pipe.png"
truncate -s 65M "$work/sparse.png"  # larger than any picture the tool takes, and costs no disk

check() {
  local what=$1 want=$2
  shift 2
  local err status lines
  err=$( (ulimit -v "${BROLIK_ADDRESS_LIMIT_KB:-400000}"; timeout 20 "$tool" "$@") 2>&1 >/dev/null)
  status=$?
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [ "$status" != 1 ] || [ "$lines" != 1 ] || [[ "$err" != *"$want"* ]]; then
    echo "FAIL: $what: status $status, $lines lines: $err"
    fail=1
  fi
}

check "a 16384x16384 PNG" "huge.png: the picture is 16384x16384, larger than the 320x200 screen" \
  to-gfx "$work/huge.png" "$work/out.gfx"
check "a 320x300 PNG" "tall.png: the picture is 320x300, larger than the 320x200 screen" \
  to-gfx "$work/tall.png" "$work/out.gfx"
check "image 256" "gfx_picture: '256': an image number is 1 to 255" to-png "$work/seven.gfx" "$work/out.png" 256
check "a Gfx header larger than its file" "huge.gfx: the file ends inside image 1" \
  to-png "$work/huge.gfx" "$work/out.png"
check "an image of no rows" "no_rows.gfx: the image is 4x0: a PNG holds at least one row" \
  to-png "$work/no_rows.gfx" "$work/out.png"
check "seven bytes with the magic" "seven.gfx: the file ends inside its 8-byte header" \
  to-png "$work/seven.gfx" "$work/out.png"
check "a named pipe" "pipe.png: cannot read it: not a regular file" to-gfx "$work/pipe.png" "$work/out.gfx"
check "a folder" "cannot read it: a folder, not a file" to-gfx "$work" "$work/out.gfx"
check "a file of 65 MiB" "sparse.png: cannot read it: larger than 67108864 bytes" to-gfx "$work/sparse.png" "$work/out.gfx"
[ -e "$work/out.gfx" ] || [ -e "$work/out.png" ] && { echo "FAIL: a file was written"; fail=1; }

# A zlib bomb inside a picture the screen holds: 320x200 grey, its image data inflating to 100 MB.
# Nothing past the picture's 64 200 bytes is inflated, so it converts within the same limit.
python3 - "$work/bomb.png" <<'PY'
import struct, sys, zlib
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
ihdr = struct.pack('>IIBBBBB', 320, 200, 8, 0, 0, 0, 0)
z = zlib.compressobj(9)
data = b''.join(z.compress(bytes(1 << 20)) for _ in range(100)) + z.flush()
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', data) + chunk(b'IEND', b''))
PY
out=$( (ulimit -v "${BROLIK_ADDRESS_LIMIT_KB:-400000}"; timeout 20 "$tool" to-gfx "$work/bomb.png" "$work/bomb.gfx") 2>&1); rc=$?
if [ "$rc" != 0 ] || [ "$(head -c 4 "$work/bomb.gfx" 2>/dev/null | od -An -c | tr -d ' ')" != 'Gfx\0' ]; then
  echo "FAIL: a zlib bomb of 100 MB in a 320x200 picture: status $rc: $out"
  fail=1
fi

[ "$fail" = 0 ] && echo "ok: 9 hostile inputs, each refused in one line with status 1; a zlib bomb converted within 400 MB"
exit "$fail"
