"""The page's sound between tunes: suspended soon after each tune, and each tune after a pause
heard from the first buffer the resumed sound asks for.

    sound_pauses_test.py SITE

KWADRO's pieces fall with no key pressed; each one that lands plays a tune of two notes, seconds
after the one before. Between them the page's AudioContext must be suspended (a running one costs
the browser more than the game), after at most half a second of silence (it waits a quarter), and
resumed at the next tune, whose first notes must be in the very first buffer of samples made after
the resume: a resumed sound that first plays what it held, or silence, would start the tune late.
Counted in buffers and samples, the sound's own clock, not in wall time.

Exit status 77 (skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

TUNES_AFTER_A_PAUSE = 2
LONGEST_QUIET_S = 0.5


def run(site):
    with browser_run.served(site) as (server, browser):
        page = browser.open(server.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60, what='the title')
        # Keys start the sound (a browser allows it only after one); then the game, left to itself.
        page.key('Space')
        page.wait_for('window.brolik.audio !== "off"', 30, what='the sound to start at a key')
        page.key('F5')
        page.wait_for('window.brolik.presents > 10', 30, what='KWADRO')
        page.key('Space')
        page.wait_for('window.brolik.sound.resumes >= %d' % TUNES_AFTER_A_PAUSE, 90,
                      what='%d landing tunes after a pause' % TUNES_AFTER_A_PAUSE)
        sound = page.evaluate('window.brolik.sound')
        rate = page.evaluate('(() => { const c = new AudioContext(); const r = c.sampleRate; c.close(); return r; })()')
        heard = page.evaluate('window.brolik.soundBuffers')
        error = page.evaluate('window.brolik.error')
    if error is not None:
        raise AssertionError('the page failed: %s' % error)
    if heard == 0:
        raise AssertionError('no buffer of the game sounded')
    if sound['suspends'] < TUNES_AFTER_A_PAUSE:
        raise AssertionError('the sound was suspended %d times for %d resumes' % (sound['suspends'], sound['resumes']))
    if sound['longestQuiet'] > LONGEST_QUIET_S * rate:
        raise AssertionError('the sound played %d samples of silence (%.2f s) before it was suspended'
                             % (sound['longestQuiet'], sound['longestQuiet'] / rate))
    if sound['resumedSilent'] > 0:
        raise AssertionError('%d of %d tunes after a pause were not in the first buffer made after the resume'
                             % (sound['resumedSilent'], sound['resumes']))
    return ('%d pauses, at most %.2f s of silence before one; %d tunes after a pause, each in the first buffer'
            % (sound['suspends'], sound['longestQuiet'] / rate, sound['resumes']))


def main():
    return browser_run.main(__doc__, run, 1, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
