"""The web site's pages are valid HTML, their links lead somewhere, and the issue is all there.

    text_pages_test.py SITE DUMP_ISSUE

Checks every .html of the site (the viewer's page and the text pages under text/) with a strict
parser of our own: a doctype, the language, the character set and a title; every element known,
closed, and nested right; no duplicate ids; every local link to a file of the site. Then the
issue: the contents page links one page per article, in order; each article's text is what
`dump_issue` reads from its chunk; help and authors likewise (their drawn rules aside). Exit status 77 (skipped) when the
site has not been built.
"""

import html
import html.parser
import os
import re
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

VOID = {'meta', 'link', 'br', 'img', 'input', 'hr'}
KNOWN = VOID | {'html', 'head', 'title', 'body', 'header', 'nav', 'main', 'h1', 'h2', 'p', 'a', 'ul', 'li',
                'pre', 'span', 'button', 'canvas', 'div', 'script', 'noscript', 'style', 'section'}
# The elements that may stand open where another ends: none. Every end tag is written.
SECTION_SIZES = [4, 12, 11, 3, 8, 5, 14, 7]


class StrictParser(html.parser.HTMLParser):
    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.problems = []
        self.open = []
        self.ids = set()
        self.links = []
        self.doctype = False
        self.seen = set()
        self.pre = []  # the text of each <pre>
        self.in_pre = None
        self.h1 = []
        self.in_h1 = None
        self.text = None  # an article's text (its <div class="text">): breaks as '\n'
        self.text_depth = None

    def problem(self, what):
        line, col = self.getpos()
        self.problems.append('%s:%d:%d: %s' % (self.name, line, col + 1, what))

    def handle_decl(self, decl):
        if decl.lower() != 'doctype html':
            self.problem('doctype is %r, not "DOCTYPE html"' % decl)
        self.doctype = True

    def handle_starttag(self, tag, attrs):
        if not self.doctype:
            self.problem('<%s> before the doctype' % tag)
        if tag not in KNOWN:
            self.problem('unknown element <%s>' % tag)
        names = [a for a, _ in attrs]
        if len(set(names)) != len(names):
            self.problem('<%s> repeats an attribute' % tag)
        a = dict(attrs)
        if 'id' in a:
            if a['id'] in self.ids:
                self.problem('id %r twice' % a['id'])
            self.ids.add(a['id'])
        if tag == 'html' and a.get('lang') != 'pl':
            self.problem('<html> without lang="pl"')
        if tag == 'meta' and 'charset' in a:
            self.seen.add('charset' if a['charset'].lower() == 'utf-8' else 'wrong-charset')
        for attr in ('href', 'src'):
            if attr in a:
                if a[attr] is None or a[attr] == '':
                    self.problem('<%s> with an empty %s' % (tag, attr))
                else:
                    self.links.append(a[attr])
        self.seen.add(tag)
        if tag == 'pre':
            self.in_pre = []
        if tag == 'h1':
            self.in_h1 = []
        if tag == 'div' and a.get('class') == 'text':
            self.text = []
            self.text_depth = len(self.open)
        if self.text is not None and tag in ('br', 'p', 'li', 'pre', 'ul'):
            self.text.append('\n')
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.problem('<%s/> is not a void element' % tag)
            self.open.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            self.problem('</%s> closes a void element' % tag)
            return
        if not self.open or self.open[-1] != tag:
            self.problem('</%s> where %s is open' % (tag, '<%s>' % self.open[-1] if self.open else 'nothing'))
            if tag in self.open:
                while self.open.pop() != tag:
                    pass
            return
        self.open.pop()
        if self.text_depth is not None and len(self.open) == self.text_depth:
            self.text = ''.join(self.text)
            self.text_depth = None
        if tag == 'pre':
            self.pre.append(''.join(self.in_pre))
            self.in_pre = None
        if tag == 'h1':
            self.h1.append(''.join(self.in_h1))
            self.in_h1 = None

    def handle_data(self, data):
        if self.text_depth is not None:
            self.text.append(data)
        if self.in_pre is not None:
            self.in_pre.append(data)
        if self.in_h1 is not None:
            self.in_h1.append(data)

    def close(self):
        super().close()
        for tag in self.open:
            self.problem('<%s> never closed' % tag)
        for needed in ('html', 'head', 'title', 'body', 'charset'):
            if needed not in self.seen:
                self.problem('no %s' % ('<meta charset="utf-8">' if needed == 'charset' else '<%s>' % needed))


def check_file(site, path):
    with open(path, 'rb') as f:
        raw = f.read()
    name = os.path.relpath(path, site)
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError as e:
        return None, ['%s: not UTF-8 (%s)' % (name, e)]
    parser = StrictParser(name)
    parser.feed(text)
    parser.close()
    problems = parser.problems
    for link in parser.links:
        target = urllib.parse.urlparse(link)
        if target.scheme or target.netloc or link.startswith('#'):
            continue
        where = os.path.normpath(os.path.join(os.path.dirname(path), urllib.parse.unquote(target.path)))
        if not where.startswith(os.path.abspath(site)) or not os.path.isfile(where):
            problems.append('%s: link %r leads to no file of the site' % (name, link))
    return parser, problems


