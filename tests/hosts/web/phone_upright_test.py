"""The magazine's page on a phone held upright: the screen across the width, a line under it, and
the black around it taking taps.

    phone_upright_test.py SITE SCREENSHOT OUT_DIR

Headless Chromium as a 390x844 phone (three device pixels to a CSS pixel, a coarse pointer, touch
events from Input.dispatchTouchEvent). The canvas must fill the width in whole device pixels, in
its shape; right under it one line, inside the width, must point to turning the phone and to the
text version. A tap on the black above the screen passes the title and one on the black below the
line opens the first article, as taps on the screen do (each the headless machine's picture of
Enter). Lying down the line is gone. Exit status 77 (skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

PHONE = dict(width=390, height=844, deviceScaleFactor=3, mobile=True)

LAYOUT = '''(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
  const turn = document.getElementById('turn');
  const link = turn.querySelector('a');
  return { canvas: box(document.getElementById('screen')), turn: box(turn), shown: turn.offsetParent !== null,
           lineHeight: parseFloat(getComputedStyle(turn).lineHeight), text: turn.textContent,
           link: link ? link.getAttribute('href') : null, ratio: devicePixelRatio, width: innerWidth,
           visible: getComputedStyle(document.getElementById('screen')).visibility };
})()'''


def tap(page, x, y):
    page.send('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
    page.send('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])


def check_upright(got):
    x, y, w, h = got['canvas']
    ratio = got['ratio']
    if abs(w - got['width']) > 1.0 / ratio + 0.01 or abs(w * ratio - round(w * ratio)) > 0.01 or x < -0.01:
        raise Mismatch('upright: the screen (%r) does not fill the width %d in whole device pixels' % (got['canvas'],
                                                                                                       got['width']))
    if abs(w / h - 720 / 400) > 0.02 or got['visible'] != 'visible':
        raise Mismatch('upright: the screen is not shown in its shape: %r' % got)
    tx, ty, tw, th = got['turn']
    if not got['shown'] or th <= 0:
        raise Mismatch('upright: no line under the screen: %r' % got)
    if th > 1.5 * got['lineHeight']:
        raise Mismatch('upright: the line under the screen takes %.1f px, more than one line of %.1f' %
                       (th, got['lineHeight']))
    if tx < 0 or tx + tw > got['width'] + 0.5 or ty < y + h - 0.5 or ty > y + h + 24:
        raise Mismatch('upright: the line %r is not right under the screen %r, inside the width' %
                       (got['turn'], got['canvas']))
    if 'Obróć telefon' not in got['text'] or got['link'] != 'text/index.html':
        raise Mismatch('upright: the line does not point to turning the phone and to the text: %r, %r' %
                       (got['text'], got['link']))


def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        page = browser.open('about:blank')
        page.send('Emulation.setDeviceMetricsOverride', **PHONE)
        page.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        page.navigate(site.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                      what='the module to start', navigating=True)
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        got = page.evaluate(LAYOUT)
        check_upright(got)

        # The title settled (its prompt read), then a tap on the black above the screen.
        page.wait_for('window.brolik.announced.includes("Naciśnij dowolny klawisz")', 60, what='the title')
        x, y, w, h = got['canvas']
        if y < 40:
            raise Mismatch('upright: no black above the screen to tap on: %r' % got['canvas'])
        tap(page, x + w / 2, y / 2)
        s.script.append('Enter')
        s.expect('menu-after-a-tap-above')
        # And one on the black below the line: the first article opens.
        tx, ty, tw, th = got['turn']
        below = ty + th + (844 - ty - th) / 2
        tap(page, 20, below)
        s.script.append('Enter')
        s.expect('article-after-a-tap-below')

        # Lying down, as before: the screen takes the height, and the line is gone.
        page.send('Emulation.setDeviceMetricsOverride',
                  **dict(PHONE, width=844, height=390, screenOrientation={'type': 'landscapePrimary', 'angle': 90}))
        page.wait_for('document.getElementById("turn").offsetParent === null', 10, what='the line gone lying down')
    return 'upright the screen fills the width with a line under it, and the black takes taps'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
