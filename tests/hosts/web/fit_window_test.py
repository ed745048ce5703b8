"""The page's "fit the window" choice: the screen at the largest size that fits, sharp.

    fit_window_test.py SITE SCREENSHOT OUT_DIR

In a 1280x900 window (one device pixel a CSS pixel) the magazine's 720x400 picture fits 1.78
times, between whole scales: with ?scale=fit the canvas must be 1280x711 pixels, shown at that
size, and what the browser shows of it the headless machine's picture of the menu scaled by the
window's sharp rule (each output pixel wholly inside a picture pixel is its colour, one across a
block's edge the two colours mixed by how much of it each covers, in 256ths), compared on every
sixth row and every row that mixes two. Then the choice by the header's button: off by default
(the whole scale below, as before), on and remembered over a reload, off again. At 1460x900 the
picture fits 2.03 times, and the whole scale 2 is taken (the canvas at its own size, shown at
twice that). Exit status 77 (skipped) when the site has not been built.
"""

import base64
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
import cdp  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

PICTURE_W, PICTURE_H = 720, 400

# A decoded PNG's RGBA bytes (base64) with its size, the PNG given as a data: URL.
RAW_JS = r'''
(async (url) => {
  const picture = await window.testDecode(url);
  let text = '';
  for (let i = 0; i < picture.data.length; i += 0x8000)
    text += String.fromCharCode.apply(null, picture.data.subarray(i, i + 0x8000));
  return [picture.width, picture.height, btoa(text)];
})
'''

# The canvas's own size, its size on the page and the choice's button.
LAYOUT_JS = '''
(() => {
  const r = document.getElementById('screen').getBoundingClientRect(), p = window.brolik.picture();
  return { own: [p.width, p.height],
           shown: [r.width, r.height], pressed: document.getElementById('scale-fit').getAttribute('aria-pressed'),
           ratio: window.devicePixelRatio };
})()
'''


