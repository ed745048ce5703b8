"""A game pad on the magazine's page: its buttons as the window maps them, through the page's one
key path, each screen against the headless machine.

    game_pad_test.py SITE SCREENSHOT OUT_DIR

The browser's pad is a stand-in the test holds (navigator.getGamepads answers with it, a pad of
the standard layout, and a gamepadconnected event tells the page of it), so its buttons are pressed
and let go by the test between the page's looks at them. Walked, past the title by the keyboard: the menu with the
d-pad held down over many looks (one press: the next article, not the one after), an article (A),
its other colour (Start: Tab), back (B: Esc), the help (Back: F1) and out of it, and KWADRO (F5 from
the keyboard, the pad has none): X starts the game, Start pauses it, B asks the end question, the
d-pad moves its choice and A answers it. With no pad the page never looks for one and does not
wake; once the pad is gone it stops looking. Exit status 77 (skipped) when the site is not built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

TITLE_AREAS = [[0, 0, 720, 13 * 16], [0, 14 * 16, 720, 400]]
QUESTION = [[26 * 9, 9 * 16, 53 * 9, 15 * 16]]

# The standard layout's buttons.
A, B, X, BACK, START, UP, DOWN, LEFT, RIGHT = 0, 1, 2, 8, 9, 12, 13, 14, 15

# The pad the page is handed: one of the standard layout, its buttons set by testButton.
PAD_JS = '''
(() => {
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.testPads = [pad, null, null, null];
  Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => window.testPads });
  window.testButton = (n, down) => { pad.buttons[n].pressed = down; pad.buttons[n].value = down ? 1 : 0; };
  window.dispatchEvent(new Event('gamepadconnected'));
})()
'''

# The page's looks at the pads and its wakes of the program over half a second of its clock.
QUIET_JS = '''
(async () => {
  const looks = window.brolik.pads.looks, wakes = window.brolik.wakes;
  await new Promise((done) => setTimeout(done, 500));
  return [window.brolik.pads.looks - looks, window.brolik.wakes - wakes];
})()
'''


class Pad:
    def __init__(self, page):
        self.page = page

    def press(self, button, held_looks=1):
        """The button pressed, held over `held_looks` of the page's looks, and let go (seen so)."""
        # Set and counted in one evaluation: the page's looks run on the same thread, so every look
        # counted after it saw the button as set (a look between a count and the set would not).
        seen = self.page.evaluate('window.testButton(%d, true), window.brolik.pads.looks' % button)
        self.page.wait_for('window.brolik.pads.looks >= %d' % (seen + held_looks), 30, what='the pad held')
        seen = self.page.evaluate('window.testButton(%d, false), window.brolik.pads.looks' % button)
        self.page.wait_for('window.brolik.pads.looks >= %d' % (seen + 1), 30, what='the pad let go')


def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        page = browser.open(site.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the module to start')
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        pad = Pad(page)

        def step(name, button, item, **expect):
            pad.press(button)
            s.script.append(item)
            s.expect(name, **expect)

        s.expect('title', areas=TITLE_AREAS, refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])
        page.key('Space')
        s.script.append('Space')
        s.expect('menu')
        quiet = page.evaluate(QUIET_JS)
        if quiet != [0, 0]:
            raise Mismatch('state "menu": with no pad the page looked for one or woke (looks, wakes): %s' % quiet)

        page.evaluate(PAD_JS)
        presses = page.evaluate('window.brolik.pads.presses')
        pad.press(DOWN, held_looks=20)
        s.script.append('Down')
        s.expect('menu-second-article')
        held = page.evaluate('window.brolik.pads.presses') - presses
        if held != 1:
            raise Mismatch('state "menu-second-article": a button held over 20 looks was %d presses' % held)
        step('menu-first-article', UP, 'Up')
        step('article', A, 'Enter')
        step('article-scrolled', DOWN, 'Down')
        step('article-in-another-colour', START, 'Tab')
        step('menu-again', B, 'Esc')
        step('help', BACK, 'F1')
        step('menu-after-help', B, 'Esc')
        page.key('F5')
        s.script.append('F5')
        s.expect('kwadro', blinks=True)
        # The game runs on the page's real clock: its well is not compared, only what it asks.
        pad.press(X)
        s.script.append('Space')
        pad.press(START)
        s.script.append('Tab')
        page.wait_for('window.brolik.announced.some((line) => line.includes("PAUZA"))', 60, what='the pause')
        pad.press(RIGHT)
        s.script.append('Right')
        # The game drops a key typed while a landing tune plays: B until the question comes.
        pad.press(B)
        s.script.append('Esc')
        asked = [s.reference('kwadro-end-question')]
        for _ in range(10):
            try:
                s.expect('kwadro-end-question', areas=QUESTION, timeout_s=3, refs=asked, same=True)
                break
            except Mismatch:
                pad.press(B)
        s.expect('kwadro-end-question', areas=QUESTION, refs=asked, same=True)
        step('kwadro-question-right', RIGHT, 'Right', areas=QUESTION)
        step('kwadro-question-left', LEFT, 'Left', areas=QUESTION)
        step('menu-after-kwadro', A, 'Enter wait 1000 snap')

        page.evaluate('window.testPads = [null, null, null, null]; window.dispatchEvent(new Event("gamepaddisconnected"))')
        quiet = page.evaluate(QUIET_JS)
        if quiet != [0, 0]:
            raise Mismatch('state "menu-after-kwadro": the page went on looking after the pad went (looks, wakes): %s'
                           % quiet)
    return 'a pad walks the menu, an article, the help and KWADRO as the headless machine shows them'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
