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
# once. Rows `skip` (pixel rows [from, to)) are left out: the title's prompt pulses for ever.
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
window.testDiffer = (name, skipFrom, skipTo) => {
  const canvas = document.getElementById('screen');
  const now = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let best = Infinity;
  for (const ref of window.testRefs[name]) {
    if (ref.width !== now.width || ref.height !== now.height) continue;
    let differ = 0;
    for (let y = 0; y < ref.height; ++y) {
      if (y >= skipFrom && y < skipTo) continue;
      for (let x = 0; x < ref.width; ++x) {
        const i = (y * ref.width + x) * 4;
        if (ref.data[i] !== now.data[i] || ref.data[i + 1] !== now.data[i + 1] ||
            ref.data[i + 2] !== now.data[i + 2]) ++differ;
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

    def expect(self, name, blinks=False, skip_rows=(0, 0), timeout_s=60, refs=None):
        """Waits until the canvas shows the headless machine's picture of this state."""
        refs = refs or [self.reference(name)]
        if blinks:
            refs.append(self.reference(name + '-other-phase', 'wait %d snap' % self.other_phase_wait_ms()))
        urls = ['data:image/png;base64,' + base64.b64encode(r).decode() for r in refs]
        self.page.evaluate('window.testLoad(%r, %s)' % (name, urls))
        test = 'window.testDiffer(%r, %d, %d) === 0' % (name, skip_rows[0], skip_rows[1])
        try:
            self.page.wait_for(test, timeout_s, what=name)
        except cdp.CdpError:
            differ = self.page.evaluate('window.testDiffer(%r, %d, %d)' % (name, skip_rows[0], skip_rows[1]))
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
        s.expect('title', skip_rows=(13 * 16, 14 * 16), refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])
        s.press('Space', 'Space')
        s.expect('menu')
        s.press('Enter', 'Enter')
        s.expect('article')
        # AltGr+A on a Polish layout types ą: the reader has nothing for it, and goes on.
        page.key('AltRight', down=True, up=False)
        s.press('KeyA', '"ą"', key='ą', modifiers=('Ctrl', 'Alt'))
        page.key('AltRight', down=False, up=True)
        s.expect('article-after-a-polish-letter')
        s.press('ArrowDown', 'Down')
        s.expect('article-scrolled')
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
        s.press('Escape', 'Esc')
        s.expect('menu-after-kwadro')
        s.press('Escape', 'Esc')
        s.expect('confirm')
        page.key('Enter')
        page.wait_for('window.brolik.ended !== null', 60, what='the end')
        end = page.evaluate('[window.brolik.ended, document.getElementById("status").innerText, '
                            '!!document.getElementById("restart"), window.brolik.error]')
        if end[0] != 0 or 'zakończył' not in end[1] or not end[2] or end[3] is not None:
            raise Mismatch('state "end": the page does not show its end line with a restart button: %s' % end)
        # Start it again: the page comes back at the title.
        page.evaluate('document.getElementById("restart").click()')
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                      what='the restart')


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
    except (Mismatch, cdp.CdpError) as e:
        print('FAIL:', e, file=sys.stderr)
        return 1
    print('ok: every state of the page matches the headless machine')
    return 0


if __name__ == '__main__':
    sys.exit(main())
