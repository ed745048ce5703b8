"""The help and authors' text pages on a phone: they flow like the articles, with no sideways scroll.

    help_authors_pages_test.py SITE

text/help.html and text/authors.html in headless Chromium as a 390x844 phone. Neither page is
wider than the screen, and nothing in it but a preformatted block (a table kept in its columns)
is wider than its box: the text flows, most of its words outside such blocks (all of the help's).
A block that scrolls sideways is a stop of the keyboard with a name, reached by Tab, and the
arrow key scrolls it. Exit status 77 (skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
import cdp  # noqa: E402

PHONE = dict(width=390, height=844, deviceScaleFactor=3, mobile=True)

# (page, the least share of its words that flow outside preformatted blocks)
PAGES = [('help.html', 1.0), ('authors.html', 0.9)]

MEASURE = r'''(() => {
  const words = (e) => e.textContent.split(/\s+/).filter((w) => w !== '').length;
  const main = document.querySelector('main');
  const wide = [...main.querySelectorAll('*')].filter((e) => e.scrollWidth > e.clientWidth + 1 &&
                                                              getComputedStyle(e).overflowX === 'visible');
  const scrolling = [...main.querySelectorAll('pre')].filter((pre) => pre.scrollWidth > pre.clientWidth + 1);
  return { width: document.documentElement.scrollWidth, screen: innerWidth,
           wide: wide.map((e) => e.nodeName + ': ' + e.textContent.slice(0, 40)),
           words: words(main), kept: [...main.querySelectorAll('pre')].reduce((n, pre) => n + words(pre), 0),
           scrolling: scrolling.map((pre) => ({ tabIndex: pre.tabIndex, label: pre.getAttribute('aria-label'),
                                                role: pre.getAttribute('role'), first: pre.textContent.slice(0, 40) })) };
})()'''


def check_page(page, url, name, least_flowing):
    page.navigate(url)
    page.wait_for('document.readyState === "complete"', 30, what=name, navigating=True)
    got = page.evaluate(MEASURE)
    problems = []
    if got['width'] > got['screen']:
        problems.append('%s: %d px wide on a %d px screen: it scrolls sideways' % (name, got['width'], got['screen']))
    for what in got['wide']:
        problems.append('%s: wider than its box, cut on the right: %r' % (name, what))
    flowing = 1 - got['kept'] / max(1, got['words'])
    if flowing < least_flowing:
        problems.append('%s: %.0f %% of its words flow, the rest kept in preformatted blocks' % (name, 100 * flowing))
    for pre in got['scrolling']:
        if pre['tabIndex'] != 0 or not pre['label'] or pre['role'] != 'group':
            problems.append('%s: a block that scrolls sideways is not a named stop of the keyboard: %r' % (name, pre))
    if problems or not got['scrolling']:
        return problems
    # The keyboard reaches the first such block by Tab, and its arrow key scrolls it.
    for _ in range(12):
        page.key('Tab')
        if page.evaluate('document.activeElement.nodeName === "PRE"'):
            break
    else:
        return problems + ['%s: Tab does not reach the block that scrolls sideways' % name]
    page.key('ArrowRight')
    try:
        page.wait_for('document.activeElement.scrollLeft > 0', 10, what='the block scrolled')
    except cdp.CdpError:
        problems.append('%s: the arrow key does not scroll the block' % name)
    return problems


def run(site):
    problems = []
    with browser_run.served(site) as (server, browser):
        page = browser.open('about:blank')
        page.send('Emulation.setDeviceMetricsOverride', **PHONE)
        for name, least in PAGES:
            problems += check_page(page, server.url('text/' + name), name, least)
    if problems:
        raise AssertionError('\n'.join(problems + ['%d problems in the help and authors\' pages at 390 px'
                                                    % len(problems)]))
    return 'the help and authors\' pages flow at 390 px, their wide blocks reached by the keyboard'


def main():
    return browser_run.main(__doc__, run, 1, built=os.path.join('text', 'help.html'))


if __name__ == '__main__':
    sys.exit(main())
