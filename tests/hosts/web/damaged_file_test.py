"""A served file whose bytes are not those the site was built with (one byte flipped after the
build listed it): the page names it and never runs it, the service worker leaves no half-filled
cache behind, and what it already keeps is not fetched again.

    damaged_file_test.py SITE SCRIPT_RUNNER CMAKE

In two copies of the site, each on an origin of its own (a server and a browser of its own):
1. brl3.dat damaged on a first visit (the headless `viewer-script` finds nothing wrong with it:
   its chunks still add up): the page shows one line naming it, as the native viewer names a
   damaged file, the program is not given it and starts all the same; the worker's install fails
   and leaves no cache. Fixed, the next visit installs the worker with the whole site.
2. The worker's cache loses brl3.dat and the server's is damaged: the worker refuses it (status
   502), the page names it; put right on the server, the worker keeps it again.
3. A site built anew with page.css changed, damaged after the build: the new worker's install
   fails, and the old cache, whole, is all there is (the old site's page runs on it). Put right,
   with viewer-web.wasm and brl1.dat (the same in both builds) gone from the server: the new
   worker installs, taking them from the old cache.
4. viewer-web.wasm damaged: the page says so and runs nothing.
Exit status 77 (skipped) when the site has not been built.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

PAGE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'hosts', 'web', 'page')
DAMAGED_LINE = 'plik /brl3.dat nie jest plikiem tego numeru (uszkodzony lub obcy)'

CACHES = "caches.keys().then((n) => n.filter((k) => k.startsWith('brolik7-')).sort())"
SHOWN = ('[window.brolik.fileProblems, document.getElementById("status").hidden, '
         'document.getElementById("status").innerText, window.brolik.error]')


class Folder:
    """The served copy of the site, whose files the test damages and puts right. Each write has
    a modification time of its own, later than the last, so that a browser revalidating its HTTP
    cache sees every change (the server compares whole seconds)."""

    def __init__(self, site, work):
        self.path = os.path.join(work, 'site')
        shutil.copytree(site, self.path)
        self.stamp = time.time()
        # Copies made now: the browser's HTTP cache holds them fresh for no time at all, so that
        # only the worker's own caches can spare a fetch.
        for folder, _, names in os.walk(self.path):
            for name in names:
                os.utime(os.path.join(folder, name), (self.stamp, self.stamp))
        self.good = {}

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data):
        with open(self.file(name), 'wb') as f:
            f.write(data)
        self.stamp = max(self.stamp + 2, time.time())
        os.utime(self.file(name), (self.stamp, self.stamp))

    def damage(self, name, back=2):
        """One byte flipped, `back` bytes from the end; the compressed copies, now older than
        the file, are no longer sent in its stead."""
        with open(self.file(name), 'rb') as f:
            data = bytearray(f.read())
        self.good.setdefault(name, bytes(data))
        data[len(data) - back] ^= 0x01
        self.write(name, bytes(data))

    def put_right(self, name):
        self.write(name, self.good.pop(name))

    def remove(self, name):
        for path in (self.file(name), self.file(name) + '.gz', self.file(name) + '.br'):
            if os.path.exists(path):
                os.remove(path)


def listed(folder):
    """The site's files with their SHA-256, as its build listed them."""
    with open(os.path.join(folder, 'SHA256SUMS'), encoding='utf-8') as f:
        return dict(reversed(line.rstrip('\n').split('  ', 1)) for line in f if line.strip())


# The files a cache holds, by their paths in the site, each with the SHA-256 of what it holds.
CACHED = '''(async () => {
  const cache = await caches.open(%r);
  const base = new URL('.', location.href).href;
  const held = {};
  for (const request of await cache.keys()) {
    const bytes = await (await cache.match(request)).arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    held[request.url.slice(base.length)] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
  }
  return held;
})()'''


def whole(page, name, wanted, what):
    """The cache `name` holds every file of `wanted` (path to SHA-256), and nothing else."""
    held = page.evaluate(CACHED % name)
    if held != wanted:
        wrong = sorted(set(held.items()) ^ set(wanted.items()))
        raise AssertionError('%s: the cache %s does not hold the site as built: %r' % (what, name, wrong[:6]))


def cache_of(folder):
    with open(os.path.join(folder, 'sw.js'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('const CACHE = '):
                return line.split("'")[1]
    raise AssertionError('no cache name in sw.js')


def load(page, url, what):
    """The page loaded anew, once it shows its first picture."""
    page.navigate('about:blank')
    page.wait_for('location.href === "about:blank"', 30)
    page.navigate(url)
    page.wait_for('window.brolik && window.brolik.presents > 0', 90, what=what, navigating=True)


def worker_ends(page, states, what):
    """The state the site's newest worker came to, one of `states`."""
    return page.wait_for('["failed"].concat(%r).includes(window.brolik.worker) && window.brolik.worker' % states,
                         90, what=what)


def updated(page, what):
    """The site's worker checked for a new one, as a browser does at a visit; what the new one
    came to: installed (and waiting for the old site's pages to go) or failed. The check's
    promise is kept once the new worker is installing."""
    if not page.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update())'
                         '.then(() => navigator.serviceWorker.getRegistration()).then((r) => !!r.installing)'):
        raise AssertionError('%s: no new worker installing' % what)
    page.wait_for('navigator.serviceWorker.getRegistration().then((r) => !r.installing)', 90, what=what)
    return page.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.waiting ? "installed" : "failed")')


