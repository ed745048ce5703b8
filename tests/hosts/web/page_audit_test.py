"""What a page audit looks at: the description, layout shifts, landmarks, compressed files.

    page_audit_test.py SITE

Each page of the program (index.html, kit-demo.html) has a meta description and nothing but
landmarks at the top of its body (the key bar inside the main part). Loaded in headless Chromium
at a desktop's size (where the screen is shown at twice its size) and as a 390x844 phone, the
magazine's page records no layout shift from its load until its title has settled
(PerformanceObserver's layout-shift entries, observed from before the page's own scripts). Beside each file of the site that compresses (to
nine tenths of its size or less) stand NAME.gz and NAME.br holding the same bytes; beside the
others neither. Exit status 77 (skipped) when the site has not been built.
"""

import gzip
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

PAGES = ['index.html', 'kit-demo.html']
LANDMARKS = {'HEADER', 'MAIN', 'NAV', 'FOOTER', 'ASIDE'}
NOT_SHOWN = {'SCRIPT', 'NOSCRIPT', 'TEMPLATE'}

PAGE_FACTS = '''(() => {
  const meta = document.querySelector('meta[name="description"]');
  const outside = [...document.body.children].filter((e) => !%s.includes(e.nodeName) && !%s.includes(e.nodeName))
    .map((e) => e.nodeName + (e.id ? '#' + e.id : ''));
  const keys = document.getElementById('keys');
  return { description: meta ? meta.getAttribute('content') : null, outside,
           keysIn: keys && keys.closest('main') ? 'main' : null };
})()''' % (sorted(LANDMARKS), sorted(NOT_SHOWN))

# Installed before the page's own scripts run: every layout shift from the load on.
SHIFTS = '''window.testShifts = [];
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) {
    window.testShifts.push({ value: e.value, at: e.startTime, input: e.hadRecentInput,
                             what: e.sources.map((s) => s.node ? s.node.nodeName + '#' + (s.node.id || '') : '?').join(' ') });
  }
}).observe({ type: 'layout-shift', buffered: true });'''

def check_pages(browser, server):
    problems = []
    page = browser.open('about:blank')
    for name in PAGES:
        page.navigate(server.url(name + '?time=0'))
        page.wait_for('window.brolik && window.brolik.presents > 0', 60, what=name, navigating=True)
        got = page.evaluate(PAGE_FACTS)
        if not got['description'] or len(got['description']) < 50:
            problems.append('%s: no meta description worth the name: %r' % (name, got['description']))
        if got['outside']:
            problems.append('%s: outside any landmark: %s' % (name, got['outside']))
        if got['keysIn'] != 'main':
            problems.append('%s: the key bar is not inside the main part' % name)
    return problems


def check_shifts(browser, server, size, phone):
    page = browser.open('about:blank')
    if phone:
        page.send('Emulation.setDeviceMetricsOverride', width=390, height=844, deviceScaleFactor=3, mobile=True)
        page.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    page.send('Page.enable')
    page.send('Page.addScriptToEvaluateOnNewDocument', source=SHIFTS)
    page.navigate(server.url('index.html?time=0'))
    # The title's prompt read: it has stood still for half a second of the machine's clock, well
    # after the first frame.
    page.wait_for('window.brolik && window.brolik.announced.includes("Naciśnij dowolny klawisz")', 60,
                  what='the title settled', navigating=True)
    shifts = page.evaluate('window.testShifts')
    scale = page.evaluate('document.getElementById("screen").getBoundingClientRect().width / 720')
    problems = []
    if shifts:
        problems.append('%s: the page moved after its first frame: %r' % (size, shifts))
    if not phone and scale < 2:
        problems.append('%s: the screen is not shown at twice its size (%.2f): no shift was tried' % (size, scale))
    return problems


def brotli_bytes(path):
    return subprocess.run(['brotli', '--decompress', '--stdout', path], capture_output=True, check=True,
                          timeout=60).stdout


def check_compressed(site):
    problems = []
    checked = 0
    for folder, _, files in os.walk(site):
        for name in sorted(files):
            if name.endswith(('.gz', '.br')):
                if not os.path.isfile(os.path.join(folder, name[:-3])):
                    problems.append('%s: no file beside it' % os.path.relpath(os.path.join(folder, name), site))
                continue
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                data = f.read()
            compresses = len(gzip.compress(data, 9)) <= len(data) * 9 // 10
            copies = [os.path.isfile(path + '.gz'), os.path.isfile(path + '.br')]
            where = os.path.relpath(path, site)
            if copies != [compresses, compresses]:
                problems.append('%s: %s, its .gz and .br: %r' % (where, 'compresses' if compresses else 'does not compress',
                                                                copies))
                continue
            if not compresses:
                continue
            with gzip.open(path + '.gz', 'rb') as f:
                if f.read() != data:
                    problems.append('%s.gz: not the same bytes' % where)
            if brotli_bytes(path + '.br') != data:
                problems.append('%s.br: not the same bytes' % where)
            checked += 1
    if checked < 20:
        problems.append('only %d files of the site compress: the site is not all there' % checked)
    return problems


def run(site):
    problems = check_compressed(site)
    with browser_run.served(site, width=1600, height=1000) as (server, browser):
        problems += check_pages(browser, server)
        problems += check_shifts(browser, server, 'desktop 1600x1000', False)
    with browser_run.served(site) as (server, browser):
        problems += check_shifts(browser, server, 'phone 390x844', True)
    if problems:
        raise AssertionError('\n'.join(problems + ['%d problems an audit would find' % len(problems)]))
    return 'described, in landmarks, still after the first frame, every file that compresses beside .gz and .br'


def brotli_missing(site):
    return None if shutil.which('brotli') else 'brotli is missing (apt-get install brotli): skipped'


def main():
    return browser_run.main(__doc__, run, 1, built='viewer-web.wasm', also_needs=brotli_missing)


if __name__ == '__main__':
    sys.exit(main())
