"""The touches that are no key on the magazine's page, and a short swipe that is one.

    touch_gestures_test.py SITE SCREENSHOT OUT_DIR

Headless Chromium as a 390x844 phone, touches from the DevTools protocol. In the menu, after a
tap past the title:

- two fingers on the canvas, put down together or one after the other, type nothing: no key
  reaches the program (the page's time of its last key stays), and the swipe after them moves
  the bar as it would have without them;
- a swipe of 40 CSS pixels on the 390-pixel-wide canvas is past a sixteenth of its width: an
  arrow (the bar moves down, then up), not the Enter of a tap;
- a second finger on an on-screen key that a finger already holds sends no second press: PgDn
  held by two fingers goes one section on, not two.

Each state is the headless machine's picture of the keys the page should have typed. Exit status
77 (skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402
from touch_page_test import PHONE, TITLE_AREAS, Finger  # noqa: E402


def touches(page, *steps):
    """Touch events as the screen sends them: each step the fingers on it at that moment, {id:
    (x, y)}; the browser makes an event of each finger put down, moved or lifted since the step
    before."""
    for i, fingers in enumerate(steps):
        kind = 'touchEnd' if not fingers else 'touchStart' if i == 0 else 'touchMove'
        page.send('Input.dispatchTouchEvent', type=kind,
                  touchPoints=[{'x': x, 'y': y, 'id': n} for n, (x, y) in sorted(fingers.items())])


def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        page = browser.open('about:blank')
        page.send('Emulation.setDeviceMetricsOverride', **PHONE)
        page.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        page.navigate(site.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the module to start')
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        finger = Finger(page)

        s.expect('title', areas=TITLE_AREAS, refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])
        finger.tap()
        s.script.append('Enter')
        s.expect('menu')

        width = page.evaluate('document.getElementById("screen").getBoundingClientRect().width')
        if abs(width - 390) > 1:
            raise Mismatch('the canvas is %.1f CSS pixels wide, not the phone\'s 390' % width)
        x, y = finger.centre('#screen')
        for name, steps in (('together', ({0: (x - 40, y), 1: (x + 40, y)}, {})),
                            ('one after the other', ({0: (x - 40, y)}, {0: (x - 40, y), 1: (x + 40, y + 30)},
                                                     {0: (x - 40, y), 1: (x + 60, y + 90)}, {1: (x + 60, y + 90)},
                                                     {}))):
            before = page.evaluate('window.brolik.lastKeyMs')
            touches(page, *steps)
            after = page.evaluate('window.brolik.lastKeyMs')
            if after != before:
                raise Mismatch('two fingers put down %s typed a key' % name)
        finger.swipe(0, 120)
        s.script.append('Down')
        s.expect('menu-after-two-fingers')

        # 40 pixels of 390: past 390 / 16 = 24.4.
        finger.swipe(0, 40)
        s.script.append('Down')
        s.expect('menu-after-a-short-swipe-down')
        finger.swipe(0, -40)
        s.script.append('Up')
        s.expect('menu-after-a-short-swipe-up')

        kx, ky = finger.centre('#keys button[data-code="PageDown"]')
        touches(page, {0: (kx, ky)}, {0: (kx, ky), 1: (kx + 4, ky + 2)}, {1: (kx + 4, ky + 2)}, {})
        s.script.append('PgDn')
        s.expect('menu-after-pgdn-held-by-two-fingers')
    return 'two fingers type nothing, a 40-pixel swipe is an arrow, a key held twice presses once'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
