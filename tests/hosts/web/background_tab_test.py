"""A tab sent to the background during the closing animation goes on where it was when it comes
back: the machine's clock forgives the time the browser held it back, so the animation is not
rushed through to catch up (no frames are replayed, none skipped in a burst). The tab is held back
for certain by freezing it while it is hidden (how much a browser throttles a hidden tab's timers
varies with its load).

    background_tab_test.py SITE SCREENSHOT

Durations are read on the page's own clock (performance.now), the clock the machine follows.
Exit status 77 (skipped) when the site has not been built.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
import canvas_compare  # noqa: E402

VGA_CLOSING_MS = 1708  # 88 steps of 8 x 2 ms, then 300 ms
BACKGROUND_S = 2.5


def run(site, screenshot):
    with browser_run.served(site) as (server, browser):
        page = browser.open(server.url('index.html'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the module to start')
        me = page.send('Target.getTargetInfo')['targetInfo']['targetId']
        page.evaluate(canvas_compare.COMPARE_JS)
        s = canvas_compare.Session(site, screenshot, os.path.join(os.getcwd(), 'mismatch'), page)
        s.press('Space', 'Space')  # kept until the title's prompt, then the menu
        s.expect('menu')
        s.press('Escape', 'Esc')
        s.expect('confirm')
        # A tab that plays sound is not held back: wait for the key's sound to be suspended.
        page.wait_for('window.brolik.audio !== "running"', 60, what='the sound suspended')
        page.key('Enter')
        # Another tab in front: this one is hidden, and frozen as a browser may freeze (or
        # throttle as it likes) a tab in the background.
        other = page.send('Target.createTarget', url='about:blank')['targetId']
        hidden_at = page.evaluate('performance.now()')
        page.send('Page.setWebLifecycleState', state='frozen')
        time.sleep(BACKGROUND_S)
        page.send('Page.setWebLifecycleState', state='active')
        page.send('Target.activateTarget', targetId=me)
        page.send('Target.closeTarget', targetId=other)
        page.wait_for('document.visibilityState === "visible"', 30, what='the tab in front again')
        back_at = page.evaluate('performance.now()')
        page.wait_for('window.brolik.ended !== null', 60, what='the end')
        took = page.evaluate('window.brolik.endedMs - window.brolik.lastKeyMs')
        started = page.evaluate('window.brolik.lastKeyMs')
    background = back_at - max(hidden_at, started)
    # Held back, the animation barely moves; back in front, it goes on at the VGA's pace. Caught
    # up in a rush instead, it would end right after the tab came back, about 1.2 s sooner than
    # this bound (which leaves room for a slow machine's late readings of the clock).
    if took < VGA_CLOSING_MS + background - 700:
        raise AssertionError('the closing animation took %.0f ms with %.0f ms in the background: it was rushed '
                             'to catch up' % (took, background))
    return '%.0f ms in the background, the closing animation took %.0f ms' % (background, took)


def main():
    return browser_run.main(__doc__, run, 2, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
