"""Addresses of the site that open no article, and the site's folder address with no network.

    site_addresses_test.py SITE SCREENSHOT OUT_DIR

1. index.html#a=9.1 names a ninth section, which the issue does not have: the page takes the
   reader past the title (the one key it types, Space) and leaves them at the menu as Space alone
   shows it, on the headless machine's picture of that, with one line saying that the issue has
   sections 1 to 8 and the address cleared.
2. The site visited at its folder's address (/) once, its worker installed, the server stopped
   and the browser's own cache emptied: the same address opens the magazine from the worker's
   cache, whose title is the headless machine's.
Exit status 77 (skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402
from offline_test import TITLE_AREAS, wait_kept  # noqa: E402


# The line the page shows for #a=9.1.
NO_SECTION_9 = 'W tym numerze nie ma działu 9 (są działy od 1 do 8). Oto spis treści.'


def no_article(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        page = browser.open(site.url('index.html?time=0#a=9.1'))
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                      what='the page with #a=9.1')
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        s.script = ['Space']  # what the page typed past the title
        s.expect('menu-after-a-link-to-no-article')
        page.wait_for('document.getElementById("status").textContent === %r' % NO_SECTION_9, 30,
                      what='#a=9.1: the line %r' % NO_SECTION_9)
        shown = page.evaluate('(() => { const s = document.getElementById("status"); '
                              'return [s.hidden, s.querySelectorAll("p").length]; })()')
        if shown != [False, 1]:
            raise Mismatch('#a=9.1: the line is not shown as one line: hidden, lines = %r' % shown)
        if page.evaluate('location.hash') != '':
            raise Mismatch('#a=9.1 at the menu: the address still says %r' % page.evaluate('location.hash'))


def folder_offline(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        url = site.url('?time=0')
        page = browser.open(url)
        page.wait_for('window.brolik && window.brolik.presents > 0', 60, what='the first load at /')
        wait_kept(page, site_dir, 'the worker to keep the site')
        site.stop()
        # Only the worker's cache may answer: the browser's own copy of / goes.
        page.send('Network.clearBrowserCache')
        page.navigate('about:blank')
        page.wait_for('location.href === "about:blank"', 30)
        page.navigate(url)
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60,
                      what='the folder\'s address with no server', navigating=True)
        if page.evaluate('window.brolik.error') is not None:
            raise Mismatch('offline at /: the page failed: %s' % page.evaluate('window.brolik.error'))
        page.evaluate(COMPARE_JS)
        s = Session(site_dir, screenshot, out_dir, page)
        s.expect('title-offline-at-the-folder', areas=TITLE_AREAS,
                 refs=[s.reference('title', 'wait 2500 snap Space', snap=0)])


def run(site_dir, screenshot, out_dir):
    no_article(site_dir, screenshot, out_dir)
    folder_offline(site_dir, screenshot, out_dir)
    return '#a=9.1 opens the menu with its line, and / opens the magazine with no network'


def main():
    return browser_run.main(__doc__, run, 3, built='sw.js')


if __name__ == '__main__':
    sys.exit(main())
