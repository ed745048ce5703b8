"""What a screen reader finds on the magazine's page: the screen's text in the accessibility tree.

    screen_reader_test.py SITE SCRIPT_RUNNER DUMP_ISSUE

Headless Chromium's own accessibility tree (Accessibility.getFullAXTree), as a screen reader gets
it. On the title (which polls for its key) it must hold the prompt once it stands still; in the
menu after Down the selected entry (the second article's title and author, as the headless
machine shows them in the menu's bar), announced with its place in its list; in an article, the
article's own lines (as dump_issue reads them from brl1.dat); after Down there, the line that came
into view announced. Nowhere may it hold the background pattern's or the frames' characters. The
link to the text comes first in the keyboard's order and in the tree. Exit status 77 (skipped) when
the site has not been built.
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

# What brolik.fnt draws decoration over: the background pattern's six codes as code page 852 reads
# them, and the frames, shades and blocks.
DECORATION = re.compile('[Çüéâäů\u2500-\u259f\u25a0]')


def spoken(text):
    return ' '.join(text.split())


def headless_screen(site, script_runner, keys):
    out = subprocess.run([script_runner, '-'], input=keys + '\n', text=True, cwd=site, capture_output=True,
                         check=True, timeout=120).stdout
    return json.loads(out.splitlines()[-1])['text']


def tree_texts(page):
    """The names of the tree's text nodes, in tree order, and those under the live region."""
    nodes = page.send('Accessibility.getFullAXTree')['nodes']
    by_id = {n['nodeId']: n for n in nodes}
    texts, live = [], []
    for n in nodes:
        if n.get('ignored') or n.get('role', {}).get('value') not in ('StaticText', 'link'):
            continue
        name = n.get('name', {}).get('value', '')
        if not name:
            continue
        texts.append((n['role']['value'], name))
        up = by_id.get(n.get('parentId'))
        while up is not None:
            if any(p['name'] == 'live' and p['value']['value'] == 'polite' for p in up.get('properties', [])):
                live.append(name)
                break
            up = by_id.get(up.get('parentId'))
    return texts, live


def check_clean(texts, where):
    for _, name in texts:
        if DECORATION.search(name):
            raise AssertionError('%s: the tree reads decoration: %r' % (where, name))


def run(site, script_runner, dump_issue):
    with browser_run.served(site) as (server, browser):
        page = browser.open(server.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the module to start')
        page.send('Accessibility.enable')

        first = page.evaluate('''[...document.querySelectorAll('a[href], button, [tabindex]')]
            .filter((e) => e.tabIndex >= 0 && e.getClientRects().length > 0)[0].id''')
        if first != 'text-version':
            raise AssertionError('the first stop of the keyboard is #%s, not the link to the text' % first)
        texts, _ = tree_texts(page)
        links = [name for role, name in texts if role == 'link']
        if not links or links[0] != 'Wersja tekstowa':
            raise AssertionError('the first link in the tree is not "Wersja tekstowa": %s' % links[:3])

        # The title polls for its key: its prompt is read once it stands still.
        page.wait_for('window.brolik.announced.includes("Naciśnij dowolny klawisz")', 60,
                      what='the title\'s prompt read')
        texts, live = tree_texts(page)
        check_clean(texts, 'title')
        if 'Naciśnij dowolny klawisz' not in live:
            raise AssertionError('title: the live region does not say its prompt: %s' % live)

        # The menu, then its second entry.
        page.key('Space')
        page.wait_for('window.brolik.announced.length > 0', 60, what='the menu read')
        page.key('ArrowDown')
        menu = headless_screen(site, script_runner, 'Space Down')
        entry = spoken(menu[3][29:77])
        said = 'Artykuł 2 z 4: ' + entry
        page.wait_for('window.brolik.announced.includes(%s)' % json.dumps(said), 60,
                      what='the second entry announced')
        texts, live = tree_texts(page)
        check_clean(texts, 'menu')
        if said not in live:
            raise AssertionError('menu: the live region does not say %r: %s' % (entry, live))
        if not any(name == entry or entry in name for _, name in texts):
            raise AssertionError('menu: the selected entry %r is not in the tree' % entry)

        # The first article of the first section.
        page.key('ArrowUp')
        page.key('Enter')
        lines = [spoken(l) for l in subprocess.run([dump_issue, os.path.join(site, 'brl1.dat'), '0'],
                                                    capture_output=True, check=True, timeout=60)
                 .stdout.decode('utf-8').splitlines()]
        lines = [l for l in lines if l]
        page.wait_for('window.brolik.announced.includes(%s)' % json.dumps(lines[1]), 60, what='the article read')
        texts, _ = tree_texts(page)
        check_clean(texts, 'article')
        names = [name for _, name in texts]
        shown = [l for l in lines[:12] if l in names]
        if len(shown) < 10:
            raise AssertionError('article: of its first 12 lines the tree holds %d: %s' % (len(shown), shown))
        # Down brings the next line of the text into view (a blank one first, which says nothing):
        # the first line not shown yet must be announced, alone.
        coming = next(l for l in lines if l not in names)
        downs = next(k for k in range(1, 6)
                     if any(coming in spoken(row) for row in headless_screen(site, script_runner,
                                                                              'Space Enter' + ' Down' * k)))
        for _ in range(downs):
            page.key('ArrowDown')
        page.wait_for('window.brolik.announced.includes(%s)' % json.dumps(coming), 60,
                      what='the line that came into view')
        texts, live = tree_texts(page)
        check_clean(texts, 'article scrolled')
        if coming not in live or any(name in names and name in lines for name in live):
            raise AssertionError('article scrolled: the live region does not say only the new line %r: %s'
                                 % (coming, live))
    return 'the menu\'s selected entry and the article\'s lines are in the accessibility tree, no decoration'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
