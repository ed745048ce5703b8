"""The text pages on a phone: every page at 390 CSS pixels, no line broken twice.

    narrow_text_test.py SITE DUMP_ISSUE

Each .html of text/ in headless Chromium as a 390x844 phone. No page is wider than the screen
(what is too wide scrolls inside its own block). No preformatted block wraps a line (its height is
its lines' height): the tables and drawings stand as in the source. And no hard break falls where
the source only wrapped a line: each line break in an article's flowing text follows a whole line
of the source (as dump_issue reads it) that the next word would still have fitted on, in the
reader's 76 columns, so the break was the author's. Exit status 77 (skipped) when the site has not
been built.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

SOURCE_WIDTH = 76

# What the page gives of itself: its width against the screen's, each <pre>'s lines against its
# height, and each flowing block's pieces between its hard breaks (the last one not followed by
# a break).
MEASURE = r'''(() => {
  const pres = [...document.querySelectorAll('pre')].map((pre) => {
    const style = getComputedStyle(pre);
    const lines = pre.textContent.replace(/\n$/, '').split('\n').length;
    const range = document.createRange();
    range.selectNodeContents(pre);
    const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
    return { lines, rows: tops.size, whiteSpace: style.whiteSpace, first: pre.textContent.slice(0, 40) };
  });
  const breaks = [];
  // Lines set in by hand (a centred title, a signature at the right) keep the source's lines.
  for (const block of document.querySelectorAll('.text p:not(.centred):not(.right), .text li')) {
    let piece = '';
    for (const node of block.childNodes) {
      if (node.nodeName === 'BR') { breaks.push([piece, true]); piece = ''; } else piece += node.textContent;
    }
    breaks.push([piece, false]);
  }
  return { width: document.documentElement.scrollWidth, screen: innerWidth, pres, breaks,
           text: !!document.querySelector('.text') };
})()'''


def source_lines(dump_issue, site, name):
    m = re.fullmatch(r's(\d)-(\d\d)\.html', name)
    if not m:
        return None
    out = subprocess.run([dump_issue, os.path.join(site, 'brl%s.dat' % m.group(1)), str(int(m.group(2)) - 1)],
                         capture_output=True, check=True, timeout=60).stdout.decode('utf-8')
    return [line.rstrip(' ') for line in out.split('\n')]


def check_page(page, url, name, lines):
    page.navigate(url)
    page.wait_for('document.readyState === "complete"', 30, what=name, navigating=True)
    got = page.evaluate(MEASURE)
    problems = []
    if got['width'] > got['screen']:
        problems.append('%s: %d px wide on a %d px screen' % (name, got['width'], got['screen']))
    for pre in got['pres']:
        if pre['whiteSpace'] != 'pre' or pre['rows'] != pre['lines']:
            problems.append('%s: a preformatted block of %d lines takes %d rows (%s): %r'
                            % (name, pre['lines'], pre['rows'], pre['whiteSpace'], pre['first']))
    if lines is None:
        return problems
    if not got['text']:
        return problems + ['%s: no article text' % name]
    # A hard break is the author's when what comes before it is a whole line of the source and the
    # next line's first word would have fitted after it (the piece may be several source lines joined).
    stripped = [line.strip() for line in lines]
    for piece, hard in got['breaks']:
        if not hard:
            continue
        piece = piece.strip()
        at = [i for i, line in enumerate(stripped) if line and (piece == line or piece.endswith(' ' + line))]
        if not at or not any(i + 1 < len(lines) and len(lines[i]) + 1 + len((lines[i + 1].split() or [''])[0])
                             <= SOURCE_WIDTH for i in at):
            problems.append('%s: a line broken where the source only wrapped it: %r' % (name, piece[-50:]))
    return problems


def run(site, dump_issue):
    names = sorted(f for f in os.listdir(os.path.join(site, 'text')) if f.endswith('.html'))
    problems = []
    with browser_run.served(site) as (server, browser):
        page = browser.open('about:blank')
        page.send('Emulation.setDeviceMetricsOverride', width=390, height=844, deviceScaleFactor=3, mobile=True)
        for name in names:
            problems += check_page(page, server.url('text/' + name), name, source_lines(dump_issue, site, name))
    if problems:
        raise AssertionError('\n'.join(problems + ['%d problems in the text pages at 390 px' % len(problems)]))
    return '%d text pages at 390 px, no line broken twice' % len(names)


def main():
    return browser_run.main(__doc__, run, 2, built=os.path.join('text', 'index.html'))


if __name__ == '__main__':
    sys.exit(main())
