"""The page wakes at most once a frame: while the title's prompt pulses (the program's waits
a few milliseconds apart), the module's program is woken at most once a frame of the 60 Hz beat
and the picture is drawn at most once a wake (the browser shows at most one a frame of what was
drawn), yet the pulse does go on. Then the same in a page whose browser has no OffscreenCanvas
(taken away before the page loads), which draws at animation frames: at most one picture a
frame.

    animation_frames_test.py SITE

The frames are counted by the page's own requestAnimationFrame and the time on its own clock, so
a loaded machine that draws fewer frames or wakes late asks nothing more of the page, and nothing
of the test's pace. Exit status 77 (skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
import cdp  # noqa: E402

FRAMES = 120
FRAME_MS = 1000 / 60

# Counts the animation frames from now on, with the page's wakes and pictures at the first.
COUNT_FRAMES_JS = '''
(() => {
  const c = { frames: 0, wakes: window.brolik.wakes, presents: window.brolik.presents, start: performance.now() };
  window.frameCount = c;
  const tick = () => { ++c.frames; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
})()
'''


def run(site):
    # As this browser runs it, and as one without OffscreenCanvas does (the page then draws at
    # animation frames: at most one picture a frame).
    for offscreen in (True, False):
        problem = check(site, offscreen)
        if problem:
            raise AssertionError('(%s) %s' % ('OffscreenCanvas' if offscreen else 'no OffscreenCanvas', problem))
    return 'at most one wake a frame and one picture a wake, with OffscreenCanvas and without'


def check(site, offscreen):
    """What is wrong with the page's wakes and pictures over FRAMES frames of the title, or None."""
    try:
        with browser_run.served(site) as (server, browser):
            page = browser.open('about:blank')
            if not offscreen:
                page.send('Page.addScriptToEvaluateOnNewDocument',
                          source="delete HTMLCanvasElement.prototype.transferControlToOffscreen;")
            page.navigate(server.url('index.html'))
            page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                          what='the title', navigating=True)
            page.evaluate(COUNT_FRAMES_JS)
            page.wait_for('window.frameCount.frames >= %d' % FRAMES, 120, what='%d animation frames' % FRAMES)
            frames, wakes, presents, elapsed_ms = page.evaluate(
                '[window.frameCount.frames, window.brolik.wakes - window.frameCount.wakes, '
                'window.brolik.presents - window.frameCount.presents, performance.now() - window.frameCount.start]')
            ended = page.evaluate('window.brolik.ended')
            has_offscreen = page.evaluate("typeof HTMLCanvasElement.prototype.transferControlToOffscreen === 'function'")
    except cdp.CdpError as e:
        return str(e)
    beats = int(elapsed_ms / FRAME_MS)
    print('%s: %d animation frames, %d beats of 60 Hz: %d wakes, %d pictures'
          % ('OffscreenCanvas' if offscreen else 'no OffscreenCanvas', frames, beats, wakes, presents))
    if has_offscreen != offscreen:
        return 'the page %s OffscreenCanvas' % ('has no' if offscreen else 'still has')
    if ended is not None:
        return 'the program ended on the title (%s)' % ended
    # One more of each for the frame that was under way when the count began.
    if wakes > beats + 1:
        return 'the program was woken %d times in %d frames of 60 Hz' % (wakes, beats)
    if presents > wakes + 1:
        return '%d pictures went into the canvas in %d wakes' % (presents, wakes)
    if not offscreen and presents > frames + 1:
        return '%d pictures went into the canvas in %d animation frames' % (presents, frames)
    if presents < 2:
        return 'the prompt did not pulse: %d pictures in %d animation frames' % (presents, frames)
    return None


def main():
    return browser_run.main(__doc__, run, 1, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
