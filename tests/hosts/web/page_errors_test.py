"""What the magazine's page shows when it cannot run: the error in the page, not only in the
browser's console.

    page_errors_test.py SITE

A copy of the site with its WebAssembly cut short, served as usual; and the site opened as a file.
Exit status 77 (skipped) when the site has not been built.
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SHOWN = ('[window.brolik && window.brolik.error, document.getElementById("status").hidden, '
         'document.getElementById("status").innerText]')


def shows_error(page, what, wanted_text):
    page.wait_for('window.brolik && window.brolik.error !== null', 60, what=what)
    error, hidden, text = page.evaluate(SHOWN)
    if hidden or not text.startswith('Błąd: ') or wanted_text not in text:
        raise AssertionError('%s: the page does not show its error (%r, hidden %s)' % (what, text, hidden))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = os.path.abspath(sys.argv[1])
    skip = cdp.why_not_runnable(site, 'viewer-web.wasm')
    if skip:
        print(skip)
        return cdp.SKIPPED
    broken = tempfile.mkdtemp(prefix='brolik-broken-site-')
    try:
        folder = os.path.join(broken, 'site')
        shutil.copytree(site, folder)
        wasm = os.path.join(folder, 'viewer-web.wasm')
        with open(wasm, 'rb') as f:
            head = f.read(1000)
        with open(wasm, 'wb') as f:
            f.write(head)
        with cdp.Site(folder) as server, cdp.Browser() as browser:
            page = browser.open(server.url('index.html'))
            shows_error(page, 'a damaged viewer-web.wasm', '')
            page.navigate('file://' + os.path.join(site, 'index.html'))
            shows_error(page, 'the site opened as a file', 'serwer WWW')
    except (AssertionError, cdp.CdpError) as e:
        print('FAIL:', e, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(broken, ignore_errors=True)
    print('ok: the page shows its errors')
    return 0


if __name__ == '__main__':
    sys.exit(main())
