"""The canvas of a program's page against the headless machine's raster of the same keys.

    page.evaluate(COMPARE_JS)
    s = Session(site_dir, screenshot, out_dir, page)
    s.press('Space', 'Space')
    s.expect('menu')

A Session keeps the keys pressed on the page as script items; the reference picture of a state is
what the program's screenshot tool (`screenshot` for the viewer, `kit-demo-screenshot` for the
kit demo), run in the site folder on the same keys, makes of it. The page's clock is a real one,
so each state is waited for (polling, with a generous bound) rather than timed.
"""

import base64
import json
import os
import subprocess
import tempfile

import cdp

# Frames of the 70 Hz clock in half a blink period: a snapshot this much later shows the other
# phase of every blinking cell.
BLINK_HALF_MS = 229

# What the page runs for the comparisons: the canvas against reference pictures, each decoded
# once. Only the areas given ([x0, y0, x1, y1) rectangles of pixels) are compared, the whole
# picture by default.
COMPARE_JS = r'''
window.testRefs = {};
// The pixels of a PNG given as a data: URL.
window.testDecode = async (url) => {
  const img = new Image();
  img.src = url;
  await img.decode();
  const c = new OffscreenCanvas(img.width, img.height);
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  return g.getImageData(0, 0, img.width, img.height);
};
window.testLoad = async (name, urls) => {
  const pictures = [];
  for (const url of urls) pictures.push(await window.testDecode(url));
  window.testRefs[name] = pictures;
  return pictures.length;
};
window.testDiffer = (name, areas) => {
  const now = window.brolik.picture();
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
// How many pixels of a screenshot of the canvas (a data: URL, taken at one device pixel to a
// picture pixel) differ from what the page drew.
window.testShown = async (url) => {
  const shot = await window.testDecode(url), drawn = window.brolik.picture();
  if (shot.width !== drawn.width || shot.height !== drawn.height) return -1;
  let differ = 0;
  for (let i = 0; i < shot.data.length; i += 4) {
    if (shot.data[i] !== drawn.data[i] || shot.data[i + 1] !== drawn.data[i + 1] ||
        shot.data[i + 2] !== drawn.data[i + 2]) ++differ;
  }
  return differ;
};
// Whether the page kept the browser's own action from the keys (F1 would open its help).
window.testPrevented = [];
document.addEventListener('keydown', (e) => window.testPrevented.push([e.code, e.defaultPrevented]));
'''

# A PNG of what the page drew, as a data: URL.
DRAWN_PNG_JS = '''
(() => {
  const drawn = window.brolik.picture();
  const c = document.createElement('canvas');
  c.width = drawn.width;
  c.height = drawn.height;
  c.getContext('2d').putImageData(drawn, 0, 0);
  return c.toDataURL('image/png');
})()
'''


class Mismatch(AssertionError):
    pass


class Session:
    def __init__(self, site_dir, screenshot, out_dir, page, script_runner=None):
        self.site_dir = site_dir
        self.screenshot = screenshot
        # The script runner of the same program, beside its screenshot tool.
        self.script_runner = script_runner or os.path.join(os.path.dirname(screenshot), 'viewer-script')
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
        out = subprocess.run([self.script_runner, '-'], input=' '.join(self.script) + '\n', text=True,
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
                f.write(self.page.png(DRAWN_PNG_JS))
            with open(wanted, 'wb') as f:
                f.write(refs[0])
            raise Mismatch('state "%s": the page does not show the headless picture (%s pixels differ); '
                           'saved %s and %s' % (name, differ, shown, wanted))

    def expect_shown(self, name):
        """What the page drew is what the browser shows: a screenshot of the canvas, where the
        page shows it at one device pixel to a picture pixel, equals the picture drawn."""
        rect = self.page.evaluate('(() => { const r = document.getElementById("screen").getBoundingClientRect(); '
                                  'return [r.left, r.top, r.width, r.height, window.devicePixelRatio]; })()')
        drawn = self.page.evaluate('[window.brolik.picture().width, window.brolik.picture().height]')
        if rect[2:] != [drawn[0], drawn[1], 1]:
            raise Mismatch('state "%s": the canvas is shown at %r, not at one pixel a pixel of %r' % (name, rect, drawn))
        shot = self.page.send('Page.captureScreenshot', format='png',
                              clip=dict(x=rect[0], y=rect[1], width=rect[2], height=rect[3], scale=1))
        differ = self.page.evaluate('window.testShown("data:image/png;base64,%s")' % shot['data'])
        if differ != 0:
            raise Mismatch('state "%s": the browser shows other pixels than the page drew (%s differ)' % (name, differ))

    def press(self, code, item, key=None, modifiers=()):
        self.page.key(code, key=key, modifiers=modifiers)
        self.script.append(item)

