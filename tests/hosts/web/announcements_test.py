"""What the magazine's page announces to a screen reader (its live region), and what it does not.

    announcements_test.py SITE SCRIPT_RUNNER

Headless Chromium; every change of the live region is recorded as it happens. Through the title,
the menu, an article, the help and the authors' pages:

- the title line (row 0) and the key lines (row 24), whole rows in a colour of their own, are
  never announced as selected, neither as a chosen entry ("Zaznaczone: ...") nor as a list's
  entry ("Dział 1 z 8: ...", "Artykuł 2 z 4: ..."), while the menu's bar is, as its list's entry;
- a key that changes nothing on the screen (Up, PgUp and Home on the first entry of the first
  section) announces nothing, once the program has read the screen after it; the Down after
  them does.

The rows 0 and 24 of each screen are the headless machine's (viewer-script, on the same keys).
Exit status 77 (skipped) when the site has not been built.
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

# Every announcement as made, and how many times the program read the screen.
RECORD_JS = r'''
(() => {
  window.testSaid = [];
  const announcer = document.getElementById('announce');
  new MutationObserver(() => {
    window.testSaid.push([...announcer.children].map((p) => p.textContent));
  }).observe(announcer, { childList: true, subtree: true, characterData: true });
  window.testReads = 0;
  const reading = Module.page.screenRead;
  Module.page.screenRead = (...args) => { ++window.testReads; return reading(...args); };
  return true;
})()
'''

KEYS = [('Space', 'Space'), ('ArrowDown', 'Down'), ('Enter', 'Enter'), ('ArrowDown', 'Down'), ('Escape', 'Esc'),
        ('F1', 'F1'), ('Escape', 'Esc'), ('Space', 'Space'), ('PageDown', 'PgDn'), ('Escape', 'Esc'),
        ('ArrowUp', 'Up')]
# At the menu's first entry of its first section, these change nothing.
NOTHING = [('ArrowUp', 'Up'), ('PageUp', 'PgUp'), ('Home', 'Home')]


# What announces an entry as selected: a chosen entry outside the lists, or a list's current entry
# (the page's names for the menu's two lists, its place and its text).
SELECTED = re.compile(r'^(?:Zaznaczone|(?:Dział|Artykuł) \d+ z \d+): (.*)$')


def spoken(text):
    return ' '.join(text.split())


def status_rows(script_runner, site, keys):
    """Rows 0 and 24 of every screen the headless machine rested on, spoken."""
    out = subprocess.run([script_runner, '-'], input=' '.join(keys) + '\n', text=True, cwd=site,
                         capture_output=True, check=True, timeout=120).stdout
    rows = set()
    for line in out.splitlines():
        text = json.loads(line)['text']
        rows.update(spoken(text[r]) for r in (0, 24))
    return rows - {''}


def key_read(page, code):
    """A key, and the program's next reading of the screen after it."""
    reads = page.evaluate('window.testReads')
    page.key(code)
    page.wait_for('window.testReads > %d' % reads, 60, what='the screen read after %s' % code)


def run(site, script_runner):
    with browser_run.served(site) as (server, browser):
        page = browser.open(server.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the module to start')
        page.evaluate(RECORD_JS)
        page.wait_for('window.brolik.announced.includes("Naciśnij dowolny klawisz")', 60, what='the title\'s prompt')
        for code, _ in KEYS:
            key_read(page, code)
        said = page.evaluate('window.testSaid')
        lines = [line for announcement in said for line in announcement]
        selected = [m.group(1) for m in map(SELECTED.match, lines) if m]
        # The first Down on the menu moves its bar to the second article of the four.
        if not any(line.startswith('Artykuł 2 z 4: ') for line in lines):
            raise AssertionError('the menu\'s bar was never announced: %s' % said)
        rows = status_rows(script_runner, site, [item for _, item in KEYS])
        for entry in selected:
            for row in rows:
                if entry and entry in row:
                    raise AssertionError('announced as selected: %r, of the status row %r' % (entry, row))

        for code, item in NOTHING:
            before = page.evaluate('[window.testSaid.length, window.brolik.announced]')
            key_read(page, code)
            after = page.evaluate('[window.testSaid.length, window.brolik.announced]')
            if after != before:
                raise AssertionError('%s, which changes nothing, announced %s' % (item, page.evaluate(
                    'window.testSaid.slice(%d)' % before[0])))
        count = page.evaluate('window.testSaid.length')
        key_read(page, 'ArrowDown')
        page.wait_for('window.testSaid.length > %d' % count, 30, what='the Down after them announced')
    return 'no status row announced as selected, and a key that changes nothing announces nothing'


def main():
    return browser_run.main(__doc__, run, 2, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
