#!/usr/bin/env python3
"""Draws the kit demo's picture, a title card of the issue in the style of the diskmags of 2000:
a night sky with stars over a striped sun on a grid horizon, and big blocky letters "BROLIK 7".

Writes an 8-bit indexed PNG of 255x200 (the widest picture the Gfx reader can take packed) whose
256 colours lie on the VGA's 6-bit levels, so the picture tool carries them over exactly. The
drawing is fixed: the same file comes out on every run.

    python3 kit_demo/draw_title_card.py kit_demo/title_card.png
"""
import struct
import sys
import zlib

W, H = 255, 200
HORIZON = 132

# 5x7 letters, one string a row, '#' set.
FONT = {
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'I': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    'K': ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    '7': ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    'S': [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'Y': ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'Z': ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    'Ń': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    '2': [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    '0': [".###.", "#..##", "#.#.#", "#.#.#", "#.#.#", "##..#", ".###."],
    ' ': ["....."] * 7,
}

# The palette in 6-bit levels, 256 entries.
palette = [(0, 0, 0)] * 256


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def ramp(first, count, stops):
    """Entries first .. first+count-1 through the colour stops, evenly spaced."""
    for k in range(count):
        t = k / (count - 1) * (len(stops) - 1)
        i = min(int(t), len(stops) - 2)
        palette[first + k] = lerp(stops[i], stops[i + 1], t - i)


SKY, SKY_N = 16, 64        # night blue at the top to violet and rose at the horizon
STAR, STAR_N = 80, 8       # grey to white
SUN, SUN_N = 96, 32        # yellow at the top to pink at the horizon
TEXT, TEXT_N = 128, 32     # the letters: white-yellow to orange to red, top to bottom
SHADOW = 168
OUTLINE = 169
GROUND, GROUND_N = 176, 16  # the ground, darkening towards the viewer
GRID, GRID_N = 200, 16      # the grid lines, brighter towards the viewer
SUBTITLE = 230

ramp(SKY, SKY_N, [(0, 0, 10), (8, 2, 24), (26, 6, 34), (48, 14, 32)])
ramp(STAR, STAR_N, [(20, 20, 28), (63, 63, 63)])
ramp(SUN, SUN_N, [(63, 60, 20), (63, 36, 14), (60, 12, 36)])
ramp(TEXT, TEXT_N, [(63, 63, 48), (63, 52, 8), (63, 24, 0), (50, 4, 4)])
palette[SHADOW] = (6, 0, 14)
palette[OUTLINE] = (16, 2, 8)
ramp(GROUND, GROUND_N, [(10, 0, 18), (2, 0, 6)])
ramp(GRID, GRID_N, [(30, 6, 40), (63, 20, 56)])
palette[SUBTITLE] = (40, 60, 63)

pixels = [[0] * W for _ in range(H)]

# Sky: one colour a row.
for y in range(HORIZON):
    for x in range(W):
        pixels[y][x] = SKY + y * SKY_N // HORIZON

# Stars from a fixed linear congruential sequence.
seed = 2000


def rand(n):
    global seed
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    return (seed >> 16) % n


for _ in range(110):
    x, y, b = rand(W), rand(HORIZON - 20), rand(STAR_N)
    pixels[y][x] = STAR + b
    if b == STAR_N - 1 and 0 < x < W - 1 and 0 < y:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            pixels[y + dy][x + dx] = STAR + 3

# The sun on the horizon, its lower half cut by widening stripes.
cx, cy, r = W // 2, HORIZON, 42
for y in range(cy - r, cy):
    below = y - (cy - r)
    d = cy - y
    if below > 24 and (cy - y) % 7 < (below - 24) // 5 + 1:
        continue
    for x in range(W):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            pixels[y][x] = SUN + below * SUN_N // r

# The ground and its grid: lines running to the vanishing point, rows closer and closer together
# towards the horizon.
for y in range(HORIZON, H):
    depth = y - HORIZON
    for x in range(W):
        pixels[y][x] = GROUND + depth * GROUND_N // (H - HORIZON)
for k in range(-9, 10):
    # From the vanishing point to the bottom edge, each row's piece joined to the next's.
    for y in range(HORIZON, H):
        depth = y - HORIZON
        line = GRID + depth * GRID_N // (H - HORIZON)
        x0 = cx + k * 40 * depth // (H - HORIZON)
        x1 = cx + k * 40 * (depth + 1) // (H - HORIZON)
        for x in range(min(x0, x1), max(x0, x1) + 1):
            if 0 <= x < W:
                pixels[y][x] = line
for n in range(1, 12):
    y = HORIZON + (n * n * (H - HORIZON)) // 121
    if y < H:
        line = GRID + (y - HORIZON) * GRID_N // (H - HORIZON)
        for x in range(W):
            pixels[y][x] = line


def text_width(text, scale, gap):
    return len(text) * (5 * scale + gap) - gap


def draw_text(text, left, top, scale, gap, colour_of_row, shadow=None, outline=None):
    def cells():
        for i, ch in enumerate(text):
            glyph = FONT[ch]
            x0 = left + i * (5 * scale + gap)
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == '#':
                        yield x0 + gx * scale, top + gy * scale
            if ch == 'Ń':  # the acute, two blocks above the right stroke
                yield x0 + 3 * scale, top - 2 * scale
                yield x0 + 2 * scale, top - scale

    blocks = list(cells())
    if shadow is not None:
        for x, y in blocks:
            fill(x + scale // 2 + 2, y + scale // 2 + 2, scale, scale, lambda yy: shadow)
    if outline is not None:
        for x, y in blocks:
            fill(x - 1, y - 1, scale + 2, scale + 2, lambda yy: outline)
    for x, y in blocks:
        fill(x, y, scale, scale, colour_of_row)


def fill(x, y, w, h, colour_of_row):
    for yy in range(max(y, 0), min(y + h, H)):
        c = colour_of_row(yy)
        for xx in range(max(x, 0), min(x + w, W)):
            pixels[yy][xx] = c


title, scale, gap = "BROLIK 7", 5, 5
top = 22
left = (W - text_width(title, scale, gap)) // 2
height = 7 * scale
draw_text(title, left, top, scale, gap,
          lambda y: TEXT + min(TEXT_N - 1, (y - top) * TEXT_N // height),
          shadow=SHADOW, outline=OUTLINE)

sub, sscale, sgap = "STYCZEŃ 2000", 2, 2
stop = top + height + 16
draw_text(sub, (W - text_width(sub, sscale, sgap)) // 2, stop, sscale, sgap, lambda y: SUBTITLE,
          shadow=SHADOW)


def png(path):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(row) for row in pixels)
    plte = b"".join(bytes(round(v * 255 / 63) for v in c) for c in palette)
    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", plte)
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


png(sys.argv[1] if len(sys.argv) > 1 else "title_card.png")
