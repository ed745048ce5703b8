"""What the magazine's page shows when it cannot run as it should: the error in the page, not
only in the browser's console.

    page_errors_test.py SITE SCRIPT_RUNNER

A copy of the site with its WebAssembly cut short, served as usual; the site opened as a file
(the message says how to serve the folder and leads to the text pages, which work as files); a
copy with brolik.fnt emptied and brl3.dat gone, whose page names each as the native programs do
(the headless `viewer-script` in a folder of the same files: the same lines on standard error,
but for the folder's name). Exit status 77 (skipped) when the site has not been built.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

SHOWN = ('[window.brolik && window.brolik.error, document.getElementById("status").hidden, '
         'document.getElementById("status").innerText]')


def shows_error(page, what, wanted_text):
    page.wait_for('window.brolik && window.brolik.error !== null', 60, what=what)
    error, hidden, text = page.evaluate(SHOWN)
    if hidden or not text.startswith('Błąd: ') or wanted_text not in text:
        raise AssertionError('%s: the page does not show its error (%r, hidden %s)' % (what, text, hidden))


def opened_as_file(page, site):
    shows_error(page, 'the site opened as a file', 'serwer WWW')
    text, link, restart = page.evaluate(
        '[document.getElementById("status").innerText, '
        '(document.querySelector("#status a") || {}).href, !!document.getElementById("restart")]')
    if 'python3 -m http.server' not in text or site not in text:
        raise AssertionError('the site opened as a file: no command that serves its folder: %r' % text)
    if restart:
        raise AssertionError('the site opened as a file: a restart button, which cannot help')
    if link != 'file://' + os.path.join(site, 'text', 'index.html'):
        raise AssertionError('the site opened as a file: no link to the text pages: %r' % link)
    page.navigate(link)
    page.wait_for('document.readyState === "complete" && document.querySelector("main h2") !== null', 30,
                  what='the text pages as files')
    styled = page.evaluate('getComputedStyle(document.body).backgroundColor')
    if styled in ('rgba(0, 0, 0, 0)', 'rgb(255, 255, 255)'):
        raise AssertionError('the text pages as files: text.css not applied (%s)' % styled)


def damaged_files(site, script_runner, work):
    folder = os.path.join(work, 'damaged')
    shutil.copytree(site, folder)
    open(os.path.join(folder, 'brolik.fnt'), 'wb').close()
    os.remove(os.path.join(folder, 'brl3.dat'))
    native = subprocess.run([script_runner, '-'], input='Space\n', text=True, cwd=folder, capture_output=True,
                            timeout=120).stderr
    wanted = [line.split(': ', 1)[1].replace(folder, '/').replace('//', '/') for line in native.splitlines()
              if line.startswith('viewer-script: ') and ('pliku' in line or 'plik ' in line)]
    if len(wanted) != 2:
        raise AssertionError('the native program does not name the two files: %r' % native)
    with browser_run.served(folder) as (server, browser):
        page = browser.open(server.url('index.html'))
        page.wait_for('window.brolik && window.brolik.fileProblems.length >= 2 && window.brolik.presents > 0', 60,
                      what='the damaged files named')
        problems, hidden, text = page.evaluate('[window.brolik.fileProblems, document.getElementById("status").hidden, '
                                               'document.getElementById("status").innerText]')
        if problems != wanted or hidden or any(line not in text for line in wanted):
            raise AssertionError('damaged files: the page shows %r (%r), not the native lines %r'
                                 % (problems, text, wanted))


def run(site, script_runner):
    broken = tempfile.mkdtemp(prefix='brolik-broken-site-')
    try:
        folder = os.path.join(broken, 'site')
        shutil.copytree(site, folder)
        wasm = os.path.join(folder, 'viewer-web.wasm')
        with open(wasm, 'rb') as f:
            head = f.read(1000)
        with open(wasm, 'wb') as f:
            f.write(head)
        with browser_run.served(folder) as (server, browser):
            page = browser.open(server.url('index.html'))
            shows_error(page, 'a damaged viewer-web.wasm', '')
            page.navigate('file://' + os.path.join(site, 'index.html'))
            opened_as_file(page, site)
        damaged_files(site, script_runner, broken)
    finally:
        shutil.rmtree(broken, ignore_errors=True)
    return 'the page shows its errors'


def main():
    return browser_run.main(__doc__, run, 2, built='viewer-web.wasm')


if __name__ == '__main__':
    sys.exit(main())
