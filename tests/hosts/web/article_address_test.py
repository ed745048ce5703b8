"""The page's address follows the reader: #a=S.P while an article is open, none at the menu.

    article_address_test.py SITE SCREENSHOT OUT_DIR

The reader opens article 3.2 by the keys (any key past the title, PgDn twice, Down, Enter): the
address then says #a=3.2, replaced and not pushed (the tab's history is as long as before), and
after Esc, at the menu, it says nothing again. Opened again, a reload at #a=3.2 comes back to
article 3.2 on the canvas. Links to no article (#a=1.5: section 1 has four; #a=9.1: there are
eight sections; #a=x; #a=%E0%A4%A, which does not even decode) each say so in one line on the
page and show the menu, the address cleared. Each screen is the headless machine's picture of the same keys. Exit status 77
(skipped) when the site has not been built.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402
from canvas_compare import COMPARE_JS, Mismatch, Session  # noqa: E402

TO_3_2 = [('Space', 'Space'), ('PageDown', 'PgDn'), ('PageDown', 'PgDn'), ('ArrowDown', 'Down'), ('Enter', 'Enter')]

# The link, the start of its line on the page, and the keys that bring the headless machine to
# the menu it leaves the reader at.
WRONG_LINKS = [
    ('1.5', 'W dziale 1 nie ma artykułu 5', ['Space']),
    ('9.1', 'W tym numerze nie ma działu 9', ['Space']),
    ('x', 'Adres „#a=x” nie wskazuje artykułu', ['Space']),
    ('%E0%A4%A', 'Adres „#a=%E0%A4%A” nie wskazuje artykułu', ['Space']),  # not even percent-encoded text
]

ADDRESS = 'location.hash'


def loaded(page, what):
    """Waits for a page just loaded (the mark set before the load gone) to show its first picture."""
    page.wait_for('!window.loadedBefore && window.brolik && window.brolik.ready && window.brolik.presents > 0',
                  60, what=what, navigating=True)
    page.evaluate(COMPARE_JS)


def expect_address(page, hash_, what):
    page.wait_for('%s === %r' % (ADDRESS, hash_), 30, what='%s: the address %r' % (what, hash_))


def run(site_dir, screenshot, out_dir):
    with browser_run.served(site_dir) as (site, browser):
        page = browser.open(site.url('index.html?time=0'))
        loaded(page, 'the page')
        s = Session(site_dir, screenshot, out_dir, page)
        page.wait_for('window.brolik.announced.includes("Naciśnij dowolny klawisz")', 60, what='the title')
        history = page.evaluate('history.length')
        for code, item in TO_3_2:
            s.press(code, item)
            if code != 'Enter':
                s.expect('to-3.2-' + item.lower() + str(len(s.script)))
        s.expect('article-3.2')
        expect_address(page, '#a=3.2', 'article 3.2 open')
        if page.evaluate('history.length') != history:
            raise Mismatch('the address was pushed into the history, not replaced: %d entries, were %d'
                           % (page.evaluate('history.length'), history))
        if page.evaluate('location.search') != '?time=0':
            raise Mismatch('the address lost its query: %r' % page.evaluate('location.href'))
        s.press('Escape', 'Esc')
        s.expect('menu-after-3.2')
        expect_address(page, '', 'back at the menu')

        # Opened again, at the same article: a reload comes back to it.
        s.press('Enter', 'Enter')
        s.expect('article-3.2-again')
        expect_address(page, '#a=3.2', 'article 3.2 open again')
        page.evaluate('window.loadedBefore = true; location.reload()')
        loaded(page, 'the page reloaded at #a=3.2')
        s = Session(site_dir, screenshot, out_dir, page)
        s.script = [item for _, item in TO_3_2]
        s.expect('article-3.2-reloaded')
        expect_address(page, '#a=3.2', 'article 3.2 reloaded')

        for link, said, keys in WRONG_LINKS:
            page.evaluate('window.loadedBefore = true; location.href = %r' % site.url('index.html?time=0#a=' + link))
            loaded(page, 'the page at #a=' + link)
            s = Session(site_dir, screenshot, out_dir, page)
            s.script = list(keys)
            s.expect('menu-after-wrong-link-' + link)
            page.wait_for('document.getElementById("status").textContent.startsWith(%r)' % said, 30,
                          what='#a=%s: the line %r' % (link, said))
            shown = page.evaluate('(() => { const s = document.getElementById("status"); '
                                  'return [s.hidden, s.querySelectorAll("p").length, s.textContent]; })()')
            if shown[0] or shown[1] != 1:
                raise Mismatch('#a=%s: the page does not say it in one line: %r' % (link, shown))
            expect_address(page, '', '#a=%s at the menu' % link)
            # The line goes with the reader's next screen.
            s.press('ArrowDown', 'Down')
            s.expect('menu-after-wrong-link-%s-down' % link)
            page.wait_for('document.getElementById("status").hidden', 30, what='#a=%s: the line gone' % link)
    return 'the address follows the open article, a reload keeps it, a wrong link says so'


def main():
    return browser_run.main(__doc__, run, 3, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
