"""The site with no network, and a site built anew: its service worker (sw.js, made by the build).

    offline_test.py SITE SCREENSHOT OUT_DIR CMAKE

1. The page loaded once, its worker installed with every file of the site; the server stopped;
   the page loaded again shows the title (against the headless machine's picture), and a file the
   site does not have is not to be had (the network is really gone).
2. A copy of the site, served from a folder above it: loaded, then one file changed and the
   worker made again (hosts/web/page/service_worker.cmake, as the build runs it). A page of the old
   site (its text contents) finds the new worker and has it installed beside the old, which goes on
   serving that page the old file;
   once no page of the old site is open the new cache replaces the old, and the next visit gets
   the changed file.
Exit status 77 (skipped) when the site has not been built.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

PAGE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'hosts', 'web', 'page')
TITLE_AREAS = [[0, 0, 720, 13 * 16], [0, 14 * 16, 720, 400]]

# The worker's cache: its name and how many files it holds, once the worker is active.
KEPT = '''(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  if (!r || !r.active || r.active.state !== 'activated') return null;
  const names = (await caches.keys()).filter((n) => n.startsWith('brolik7-'));
  if (names.length !== 1) return null;
  return [names[0], (await (await caches.open(names[0])).keys()).length];
})()'''


def worker_of(site):
    text = open(os.path.join(site, 'sw.js'), encoding='utf-8').read()
    name = re.search(r"const CACHE = '([^']+)'", text).group(1)
    return name, len(re.findall(r"^  \['", text, re.M))


def wait_kept(page, site, what):
    name, count = worker_of(site)
    page.wait_for('(%s).then((k) => k !== null && k[0] === %r && k[1] === %d)' % (KEPT, name, count), 60,
                  what=what)
    return name


def offline(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        url = site.url('index.html?time=0')
        page = browser.open(url)
        page.wait_for('window.brolik && window.brolik.presents > 0', 60, what='the first load')
        wait_kept(page, site_dir, 'the worker to keep the site')
        site.stop()
        page.navigate('about:blank')
        page.wait_for('location.href === "about:blank"', 30)
        page.navigate(url)
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                      what='the page with no server', navigating=True)
        if not page.evaluate('fetch("not-in-the-site.txt").then(() => false, () => true)'):
            raise Mismatch('offline: a file outside the site was still fetched: the server is not gone')
        if page.evaluate('window.brolik.error') is not None:
            raise Mismatch('offline: the page failed: %s' % page.evaluate('window.brolik.error'))
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        s.expect('title-offline', areas=TITLE_AREAS, refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])


def replaced(site_dir, cmake):
    work = tempfile.mkdtemp(prefix='brolik-site-update-')
    try:
        folder = os.path.join(work, 'site')
        shutil.copytree(site_dir, folder)
        with open(os.path.join(work, 'outside.html'), 'w') as f:
            f.write('<!DOCTYPE html><title>outside</title>')
        with browser_run.served(work) as (site, browser):
            url = site.url('site/index.html?time=0')
            page = browser.open(url)
            page.wait_for('window.brolik && window.brolik.presents > 0', 60, what='the first load')
            old = wait_kept(page, folder, 'the first worker to keep the site')

            with open(os.path.join(folder, 'page.css'), 'a') as f:
                f.write('/* built anew */\n')
            subprocess.run([cmake, '-DSITE=' + folder, '-DTEMPLATE=' + os.path.join(PAGE_DIR, 'sw.js.in'),
                            '-P', os.path.join(PAGE_DIR, 'service_worker.cmake')], check=True, timeout=60)
            new, count = worker_of(folder)
            if new == old:
                raise Mismatch('update: the cache keeps its name with a file changed (%s)' % new)

            # A page of the old site, the contents of its text, open while the new site comes.
            page.navigate(site.url('site/text/index.html'))
            page.wait_for('document.readyState === "complete" && !!navigator.serviceWorker.controller', 60,
                          what='a page of the old site', navigating=True)
            page.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update())')
            page.wait_for('navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)', 60,
                          what='the new worker installed and waiting')
            names = page.evaluate('caches.keys()')
            if sorted(names) != sorted([old, new]):
                raise Mismatch('update: with the old page open the caches are %s, not the old and the new' % names)
            if 'built anew' in page.evaluate('fetch("../page.css").then((r) => r.text())'):
                raise Mismatch('update: the open page of the old site was given the new file')

            page.navigate(site.url('outside.html'))
            page.wait_for('caches.keys().then((n) => n.length === 1 && n[0] === %r)' % new, 60,
                          what='the new cache to replace the old')
            page.navigate(url)
            page.wait_for('window.brolik && window.brolik.presents > 0', 60, what='the visit after', navigating=True)
            page.wait_for('(%s).then((k) => k !== null && k[0] === %r && k[1] === %d)' % (KEPT, new, count), 60,
                          what='the new worker active')
            if 'built anew' not in page.evaluate('fetch("page.css").then((r) => r.text())'):
                raise Mismatch('update: the visit after the update does not get the changed file')
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(site_dir, screenshot, out_dir, cmake):
    offline(site_dir, screenshot, out_dir)
    replaced(site_dir, cmake)
    return 'the page comes back with no server, and a site built anew replaces the old cache'


def main():
    return browser_run.main(__doc__, run, 4, built='sw.js')


if __name__ == '__main__':
    sys.exit(main())