def axis_taps(size_in, size_out):
    """[(index, weight)] per output pixel: picture pixel index with weight 256ths, the rest from
    index + 1 (the window's rule, written out again here)."""
    taps = []
    for i in range(size_out):
        start = i * size_in
        a = start // size_out
        edge = (a + 1) * size_out
        if start + size_in <= edge:
            taps.append((a, 256))
            continue
        weight = ((edge - start) * 256 + size_in // 2) // size_in
        taps.append((a + 1, 256) if weight == 0 else (a, weight))
    return taps


def scaled_row(raster, y, columns, rows):
    """Output row y of the raster (RGBA bytes, PICTURE_W wide) scaled, as RGB triples."""
    top, wy = rows[y]
    bottom = top + 1 if wy < 256 else top
    out = []
    for left, wx in columns:
        right = left + 1 if wx < 256 else left
        px = []
        for ch in range(3):
            def at(row, col):
                return raster[(row * PICTURE_W + col) * 4 + ch]
            px.append((at(top, left) * wx * wy + at(top, right) * (256 - wx) * wy + at(bottom, left) * wx * (256 - wy)
                       + at(bottom, right) * (256 - wx) * (256 - wy) + 32768) >> 16)
        out.append(tuple(px))
    return out


def raw(page, png_bytes):
    url = 'data:image/png;base64,' + base64.b64encode(png_bytes).decode()
    w, h, data = page.evaluate('(%s)(%r)' % (RAW_JS, url))
    return w, h, base64.b64decode(data)


def layout(page):
    return page.evaluate(LAYOUT_JS)


def wait_layout(page, what, own, shown, pressed=None):
    """Polls the layout until the canvas is `own` pixels shown at `shown` CSS pixels."""
    deadline = time.monotonic() + 10
    while True:
        got = layout(page)
        if got['own'] == own and got['shown'] == shown and (pressed is None or got['pressed'] == pressed):
            return
        if time.monotonic() > deadline:
            raise Mismatch('%s: the canvas is %s, not %s shown at %s (button %s)' % (what, got, own, shown, pressed))
        time.sleep(0.05)


def check_sharp_menu(page, s, size):
    """The menu shown at `size` device pixels, sharp, as the headless machine's raster scaled."""
    out_w, out_h = size
    columns, rows = axis_taps(PICTURE_W, out_w), axis_taps(PICTURE_H, out_h)
    w, h, raster = raw(page, s.reference('menu'))
    if (w, h) != (PICTURE_W, PICTURE_H):
        raise Mismatch('the headless menu is %dx%d' % (w, h))
    checked = sorted(set(range(0, out_h, 6)) | {y for y, (_, wy) in enumerate(rows) if wy < 256})
    wanted = {y: scaled_row(raster, y, columns, rows) for y in checked}
    # What was drawn must come to the menu first (the title's closing effect runs on the page's
    # clock): a few hundred of its pixels, polled.
    probes = [(x, y, wanted[y][x]) for y in checked[::8] for x in range(3, out_w, 97)]
    test = ('(() => { const p = window.brolik.picture(); return p.width === %d && %s.every(([x, y, c]) => '
            '{ const i = (y * p.width + x) * 4; return p.data[i] === c[0] && p.data[i + 1] === c[1] '
            '&& p.data[i + 2] === c[2]; }); })()' % (out_w, [[x, y, list(c)] for x, y, c in probes]))
    try:
        page.wait_for(test, 60, what='the menu drawn scaled')
    except cdp.CdpError:
        raise Mismatch('the page did not draw the menu scaled to %dx%d' % size)
    rect = page.evaluate('(() => { const r = document.getElementById("screen").getBoundingClientRect(); '
                         'return [r.left, r.top, r.width, r.height]; })()')
    shot = page.send('Page.captureScreenshot', format='png',
                     clip=dict(x=rect[0], y=rect[1], width=rect[2], height=rect[3], scale=1))
    sw, sh, shown = raw(page, base64.b64decode(shot['data']))
    if (sw, sh) != (out_w, out_h):
        raise Mismatch('the browser shows the canvas at %dx%d, not %dx%d' % (sw, sh, out_w, out_h))
    differ = mixed = 0
    for y in checked:
        for x, c in enumerate(wanted[y]):
            i = (y * out_w + x) * 4
            if tuple(shown[i:i + 3]) != c:
                differ += 1
            if columns[x][1] < 256 or rows[y][1] < 256:
                mixed += 1
    if differ:
        raise Mismatch('%d of %d pixels shown are not the raster scaled sharply' % (differ, len(checked) * out_w))
    return len(checked) * out_w, mixed


def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir, width=1280, height=900) as (site, browser):
        page = browser.open(site.url('index.html?time=0&scale=fit'))
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                      what='the module to start')
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        got = layout(page)
        if got['ratio'] != 1 or got['own'] != [1280, 711] or got['shown'] != [1280, 711] or got['pressed'] != 'true':
            raise Mismatch('?scale=fit at 1280x900: the canvas is %s, not 1280x711 shown at that size' % got)
        s.press('Space', 'Space')
        pixels, mixed = check_sharp_menu(page, s, (1280, 711))

        # The header's choice: off by default, remembered once chosen.
        cases = [('index.html?time=0', None, [720, 400], [720, 400], 'false'),
                 (None, 'click', [1280, 711], [1280, 711], 'true'),
                 ('index.html?time=0', None, [1280, 711], [1280, 711], 'true'),
                 (None, 'click', [720, 400], [720, 400], 'false')]
        for address, action, own, shown, pressed in cases:
            if address:
                page.evaluate('window.reloaded = true')
                page.navigate(site.url(address))
                page.wait_for('!window.reloaded && window.brolik && window.brolik.presents > 0', 60,
                              what='the page at %s' % address, navigating=True)
            if action:
                page.evaluate('document.getElementById("scale-fit").click()')
            wait_layout(page, 'the choice (%s, %s)' % (address, action), own, shown, pressed)

        # Near a whole scale, the whole scale: the browser's own nearest-pixel scaling.
        page.evaluate('document.getElementById("scale-fit").click()')
        page.send('Emulation.setDeviceMetricsOverride', width=1460, height=900, deviceScaleFactor=1, mobile=False)
        wait_layout(page, 'fit at 1460x900', [720, 400], [1440, 800], 'true')
    return ('1280x711 of the menu sharply scaled (%d pixels compared, %d of them across a block edge); the choice '
            'remembered; the whole scale where it is near' % (pixels, mixed))


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
