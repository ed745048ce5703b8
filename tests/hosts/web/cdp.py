"""A page in headless Chromium, driven over the DevTools protocol, and the site it is served from.

    with Site(folder) as site, Browser() as browser:
        page = browser.open(site.url('index.html'))
        page.key('F1')
        page.wait_for('window.brolik.presents > 3')

Both processes are started on 127.0.0.1 with free ports chosen by themselves, and ended by their
process ids when the `with` block is left. Run with the system's /usr/bin/python3, which has
Debian's python3-websocket.
"""

import base64
import ctypes
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM = os.environ.get('BROLIK_CHROMIUM', '/usr/bin/chromium')


# ctest's status for a test that could not run here.
SKIPPED = 77

# prctl's option that names the signal a process gets when the thread that started it ends.
_PR_SET_PDEATHSIG = 1


def why_not_runnable(site_dir=None, built_file=None, needs_browser=True):
    """What keeps a browser test from running here (the site not built, no Chromium), or None."""
    if site_dir is not None and not os.path.exists(os.path.join(site_dir, built_file)):
        return 'the web site is not built (cmake --preset web && cmake --build --preset web): skipped'
    if needs_browser and not os.access(CHROMIUM, os.X_OK):
        return '%s is missing (apt-get install chromium): skipped' % CHROMIUM
    return None


class CdpError(RuntimeError):
    pass


def _ends_with_its_starter():
    """Run in a started process before its program: should the test itself be killed outright
    (SIGKILL, which leaves it no way to end anything), the kernel sends the process SIGTERM."""
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _end(proc, timeout=10):
    """Ends a process we started, by its id: politely, then for good."""
    if proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class Site:
    """The folder served by Python's http.server on 127.0.0.1, on a port it picks."""

    def __init__(self, folder):
        self.folder = folder
        self.proc = None
        self.port = None

    def __enter__(self):
        self.proc = subprocess.Popen(
            ['/usr/bin/python3', '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
             '--directory', self.folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, preexec_fn=_ends_with_its_starter)
        line = self.proc.stdout.readline()  # "Serving HTTP on 127.0.0.1 port N (http://...) ..."
        words = line.split()
        if 'port' not in words:
            _end(self.proc)
            raise CdpError('http.server did not start: %r' % line)
        self.port = int(words[words.index('port') + 1])
        return self

    def url(self, path=''):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def stop(self):
        """Ends the server now (by its process id), as a network gone away."""
        _end(self.proc)

    def __exit__(self, *exc):
        _end(self.proc)
        self.proc.stdout.close()


# Keys by their KeyboardEvent.code: (key, windowsVirtualKeyCode).
KEYS = {
    'Enter': ('Enter', 13), 'Escape': ('Escape', 27), 'Tab': ('Tab', 9), 'Backspace': ('Backspace', 8),
    'Space': (' ', 32), 'ArrowUp': ('ArrowUp', 38), 'ArrowDown': ('ArrowDown', 40),
    'ArrowLeft': ('ArrowLeft', 37), 'ArrowRight': ('ArrowRight', 39), 'Home': ('Home', 36),
    'End': ('End', 35), 'PageUp': ('PageUp', 33), 'PageDown': ('PageDown', 34),
    'AltLeft': ('Alt', 18), 'AltRight': ('AltGraph', 18), 'ShiftLeft': ('Shift', 16),
    'ControlLeft': ('Control', 17), 'Pause': ('Pause', 19),
}
KEYS.update({'F%d' % n: ('F%d' % n, 111 + n) for n in range(1, 13)})
KEYS.update({'Key' + c: (c.lower(), ord(c)) for c in 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'})
KEYS.update({'Digit%d' % n: (str(n), 48 + n) for n in range(10)})

MODIFIERS = {'Alt': 1, 'Ctrl': 2, 'Meta': 4, 'Shift': 8}


class Page:
    """One tab, spoken to over its DevTools websocket."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60)
        self.next_id = 0
        self.events = []

    def send(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({'id': mine, 'method': method, 'params': params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get('id') == mine:
                if 'error' in msg:
                    raise CdpError('%s: %s' % (method, msg['error']))
                return msg.get('result', {})
            if 'method' in msg:
                self.events.append(msg)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (promises are awaited)."""
        r = self.send('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in r:
            raise CdpError('%s: %s' % (expression, r['exceptionDetails'].get('exception', {})
                                       .get('description', r['exceptionDetails'].get('text'))))
        return r['result'].get('value')

    def navigate(self, url):
        self.send('Page.enable')
        self.send('Page.navigate', url=url)

    def wait_for(self, expression, timeout_s=60, what=None, navigating=False):
        """Polls a JavaScript condition until it holds; fails naming it after timeout_s. While
        `navigating`, an evaluation cut short by the page going away counts as not yet."""
        deadline = time.monotonic() + timeout_s
        while True:
            try:
                value = self.evaluate(expression)
            except CdpError as e:
                if not navigating or 'navigated or closed' not in str(e):
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise CdpError('timed out waiting for %s' % (what or expression))
            time.sleep(0.05)

    def key(self, code, key=None, modifiers=(), down=True, up=True):
        """A key pressed and released on the focused element, as the keyboard sends it."""
        name, vk = KEYS.get(code, (key, 0))
        key = key if key is not None else name
        mods = sum(MODIFIERS[m] for m in modifiers)
        text = key if len(key) == 1 else ''
        params = dict(code=code, key=key, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                      modifiers=mods)
        if down:
            self.send('Input.dispatchKeyEvent', type='keyDown' if text else 'rawKeyDown',
                      text=text, unmodifiedText=text, **params)
        if up:
            self.send('Input.dispatchKeyEvent', type='keyUp', **params)

    def png(self, expression):
        """The bytes of a PNG that an expression gives as a data: URL."""
        url = self.evaluate(expression)
        return base64.b64decode(url.split(',', 1)[1])

    def close(self):
        self.ws.close()


class Browser:
    """Headless Chromium with its own profile, listening for DevTools on a port it picks."""

    def __init__(self, width=1000, height=600, extra_args=()):
        self.args = ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
                     '--no-default-browser-check', '--autoplay-policy=no-user-gesture-required',
                     '--window-size=%d,%d' % (width, height), *extra_args]
        self.proc = None
        self.profile = None
        self.port = None
        self.pages = []

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix='brolik-chromium-')
        self.proc = subprocess.Popen(
            [CHROMIUM, *self.args, '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
             '--user-data-dir=' + self.profile, 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_ends_with_its_starter)
        active = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + 60
        while not (os.path.exists(active) and open(active).read().count('\n') >= 1):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.__exit__()
                raise CdpError('chromium did not start')
            time.sleep(0.05)
        self.port = int(open(active).read().split('\n')[0])
        return self

    def open(self, url):
        """The browser's first tab, navigated to url."""
        with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % self.port, timeout=30) as r:
            targets = [t for t in json.load(r) if t.get('type') == 'page']
        page = Page(targets[0]['webSocketDebuggerUrl'])
        self.pages.append(page)
        page.navigate(url)
        return page

    def __exit__(self, *exc):
        for page in self.pages:
            try:
                page.close()
            except Exception:
                pass
        if self.proc:
            _end(self.proc)
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
