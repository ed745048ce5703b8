"""The magazine's page in headless Chromium, screen by screen against the headless machine.

    viewer_page_test.py SITE SCREENSHOT OUT_DIR

One run of the viewer in the page, driven by key events as a keyboard sends them. At each state
the canvas's pixels must equal the VGA raster of the same state on the headless machine (the
`screenshot` tool, run in the site folder on a script of the same keys); the page's clock is a
real one, so each state is waited for (polling, with a generous bound) rather than timed. A
mismatch names the state and saves both pictures into OUT_DIR. Exit status 77 (skipped) when the
site has not been built.
"""

import base64
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

# Frames of the 70 Hz clock in half a blink period: a snapshot this much later shows the other
# phase of every blinking cell.
BLINK_HALF_MS = 229

# What the page runs for the comparisons: the canvas against reference pictures, each decoded
# once. Only the areas given ([x0, y0, x1, y1) rectangles of pixels) are compared, the whole
# picture by default.
COMPARE_JS = r'''
window.testRefs = {};
window.testLoad = async (name, urls) => {
  const pictures = [];
  for (const url of urls) {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    pictures.push(g.getImageData(0, 0, img.width, img.height));
  }
  window.testRefs[name] = pictures;
  return pictures.length;
};
window.testDiffer = (name, areas) => {
  const canvas = document.getElementById('screen');
  const now = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let best = Infinity;
  for (const ref of window.testRefs[name]) {
    if (ref.width !== now.width || ref.height !== now.height) continue;
    let differ = 0;
    for (const [x0, y0, x1, y1] of areas || [[0, 0, ref.width, ref.height]]) {
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          const i = (y * ref.width + x) * 4;
          if (ref.data[i] !== now.data[i] || ref.data[i + 1] !== now.data[i + 1] ||
              ref.data[i + 2] !== now.data[i + 2]) ++differ;
        }
      }
    }
    best = Math.min(best, differ);
  }
  return best === Infinity ? -1 : best;
};
// Whether the page kept the browser's own action from the keys (F1 would open its help).
window.testPrevented = [];
document.addEventListener('keydown', (e) => window.testPrevented.push([e.code, e.defaultPrevented]));
'''


class Mismatch(AssertionError):
    pass


class Session:
    def __init__(self, site_dir, screenshot, out_dir, page):
        self.site_dir = site_dir
        self.screenshot = screenshot
        self.viewer_script = os.path.join(os.path.dirname(screenshot), 'viewer-script')
        self.out_dir = out_dir
        self.page = page
        self.script = []  # the keys so far, as viewer-script items
        self.last_ref = None
        self.work = tempfile.mkdtemp(prefix='brolik-web-test-')

    def reference(self, name, extra='', snap=None):
        """A PNG of the headless machine after the keys so far and `extra` items: of its last
        snapshot, or of snapshot `snap`."""
        path = os.path.join(self.work, name + '.png')
        script = ' '.join(self.script) + ' ' + extra + '\n'
        which = [] if snap is None else ['--snap', str(snap)]
        subprocess.run([self.screenshot, *which, '-', path], input=script, text=True, cwd=self.site_dir,
                       check=True, timeout=120)
        with open(path, 'rb') as f:
            return f.read()

    def other_phase_wait_ms(self):
        """The wait after the last key that lands half a blink period after the state's rest."""
        out = subprocess.run([self.viewer_script, '-'], input=' '.join(self.script) + '\n', text=True,
                             cwd=self.site_dir, capture_output=True, check=True, timeout=120).stdout
        rests = [json.loads(line)['t_ms'] for line in out.splitlines() if '"why":"rest"' in line.replace(' ', '')]
        return rests[-1] - rests[-2] + BLINK_HALF_MS

    def expect(self, name, blinks=False, areas=None, timeout_s=60, refs=None, same=False):
        """Waits until the canvas shows the headless machine's picture of this state, which must
        differ from the state before (unless `same`): the page cannot pass by showing the old one."""
        refs = refs or [self.reference(name)]
        if refs[0] == self.last_ref and not same:
            raise Mismatch('state "%s": the headless picture is that of the state before' % name)
        self.last_ref = refs[0]
        if blinks:
            refs.append(self.reference(name + '-other-phase', 'wait %d snap' % self.other_phase_wait_ms()))
        urls = ['data:image/png;base64,' + base64.b64encode(r).decode() for r in refs]
        self.page.evaluate('window.testLoad(%r, %s)' % (name, urls))
        differ = 'window.testDiffer(%r, %s)' % (name, json.dumps(areas))
        test = differ + ' === 0'
        try:
            self.page.wait_for(test, timeout_s, what=name)
        except cdp.CdpError:
            differ = self.page.evaluate(differ)
            os.makedirs(self.out_dir, exist_ok=True)
            shown = os.path.join(self.out_dir, name + '.page.png')
            wanted = os.path.join(self.out_dir, name + '.headless.png')
            with open(shown, 'wb') as f:
                f.write(self.page.png('document.getElementById("screen").toDataURL("image/png")'))
            with open(wanted, 'wb') as f:
                f.write(refs[0])
            raise Mismatch('state "%s": the page does not show the headless picture (%s pixels differ); '
                           'saved %s and %s' % (name, differ, shown, wanted))

    def press(self, code, item, key=None, modifiers=()):
        self.page.key(code, key=key, modifiers=modifiers)
        self.script.append(item)


def run(site_dir, screenshot, out_dir):
    with cdp.Site(site_dir) as site, cdp.Browser() as browser:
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


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site_dir, screenshot, out_dir = (os.path.abspath(a) for a in sys.argv[1:])
    if not os.path.exists(os.path.join(site_dir, 'viewer-web.wasm')):
        print('the web site is not built (cmake --preset web && cmake --build --preset web): skipped')
        return 77
    if not os.access(cdp.CHROMIUM, os.X_OK):
        print('%s is missing (apt-get install chromium): skipped' % cdp.CHROMIUM)
        return 77
    try:
        run(site_dir, screenshot, out_dir)
    except (Mismatch, cdp.CdpError, subprocess.CalledProcessError) as e:
        print('FAIL:', e, file=sys.stderr)
        return 1
    print('ok: every state of the page matches the headless machine')
    return 0


if __name__ == '__main__':
    sys.exit(main())