def names_brl3(page, what):
    problems, hidden, text, error = page.evaluate(SHOWN)
    if problems != [DAMAGED_LINE] or hidden or DAMAGED_LINE not in text:
        raise AssertionError('%s: the page shows %r (%r), not the one line %r' % (what, problems, text, DAMAGED_LINE))
    if error is not None:
        raise AssertionError('%s: the magazine did not start: %s' % (what, error))
    given = page.evaluate('["brl3.dat", "brl2.dat"].map((n) => Module.FS.analyzePath("/" + n).exists)')
    if given != [False, True]:
        raise AssertionError('%s: the program was given brl3.dat and brl2.dat: %r, not only the good one'
                             % (what, given))


def native_finds_nothing(folder, script_runner):
    said = subprocess.run([script_runner, '-'], input='Space\n', text=True, cwd=folder, capture_output=True,
                          timeout=120, check=True).stderr
    named = [line for line in said.splitlines() if 'pliku' in line or 'plik ' in line]
    if named:
        raise AssertionError('the flipped byte is one the native check finds (%r): the case shows nothing' % named)


def first_visit_and_worker(folder, script_runner, cmake):
    folder.damage('brl3.dat')
    native_finds_nothing(folder.path, script_runner)
    with browser_run.served(folder.path) as (server, browser):
        url = server.url('index.html?time=0')
        page = browser.open('about:blank')
        load(page, url, 'the first visit with brl3.dat damaged')
        if worker_ends(page, ['activated'], 'the first install') != 'failed':
            raise AssertionError('first visit: the worker installed with a damaged brl3.dat')
        names_brl3(page, 'first visit')
        left = page.evaluate(CACHES)
        if left:
            raise AssertionError('first visit: the failed install left its cache: %r' % left)

        folder.put_right('brl3.dat')
        load(page, url, 'the visit after brl3.dat was put right')
        if worker_ends(page, ['activated'], 'the install with the site put right') != 'activated':
            raise AssertionError('put right: the worker did not install')
        old, first_build = cache_of(folder.path), listed(folder.path)
        whole(page, old, first_build, 'put right')
        if page.evaluate('window.brolik.fileProblems'):
            raise AssertionError('put right: the page still names %r' % page.evaluate('window.brolik.fileProblems'))

        # The cache loses brl3.dat; the server's is damaged.
        page.evaluate('caches.open(%r).then((c) => c.delete(new URL("brl3.dat", location.href).href))' % old)
        folder.damage('brl3.dat')
        load(page, url, 'the visit with brl3.dat gone from the cache and damaged on the server')
        if not page.evaluate('!!navigator.serviceWorker.controller'):
            raise AssertionError('damaged under the worker: the page is not the worker\'s')
        names_brl3(page, 'damaged under the worker')
        status = page.evaluate('fetch("brl3.dat").then((r) => r.status)')
        if status != 502:
            raise AssertionError('damaged under the worker: brl3.dat was answered with %s, not refused' % status)
        folder.put_right('brl3.dat')
        if page.evaluate('fetch("brl3.dat").then((r) => r.status)') != 200:
            raise AssertionError('put right under the worker: brl3.dat is not served')
        whole(page, old, first_build, 'put right under the worker')
        load(page, url, 'the old site whole again')

        # A site built anew with page.css changed, damaged after the build listed it, while the
        # old site's page is open (a visit would have the browser look for the new worker too,
        # by itself, and the page might only come to know of it after its end).
        with open(folder.file('page.css'), 'a') as f:
            f.write('/* built anew */\n')
        subprocess.run([cmake, '-DSITE=' + folder.path, '-DTEMPLATE=' + os.path.join(PAGE_DIR, 'sw.js.in'),
                        '-P', os.path.join(PAGE_DIR, 'service_worker.cmake')], check=True, timeout=60)
        new = cache_of(folder.path)
        folder.damage('page.css')
        if updated(page, 'the new worker with page.css damaged') != 'failed':
            raise AssertionError('update: the new worker installed with a damaged page.css')
        if page.evaluate(CACHES) != [old]:
            raise AssertionError('update: after the failed install the caches are %r, not the old one alone'
                                 % page.evaluate(CACHES))
        whole(page, old, first_build, 'update failed')
        if page.evaluate('window.brolik.fileProblems'):
            raise AssertionError('update: the old site, served whole, names %r'
                                 % page.evaluate('window.brolik.fileProblems'))

        folder.put_right('page.css')
        folder.remove('viewer-web.wasm')
        folder.remove('brl1.dat')
        if updated(page, 'the new worker, put right') != 'installed':
            raise AssertionError('update: the new worker fetched again what the old cache holds (the server has '
                                 'no viewer-web.wasm or brl1.dat now)')
        whole(page, new, listed(folder.path), 'update put right')


def damaged_module(folder):
    folder.damage('viewer-web.wasm', back=40)
    with browser_run.served(folder.path) as (server, browser):
        page = browser.open(server.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.error !== null', 60, what='the damaged module named')
        error, presents, text = page.evaluate('[window.brolik.error, window.brolik.presents, '
                                              'document.getElementById("status").innerText]')
        if 'viewer-web.wasm' not in error or 'Błąd: ' + error not in text:
            raise AssertionError('damaged module: the page says %r (%r)' % (error, text))
        if presents != 0 or page.evaluate('window.brolik.ready'):
            raise AssertionError('damaged module: it ran (%d pictures)' % presents)
    folder.put_right('viewer-web.wasm')


def run(site, script_runner, cmake):
    work = tempfile.mkdtemp(prefix='brolik-damaged-site-')
    try:
        first_visit_and_worker(Folder(site, os.path.join(work, 'a')), script_runner, cmake)
        damaged_module(Folder(site, os.path.join(work, 'b')))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return ('a damaged file is named and not run, a failed install leaves no cache, '
            'and what the old cache holds is not fetched again')


def main():
    return browser_run.main(__doc__, run, 3, built='sw.js')


if __name__ == '__main__':
    sys.exit(main())
