"""Links into the magazine's screen: index.html#a=S.P opens article P of section S.

    article_links_test.py SITE SCREENSHOT OUT_DIR

Three articles, each opened by its link alone (the first by loading the page with it, the others
by changing the address's fragment, as a click on another link does): the canvas must come to
the headless machine's picture of the keys a reader would type for it (any key past the title,
PgDn to the section, Down to the article, Enter). Exit status 77 (skipped) when the site has not
been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Session  # noqa: E402

ARTICLES = [(1, 2), (3, 11), (8, 7)]  # (section, article), both from 1; 3.11 and 8.7 are the last of theirs


def keys_of(section, article):
    return ['Space'] + ['PgDn'] * (section - 1) + ['Down'] * (article - 1) + ['Enter']


def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        page = None
        for n, (section, article) in enumerate(ARTICLES):
            link = 'index.html?time=0#a=%d.%d' % (section, article)
            if page is None:
                page = browser.open(site.url(link))
            else:
                # Marked, so that the page before the reload cannot pass for the new one.
                page.evaluate('window.linkedBefore = true; location.hash = "#a=%d.%d"' % (section, article))
            # A new link starts the magazine again: wait for the module of this load.
            page.wait_for('!window.linkedBefore && window.brolik && window.brolik.ready && location.hash === "#a=%d.%d" '
                          '&& window.brolik.presents > 0' % (section, article), 60,
                          what='the page with link %d.%d' % (section, article), navigating=True)
            page.evaluate(COMPARE_JS)
            s = Session(site_dir, screenshot, out_dir, page)
            s.script = keys_of(section, article)
            s.expect('article-%d.%d' % (section, article))
    return 'each link opens its article on the screen'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
