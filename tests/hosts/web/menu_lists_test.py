"""A screen reader on the magazine's menu: two lists, the sections and then the articles.

    menu_lists_test.py SITE SCRIPT_RUNNER

Headless Chromium's own accessibility tree (Accessibility.getFullAXTree), as a screen reader gets
it. At the menu it must hold a list named "Działy" with the eight sections and after it a list
named "Artykuły" with the first section's articles, each entry as the headless machine shows it
in its box, the chosen one marked current; no text of the tree may run across both boxes (a
section's name and an article's title in one line), nor under the end question, whose lines alone
are said then. The live region says the current section and article when they change: both after
PgDn, the article alone after Down. Exit status 77 (skipped) when the site has not been built.
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402


def spoken(text):
    return ' '.join(text.split())


def headless_lists(site, script_runner, keys):
    """The sections' and the articles' boxes of the headless machine's menu after `keys`."""
    out = subprocess.run([script_runner, '-'], input=keys + '\n', text=True, cwd=site, capture_output=True,
                         check=True, timeout=120).stdout
    rows = json.loads(out.splitlines()[-1])['text']
    sections = [spoken(row[3:22]) for row in rows[2:10]]
    articles = []
    for row in rows[2:24]:
        entry = spoken(row[29:77])
        if not entry or row[28] != '║':
            break
        articles.append(entry)
    return sections, articles


def tree_lists(page):
    """The tree's lists, in tree order: (name, entries, its text nodes' names all over the tree)."""
    nodes = page.send('Accessibility.getFullAXTree')['nodes']
    by_id = {n['nodeId']: n for n in nodes}

    def texts(node):
        if node.get('role', {}).get('value') == 'StaticText':
            return [node.get('name', {}).get('value', '')]
        return [t for c in node.get('childIds', []) if c in by_id for t in texts(by_id[c])]

    lists = [(n.get('name', {}).get('value'), [spoken(' '.join(texts(by_id[c]))) for c in n.get('childIds', [])
                                               if by_id.get(c, {}).get('role', {}).get('value') == 'listitem'])
             for n in nodes if n.get('role', {}).get('value') == 'list' and not n.get('ignored')]
    statics = [n.get('name', {}).get('value', '') for n in nodes if n.get('role', {}).get('value') == 'StaticText']
    return lists, statics


def check_menu(page, site, script_runner, keys, where):
    sections, articles = headless_lists(site, script_runner, keys)
    lists, statics = tree_lists(page)
    named = [name for name, _ in lists]
    if named[:2] != ['Działy', 'Artykuły']:
        raise AssertionError('%s: the tree\'s lists are %r, not the sections and then the articles' % (where, named))
    if lists[0][1] != sections or lists[1][1] != articles:
        raise AssertionError('%s: the lists read %r, not the boxes %r' % (where, lists[:2], (sections, articles)))
    for text in statics:
        if any(s in text for s in sections) and any(a in text for a in articles):
            raise AssertionError('%s: one text runs across both lists: %r' % (where, text))
    current = page.evaluate('[...document.querySelectorAll("#screen-text ul")].map((ul) => '
                            '[...ul.children].findIndex((li) => li.getAttribute("aria-current") === "true"))')
    return sections, articles, current


def wait_said(page, lines, what):
    page.wait_for('%s.every((line) => window.brolik.announced.includes(line))' % json.dumps(lines), 60, what=what)


def run(site, script_runner):
    with browser_run.served(site) as (server, browser):
        page = browser.open(server.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready', 60, what='the module to start')
        page.send('Accessibility.enable')
        page.wait_for('window.brolik.announced.includes("Naciśnij dowolny klawisz")', 60, what='the title')

        page.key('Space')
        sections, articles = headless_lists(site, script_runner, 'Space')
        wait_said(page, ['Dział 1 z 8: ' + sections[0], 'Artykuł 1 z %d: %s' % (len(articles), articles[0])],
                  'the menu\'s section and article said')
        _, _, current = check_menu(page, site, script_runner, 'Space', 'menu')
        if current != [0, 0]:
            raise AssertionError('menu: the entries marked current are %r, not the first of each' % current)

        # PgDn: another section, so both the section and its first article are said.
        page.key('PageDown')
        sections, articles = headless_lists(site, script_runner, 'Space PgDn')
        said = ['Dział 2 z 8: ' + sections[1], 'Artykuł 1 z %d: %s' % (len(articles), articles[0])]
        wait_said(page, said, 'the second section said')
        check_menu(page, site, script_runner, 'Space PgDn', 'second section')

        # Down: the same section, another article; the section is not said again.
        page.key('ArrowDown')
        said = ['Artykuł 2 z %d: %s' % (len(articles), articles[1])]
        wait_said(page, said, 'the second article said')
        announced = page.evaluate('window.brolik.announced')
        if any(line.startswith('Dział') for line in announced):
            raise AssertionError('Down: the section is said again though it did not change: %r' % announced)
        _, _, current = check_menu(page, site, script_runner, 'Space PgDn Down', 'second article')
        if current != [1, 1]:
            raise AssertionError('second article: the entries marked current are %r' % current)

        # Under the end question the bars are gone: the two boxes are still read apart, and
        # what the question adds is said, not the menu again.
        page.key('Escape')
        wait_said(page, ['Na pewno?'], 'the end question')
        _, statics = tree_lists(page)
        for text in statics:
            if any(s in text for s in sections) and any(a in text for a in articles):
                raise AssertionError('end question: one text runs across both boxes: %r' % text)
        announced = page.evaluate('window.brolik.announced')
        if any(a in line for a in articles for line in announced):
            raise AssertionError('end question: the menu is said again: %r' % announced)
    return 'the menu reads as two lists, its current section and article said as they change'


def main():
    return browser_run.main(__doc__, run, 2, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
