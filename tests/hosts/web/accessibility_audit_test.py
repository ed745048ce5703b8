"""The pages under axe-core's accessibility rules: no violation, on a desktop and on a phone.

    accessibility_audit_test.py SITE AXE_MIN_JS

axe-core (from npm: scripts/setup.sh installs it into build/npm) run in headless Chromium over
the magazine's page at its title and at its menu (the screen's text layer then holds its lists),
the kit demo's page, and three text pages (the help, the authors, an article with a table kept in
its columns), each at a desktop's size and as a 390x844 phone. Any violation fails, named with
its rule and the first elements it found. Exit status 77 (skipped) when the site has not been
built or axe-core is not installed.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

TITLE = 'window.brolik.announced.includes("Naciśnij dowolny klawisz")'

# (address, what it shows first, keys pressed then, what it shows after them)
PAGES = [
    ('index.html?time=0', TITLE, [], 'true'),
    ('index.html?time=0', TITLE, ['Space'], 'window.brolik.announced.some((line) => line.startsWith("Artykuł 1 z"))'),
    ('kit-demo.html?time=0', 'window.brolik.presents > 0', [], 'true'),
    ('text/help.html', 'true', [], 'true'),
    ('text/authors.html', 'true', [], 'true'),
    ('text/s3-02.html', 'document.querySelector("pre[tabindex]") !== null', [], 'true'),
]

SIZES = [('desktop', None), ('phone', dict(width=390, height=844, deviceScaleFactor=3, mobile=True))]

AUDIT = '''axe.run(document, { resultTypes: ['violations'] }).then((r) => r.violations.map((v) =>
  ({ rule: v.id, impact: v.impact, nodes: v.nodes.slice(0, 3).map((n) => n.target.join(' ')) })))'''


def run(site, axe_path):
    with open(axe_path, encoding='utf-8') as f:
        axe = f.read()
    problems = []
    for size, metrics in SIZES:
        with browser_run.served(site, width=1280, height=800) as (server, browser):
            page = browser.open('about:blank')
            if metrics:
                page.send('Emulation.setDeviceMetricsOverride', **metrics)
                page.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
            for address, first, keys, then in PAGES:
                where = ' '.join([size, address] + keys)
                page.navigate(server.url(address))
                page.wait_for('document.readyState === "complete" && (%s)' % first, 60, what=where, navigating=True)
                for key in keys:
                    page.key(key)
                page.wait_for(then, 60, what=where)
                page.evaluate(axe + '\n;true')
                for v in page.evaluate(AUDIT):
                    problems.append('%s: %s (%s) at %s' % (where, v['rule'], v['impact'], json.dumps(v['nodes'])))
    if problems:
        raise AssertionError('\n'.join(problems + ['%d accessibility violations' % len(problems)]))
    return 'no accessibility violation on %d pages at %d sizes' % (len(PAGES), len(SIZES))


def axe_missing(site, axe_path):
    if os.path.isfile(axe_path):
        return None
    return '%s is missing (scripts/setup.sh installs axe-core from npm): skipped' % axe_path


def main():
    return browser_run.main(__doc__, run, 2, built='viewer-web.wasm', also_needs=axe_missing)


if __name__ == '__main__':
    sys.exit(main())