def dumped(dump_issue, site, file_name, chunk):
    out = subprocess.run([dump_issue, os.path.join(site, file_name), str(chunk)], capture_output=True,
                         check=True, timeout=60)
    return out.stdout.decode('utf-8')


def run(site, dump_issue):
    problems = []
    parsed = {}
    for folder, _, files in os.walk(site):
        for f in sorted(files):
            if f.endswith('.html'):
                path = os.path.join(folder, f)
                parser, found = check_file(site, path)
                problems += found
                parsed[os.path.relpath(path, site)] = parser

    # The viewer's page and the text pages lead to each other.
    viewer = parsed.get('index.html')
    if viewer is None or 'text/index.html' not in viewer.links:
        problems.append('index.html: no link to the text pages (text/index.html)')
    # The viewer's page and the kit demo's lead to each other.
    demo = parsed.get('kit-demo.html')
    if viewer is None or 'kit-demo.html' not in viewer.links:
        problems.append('index.html: no link to the kit demo (kit-demo.html)')
    if demo is None or 'index.html' not in demo.links:
        problems.append('kit-demo.html: no link back to the viewer (index.html)')
    for name, page in parsed.items():
        if name.startswith('text' + os.sep) and '../index.html' not in page.links:
            problems.append('%s: no link back to the viewer (../index.html)' % name)

    # One page per article, linked from the contents in the issue's order.
    contents = parsed.get(os.path.join('text', 'index.html'))
    wanted = ['s%d-%02d.html' % (s + 1, k + 1) for s, n in enumerate(SECTION_SIZES) for k in range(n)]
    if contents is not None:
        linked = [link for link in contents.links if re.fullmatch(r's\d-\d\d\.html', link)]
        if linked != wanted:
            problems.append('text/index.html: links %d article pages, not the %d of the issue in order'
                            % (len(linked), len(wanted)))
    for s, n in enumerate(SECTION_SIZES):
        for k in range(n):
            name = os.path.join('text', 's%d-%02d.html' % (s + 1, k + 1))
            page = parsed.get(name)
            if page is None:
                problems.append('%s: missing' % name)
                continue
            # The text flows, so its words are compared; what it keeps as preformatted must be
            # lines of the source exactly, in a run.
            source = dumped(dump_issue, site, 'brl%d.dat' % (s + 1), k)
            if not isinstance(page.text, str) or page.text.split() != source.split():
                problems.append('%s: its text is not chunk %d of brl%d.dat' % (name, k, s + 1))
            lines = [line.rstrip(' ') for line in source.split('\n')]
            for block in page.pre:
                kept = block.rstrip('\n').split('\n')
                if not any(lines[i:i + len(kept)] == kept for i in range(len(lines))):
                    problems.append('%s: a preformatted block is not lines of the source as they stand: %r'
                                    % (name, kept[:2]))
            if '../index.html#a=%d.%d' % (s + 1, k + 1) not in page.links:
                problems.append('%s: no link to its article on the screen (../index.html#a=%d.%d)' % (name, s + 1, k + 1))
            if len(page.h1) != 1 or not page.h1[0].strip():
                problems.append('%s: no title' % name)
    # Help and authors flow as the articles do: their words are the chunk's (the rules drawn
    # around a title left out) and what they keep preformatted is lines of the source, with the
    # screen's margin of one column taken off.
    shared = SECTION_SIZES[0]
    for name, chunk in (('help.html', shared + 2), ('authors.html', shared + 1)):
        page = parsed.get(os.path.join('text', name))
        source = dumped(dump_issue, site, 'brl1.dat', chunk)
        words = re.sub('[\u2500\u2550]+', ' ', source).split()
        if page is None or not isinstance(page.text, str) or page.text.split() != words:
            problems.append('text/%s: its text is not chunk %d of brl1.dat' % (name, chunk))
            continue
        lines = [line.rstrip(' ') for line in source.split('\n')]
        unset = [line[1:] if line.startswith(' ') else line for line in lines]
        for block in page.pre:
            kept = block.rstrip('\n').split('\n')
            if not any(text[i:i + len(kept)] == kept for text in (lines, unset) for i in range(len(lines))):
                problems.append('text/%s: a preformatted block is not lines of the source as they stand: %r'
                                % (name, kept[:2]))

    # The pages' icon: the icon file the build draws, one PNG inside.
    try:
        with open(os.path.join(site, 'favicon.ico'), 'rb') as f:
            icon = f.read()
        if icon[:6] != b'\0\0\1\0\1\0' or icon[22:30] != b'\x89PNG\r\n\x1a\n':
            problems.append('favicon.ico: not an icon file holding a PNG')
    except OSError as e:
        problems.append('favicon.ico: %s' % e)

    if problems:
        raise AssertionError('\n'.join(problems + ['%d problems in the site\'s pages' % len(problems)]))
    return '%d pages, valid, linked, with every article' % len(parsed)


def main():
    # Only the site's files are read: no browser is needed.
    return browser_run.main(__doc__, run, 2, built=os.path.join('text', 'index.html'), needs_browser=False)


if __name__ == '__main__':
    sys.exit(main())
