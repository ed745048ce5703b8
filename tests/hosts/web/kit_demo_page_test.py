"""The kit demo's page in headless Chromium against the headless machine: reached by its link on
the magazine's page, its pick list, its Gfx picture in mode 0x13 faded in and out, and a Polish
letter typed with AltGr into its line editor.

    kit_demo_page_test.py SITE KIT_DEMO_SCREENSHOT OUT_DIR

At each state the canvas's pixels must equal the VGA raster of the same keys on the headless
machine (`kit-demo-screenshot` in the site folder, where the demo's files lie). A mismatch names
the state and saves both pictures into OUT_DIR. Exit status 77 (skipped) when the site has not
been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

# What the magazine's page fetched: the demo's files must not be among them.
FETCHED_JS = 'performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname)'
DEMO_FILES = ('/kit-demo-web.js', '/kit-demo-web.wasm', '/brolik7.gfx')


def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        page = browser.open(site.url('index.html'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the magazine to start')
        fetched = page.evaluate(FETCHED_JS)
        if any(f in fetched for f in DEMO_FILES):
            raise Mismatch('the magazine\'s page fetched the kit demo\'s files: %s' % fetched)
        # The magazine's page links the demo's.
        page.evaluate('document.querySelector(\'nav a[href="kit-demo.html"]\').click()')
        page.wait_for('location.pathname === "/kit-demo.html" && window.brolik && window.brolik.ready', 60,
                      what='the kit demo\'s page to start after its link', navigating=True)
        fetched = page.evaluate(FETCHED_JS)
        if not all(f in fetched for f in DEMO_FILES):
            raise Mismatch('the kit demo\'s page did not fetch its files: %s' % fetched)
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page,
                    script_runner=os.path.join(os.path.dirname(screenshot), 'kit-demo-script'))

        s.expect('pick-list')
        s.press('End', 'End')
        s.expect('pick-list-at-the-picture')
        presents = page.evaluate('window.brolik.presents')
        s.press('Enter', 'Enter')
        # The picture at rest after its fade in: mode 0x13, 320x200, in its full colours.
        s.expect('picture', timeout_s=90)
        size = page.evaluate('[window.brolik.picture().width, window.brolik.picture().height]')
        if size != [320, 200]:
            raise Mismatch('state "picture": the canvas is %dx%d, not mode 0x13\'s 320x200' % tuple(size))
        # The fade in lasts 1.28 s of the machine's clock: seen in steps, not as one picture (a
        # browser under load may skip some, never all).
        steps = page.evaluate('window.brolik.presents') - presents
        if steps < 4:
            raise Mismatch('state "picture": the fade in showed in %d pictures' % steps)
        # Any key fades it out, and the pick list comes back in text mode.
        s.press('Space', 'Space')
        s.expect('pick-list-after-the-picture', timeout_s=90)
        # The line editor: AltGr+A typed once is one ą (the key's own press, which the page also
        # sees, is held back), and Enter takes it.
        s.press('Home', 'Home')
        for _ in range(5):
            s.press('ArrowDown', 'Down')
        s.expect('pick-list-at-the-line-editor')
        s.press('Enter', 'Enter')
        s.expect('line-editor')
        page.key('AltRight', down=True, up=False)
        s.press('KeyA', '"ą"', key='ą', modifiers=('Ctrl', 'Alt'))
        page.key('AltRight', down=False, up=True)
        s.expect('line-editor-with-one-polish-letter')
        s.press('Enter', 'Enter')
        s.expect('line-editor-took-it')
        s.press('Escape', 'Esc')
        s.expect('pick-list-after-the-line-editor')
        s.press('Escape', 'Esc')
        page.wait_for('window.brolik.ended !== null', 60, what='the end')
        end = page.evaluate('[window.brolik.ended, document.getElementById("status").innerText, '
                            '!!document.getElementById("restart"), window.brolik.error]')
        if end[0] != 0 or 'Pokaz zestawu ekranowego zakończył' not in end[1] or not end[2] or end[3] is not None:
            raise Mismatch('state "end": the page does not show its end line with a restart button: %s' % end)
    return 'the kit demo\'s page matches the headless machine, its picture in mode 0x13 included'


def main():
    return browser_run.main(__doc__, run, 3, built='kit-demo-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
