"""The magazine's page on a phone: every screen walked by touch alone, against the headless machine.

    touch_page_test.py SITE SCREENSHOT OUT_DIR

Headless Chromium as a 390x844 phone (three device pixels to a CSS pixel, a coarse pointer,
touch events from the DevTools protocol's Input.dispatchTouchEvent). The page's on-screen keys
and the swipes and taps on its canvas drive the title, the menu, an article, the help, the
authors, KWADRO (with its pause and its end question) and the end question of the magazine; at
each state the canvas must equal the VGA raster of the same keys on the headless machine (the
`screenshot` tool). Then the layout: the canvas filling the width in whole device pixels, the bar
on one line at 360 CSS pixels, the screen taking the height lying down. Exit status 77 (skipped)
when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
import cdp  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

PHONE = dict(width=390, height=844, deviceScaleFactor=3, mobile=True)
TITLE_AREAS = [[0, 0, 720, 13 * 16], [0, 14 * 16, 720, 400]]
QUESTION = [[26 * 9, 9 * 16, 53 * 9, 15 * 16]]


class Finger:
    """Touches on the page, as a phone's screen sends them."""

    def __init__(self, page):
        self.page = page

    def centre(self, selector):
        r = self.page.evaluate('(() => { const r = document.querySelector(%r).getBoundingClientRect(); '
                               'return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height]; })()'
                               % selector)
        if r[2] <= 0 or r[3] <= 0:
            raise Mismatch('%s is not shown' % selector)
        return r[0], r[1]

    def touch(self, points):
        x, y = points[0]
        self.page.send('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
        for x, y in points[1:]:
            self.page.send('Input.dispatchTouchEvent', type='touchMove', touchPoints=[{'x': x, 'y': y}])
        self.page.send('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def key(self, code):
        """A tap on the on-screen key of that KeyboardEvent.code."""
        self.touch([self.centre('#keys button[data-code="%s"]' % code)])

    def tap(self):
        self.touch([self.centre('#screen')])

    def swipe(self, dx, dy):
        x, y = self.centre('#screen')
        self.touch([(x, y), (x + dx / 2, y + dy / 2), (x + dx, y + dy)])


def layout(page):
    """The canvas, the stage and the bar, as laid out now."""
    return page.evaluate('''(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
      const header = document.querySelector('header');
      const shown = [...header.children].filter((e) => e.getClientRects().length > 0 &&
                                                       e.getBoundingClientRect().width > 1);
      return { canvas: box(document.getElementById('screen')), stage: box(document.getElementById('stage')),
               keys: box(document.getElementById('keys')), header: box(header),
               tops: shown.map((e) => Math.round(e.getBoundingClientRect().top)),
               overflows: header.scrollWidth > header.clientWidth, ratio: devicePixelRatio,
               coarse: matchMedia('(pointer: coarse)').matches };
    })()''')


def check_layout(page):
    got = layout(page)
    if not got['coarse']:
        raise Mismatch('layout: the phone has no coarse pointer: %s' % got)
    cw, ch = got['canvas'][2], got['canvas'][3]
    sw = got['stage'][2]
    ratio = got['ratio']
    if abs(cw - sw) > 1.0 / ratio + 0.01 or abs(cw * ratio - round(cw * ratio)) > 0.01:
        raise Mismatch('layout: the canvas (%.2f CSS px) does not fill the width (%.2f) in whole device pixels'
                       % (cw, sw))
    if abs(cw / ch - 720 / 400) > 0.02:
        raise Mismatch('layout: the canvas lost its shape: %s' % got['canvas'])
    if got['keys'][3] < 80:
        raise Mismatch('layout: no on-screen keys: %s' % got['keys'])
    # 360 CSS px, the narrowest common phone: the bar stays on one line.
    page.send('Emulation.setDeviceMetricsOverride', **dict(PHONE, width=360, height=740))
    page.wait_for('document.getElementById("stage").getBoundingClientRect().width <= 360', 10, what='360 px')
    got = layout(page)
    if got['overflows'] or max(got['tops']) - min(got['tops']) > 4 or got['header'][3] > 40:
        raise Mismatch('layout: the bar is not one line at 360 px: %s' % got)
    # Lying down, the screen has the whole height (the bar steps aside, the keys go beside it).
    page.send('Emulation.setDeviceMetricsOverride',
              **dict(PHONE, width=844, height=390, screenOrientation={'type': 'landscapePrimary', 'angle': 90}))
    tall = 'Math.abs(document.getElementById("screen").getBoundingClientRect().height - 390) < 0.5'
    try:
        page.wait_for(tall, 10, what='the screen lying down')
    except cdp.CdpError:
        pass
    got = layout(page)
    if abs(got['canvas'][3] - 390) > 1.0 / ratio + 0.01 or got['keys'][2] < 60:
        raise Mismatch('layout: lying down the screen does not take the height beside the keys: %s' % got)
    page.send('Emulation.setDeviceMetricsOverride', **PHONE)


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

        def step(name, touch, item, **expect):
            touch()
            s.script.append(item)
            s.expect(name, **expect)

        s.expect('title', areas=TITLE_AREAS, refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])
        check_layout(page)
        step('menu', finger.tap, 'Enter')
        step('menu-second-article', lambda: finger.swipe(0, 120), 'Down')
        step('menu-first-article', lambda: finger.swipe(0, -120), 'Up')
        step('menu-second-section', lambda: finger.key('PageDown'), 'PgDn')
        step('menu-last-of-section', lambda: finger.key('End'), 'End')
        step('menu-first-of-section', lambda: finger.key('Home'), 'Home')
        step('menu-first-section', lambda: finger.key('PageUp'), 'PgUp')
        step('menu-arrow-down', lambda: finger.key('ArrowDown'), 'Down')
        step('menu-arrow-up', lambda: finger.key('ArrowUp'), 'Up')
        step('article', lambda: finger.key('Enter'), 'Enter')
        step('article-scrolled', lambda: finger.swipe(0, 100), 'Down')
        step('article-next-page', lambda: finger.key('PageDown'), 'PgDn')
        step('article-end', lambda: finger.key('End'), 'End')
        step('article-page-up', lambda: finger.key('PageUp'), 'PgUp')
        step('article-top', lambda: finger.key('Home'), 'Home')
        step('article-in-another-colour', lambda: finger.key('Tab'), 'Tab')
        step('menu-again', lambda: finger.key('Escape'), 'Esc')
        # The help is one page: any key closes it.
        step('help', lambda: finger.key('F1'), 'F1')
        step('menu-after-help', lambda: finger.key('Escape'), 'Esc')
        step('authors', lambda: finger.key('Space'), 'Space')
        step('authors-next', lambda: finger.key('PageDown'), 'PgDn')
        step('authors-back', lambda: finger.key('PageUp'), 'PgUp')
        step('authors-last', lambda: finger.key('End'), 'End')
        step('authors-first', lambda: finger.key('Home'), 'Home')
        step('menu-after-authors', lambda: finger.key('Escape'), 'Esc')
        step('kwadro', lambda: finger.key('F5'), 'F5', blinks=True)
        # The game runs on the page's real clock: its well is not compared, only what it asks.
        for code, item in (('Space', 'Space'), ('ArrowLeft', 'Left'), ('ArrowRight', 'Right'), ('Space', 'Space')):
            finger.key(code)
            s.script.append(item)
        finger.key('Tab')
        s.script.append('Tab')
        page.wait_for('window.brolik.announced.some((line) => line.includes("PAUZA"))', 60, what='the pause')
        finger.key('ArrowRight')
        s.script.append('Right')
        finger.key('ArrowDown')
        s.script.append('Down')
        # The game drops a key typed while a landing tune plays: Esc until the question comes.
        finger.key('Escape')
        s.script.append('Esc')
        asked = [s.reference('kwadro-end-question')]
        for _ in range(10):
            try:
                s.expect('kwadro-end-question', areas=QUESTION, timeout_s=3, refs=asked, same=True)
                break
            except Mismatch:
                finger.key('Escape')
        s.expect('kwadro-end-question', areas=QUESTION, refs=asked, same=True)
        step('kwadro-question-right', lambda: finger.key('ArrowRight'), 'Right', areas=QUESTION)
        step('kwadro-question-left', lambda: finger.key('ArrowLeft'), 'Left', areas=QUESTION)
        step('menu-after-kwadro', lambda: finger.key('KeyT'), '"t" wait 1000 snap')
        step('confirm', lambda: finger.key('Escape'), 'Esc')
        step('confirm-right', lambda: finger.key('ArrowRight'), 'Right')
        step('menu-after-no', lambda: finger.key('KeyN'), '"n" wait 1000 snap', same=True)
        step('confirm-again', lambda: finger.key('Escape'), 'Esc')
        finger.key('KeyT')
        page.wait_for('window.brolik.ended !== null', 60, what='the end')
        end = page.evaluate('[window.brolik.ended, window.brolik.error]')
        if end != [0, None]:
            raise Mismatch('state "end": TAK by touch did not end the magazine: %s' % end)
    return 'every screen walked by touch matches the headless machine'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
