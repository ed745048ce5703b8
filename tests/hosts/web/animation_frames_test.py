"""The page wakes at most once a frame: while the title's prompt pulses (the program's waits
a few milliseconds apart), the module's program is woken at most once a frame of the 60 Hz beat
and the picture is drawn at most once a wake (the browser shows at most one a frame of what was
drawn), yet the pulse does go on.

    animation_frames_test.py SITE

The frames are counted by the page's own requestAnimationFrame and the time on its own clock, so
a loaded machine that draws fewer frames or wakes late asks nothing more of the page, and nothing
of the test's pace. Exit status 77 (skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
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


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = os.path.abspath(sys.argv[1])
    skip = cdp.why_not_runnable(site, 'viewer-web.wasm')
    if skip:
        print(skip)
        return cdp.SKIPPED
    try:
        with cdp.Site(site) as server, cdp.Browser() as browser:
            page = browser.open(server.url('index.html'))
            page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                          what='the title')
            page.evaluate(COUNT_FRAMES_JS)
            page.wait_for('window.frameCount.frames >= %d' % FRAMES, 120, what='%d animation frames' % FRAMES)
            frames, wakes, presents, elapsed_ms = page.evaluate(
                '[window.frameCount.frames, window.brolik.wakes - window.frameCount.wakes, '
                'window.brolik.presents - window.frameCount.presents, performance.now() - window.frameCount.start]')
            ended = page.evaluate('window.brolik.ended')
    except cdp.CdpError as e:
        print('FAIL:', e, file=sys.stderr)
        return 1
    beats = int(elapsed_ms / FRAME_MS)
    print('%d animation frames, %d beats of 60 Hz: %d wakes, %d pictures' % (frames, beats, wakes, presents))
    if ended is not None:
        print('FAIL: the program ended on the title (%s)' % ended, file=sys.stderr)
        return 1
    # One more of each for the frame that was under way when the count began.
    if wakes > beats + 1:
        print('FAIL: the program was woken %d times in %d frames of 60 Hz' % (wakes, beats), file=sys.stderr)
        return 1
    if presents > wakes + 1:
        print('FAIL: %d pictures went into the canvas in %d wakes' % (presents, wakes), file=sys.stderr)
        return 1
    if presents < 2:
        print('FAIL: the prompt did not pulse: %d pictures in %d animation frames' % (presents, frames),
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
