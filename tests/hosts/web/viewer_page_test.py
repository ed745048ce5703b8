"""The magazine's page in headless Chromium, screen by screen against the headless machine.

    viewer_page_test.py SITE SCREENSHOT OUT_DIR

One run of the viewer in the page, driven by key events as a keyboard sends them. At each state
the canvas's pixels must equal the VGA raster of the same state on the headless machine (the
`screenshot` tool, run in the site folder on a script of the same keys); the page's clock is a
real one, so each state is waited for (polling, with a generous bound) rather than timed. A
mismatch names the state and saves both pictures into OUT_DIR. Exit status 77 (skipped) when the
site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        # The same calendar time as the headless runs (viewer-script's default), so KWADRO draws the
        # same pieces.
        page = browser.open(site.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the module to start')
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)

        # The title, faded in and pulsing its prompt (row 13, which is left out).
        s.expect('title', areas=[[0, 0, 720, 13 * 16], [0, 14 * 16, 720, 400]],
                 refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])
        s.press('Space', 'Space')
        s.expect('menu')
        s.expect_shown('menu')
        # Alt+Enter is the page's: full screen, and nothing for the magazine.
        page.key('Enter', modifiers=('Alt',))
        page.wait_for('document.fullscreenElement !== null', 30, what='full screen after Alt+Enter')
        s.expect('menu-in-full-screen', refs=[s.reference('menu')], same=True)
        page.key('Enter', modifiers=('Alt',))
        page.wait_for('document.fullscreenElement === null', 30, what='the window after Alt+Enter again')
        # Shift held as the canvas loses the keyboard is released: back on the canvas, P is a
        # small p (nothing in the menu), not the capital P that moves its bar down.
        page.key('ShiftLeft', down=True, up=False)
        page.evaluate('document.getElementById("fullscreen").focus()')
        page.evaluate('document.getElementById("screen").focus()')
        s.press('KeyP', '"p"')
        s.press('ArrowDown', 'Down')
        s.expect('menu-second-article')
        s.press('ArrowUp', 'Up')
        s.expect('menu-first-article-again')
        s.press('Enter', 'Enter')
        s.expect('article')
        # AltGr+A on a Polish layout types ą: the reader has nothing for it, and goes on.
        page.key('AltRight', down=True, up=False)
        s.press('KeyA', '"ą"', key='ą', modifiers=('Ctrl', 'Alt'))
        page.key('AltRight', down=False, up=True)
        s.expect('article-after-a-polish-letter', same=True)
        s.press('ArrowDown', 'Down')
        s.expect('article-scrolled')
        # Tab is the reader's (another colour of the letters), and the canvas keeps the keyboard.
        s.press('Tab', 'Tab')
        s.expect('article-in-another-colour')
        if not page.evaluate('document.activeElement === document.getElementById("screen")'):
            raise Mismatch('state "article-in-another-colour": Tab took the keyboard from the canvas')
        s.press('Escape', 'Esc')
        s.expect('menu-again')
        s.press('F1', 'F1')
        s.expect('help')
        prevented = page.evaluate('window.testPrevented.filter(p => p[0] === "F1")')
        if not prevented or not all(p[1] for p in prevented):
            raise Mismatch('state "help": F1 was left to the browser: %s' % prevented)
        s.press('Escape', 'Esc')
        s.expect('menu-after-help')
        s.press('F5', 'F5')
        s.expect('kwadro', blinks=True)
        # A game: the piece dropped lands with a tune, heard through Web Audio. Where the next
        # piece is when Esc comes depends on the real clock, so the game is not compared.
        s.press('Space', 'Space')
        s.press('ArrowDown', 'Down')
        page.wait_for('window.brolik.soundBuffers > 0', 60, what='the tune of a piece landing')
        # The game drops a key typed while a landing tune plays: Esc until the question comes.
        question = [[26 * 9, 9 * 16, 53 * 9, 15 * 16]]
        s.press('Escape', 'Esc')
        asked = [s.reference('kwadro-end-question')]
        for _ in range(10):
            try:
                s.expect('kwadro-end-question', areas=question, timeout_s=3, refs=asked, same=True)
                break
            except Mismatch:
                page.key('Escape')
        s.expect('kwadro-end-question', areas=question, refs=asked, same=True)
        # The game polls once more after TAK and drops what it finds; the headless machine hands
        # a script's next key to any poll, so the script waits past that one (and takes its
        # picture there: a script used up ends the run at once).
        s.press('Enter', 'Enter wait 1000 snap')
        s.expect('menu-after-kwadro')
        s.press('Escape', 'Esc')
        s.expect('confirm')
        page.key('Enter')
        page.wait_for('window.brolik.ended !== null', 60, what='the end')
        end = page.evaluate('[window.brolik.ended, document.getElementById("status").innerText, '
                            '!!document.getElementById("restart"), window.brolik.error]')
        if end[0] != 0 or 'zakończył' not in end[1] or not end[2] or end[3] is not None:
            raise Mismatch('state "end": the page does not show its end line with a restart button: %s' % end)
        # Start it again: the page comes back at the title, and Ctrl+Break ends the run at the
        # menu's next key read, as DOS's break handling did.
        page.evaluate('document.getElementById("restart").click()')
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                      what='the restart')
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        s.expect('title-again', areas=[[0, 0, 720, 13 * 16], [0, 14 * 16, 720, 400]],
                 refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])
        page.key('ControlLeft', down=True, up=False)
        page.key('Pause', key='Pause', modifiers=('Ctrl',))
        page.key('ControlLeft', down=False, up=True)
        page.wait_for('window.brolik.ended !== null', 60, what='the end after Ctrl+Break')
        end = page.evaluate('[window.brolik.ended, document.getElementById("status").innerText]')
        if end[0] != 130 or 'Ctrl+Break' not in end[1]:
            raise Mismatch('state "break": Ctrl+Break did not end the run with its line: %s' % end)
    return 'every state of the page matches the headless machine'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
