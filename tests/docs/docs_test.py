"""The documents hold: what they point to is in the tree.

    docs_test.py links ROOT      every link and picture of the tree's Markdown files names a file
                                 of the tree, and a heading of it after '#'
    docs_test.py paths ROOT      every path in backticks that starts at a top folder of the tree
                                 names a file or folder that is there
    docs_test.py layers ROOT     the layer table in docs/architecture.md is cmake/layers.txt's

Prints each finding as FILE:LINE: what; exit status 0 when there is none, 1 otherwise.
"""
import glob
import os
import re
import subprocess
import sys

LINK = re.compile(r'!?\[[^\]]*\]\(([^)\s]+)(?:\s+"[^"]*")?\)')
CODE_SPAN = re.compile(r'`([^`]+)`')  # a code span may go on over a line's end
FENCE = re.compile(r'^\s*```')


def markdown_files(root):
    try:
        out = subprocess.run(['git', '-C', root, 'ls-files', '-z', '--cached', '--others', '--exclude-standard', '*.md'],
                             check=True, capture_output=True).stdout.decode()
        files = [p for p in out.split('\0') if p]
    except (OSError, subprocess.CalledProcessError):
        files = [os.path.relpath(p, root) for p in glob.glob(os.path.join(root, '**', '*.md'), recursive=True)
                 if not os.path.relpath(p, root).startswith('build' + os.sep)]
    return sorted(p for p in files if os.path.exists(os.path.join(root, p)))


def prose_lines(text):
    """(number, line) of the lines outside fenced code blocks."""
    inside = False
    for number, line in enumerate(text.split('\n'), 1):
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            yield number, line


def prose(text):
    """The text with its fenced code blocks blanked, so that offsets keep their line numbers."""
    lines = text.split('\n')
    kept = dict(prose_lines(text))
    return '\n'.join(kept.get(n, '') for n in range(1, len(lines) + 1))


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def anchors(text):
    """The anchors a Markdown page's headings get, as its renderer makes them."""
    seen = {}
    out = set()
    for _, line in prose_lines(text):
        m = re.match(r'^#{1,6}\s+(.*?)\s*#*\s*$', line)
        if not m:
            continue
        title = re.sub(r'`|\*|_(?=\W)|(?<=\W)_', '', m.group(1)).lower()
        slug = re.sub(r'[^\w\- ]', '', title).replace(' ', '-')
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else f'{slug}-{n}')
    return out


def check_links(root):
    findings = []
    for page in markdown_files(root):
        with open(os.path.join(root, page), encoding='utf-8') as f:
            text = f.read()
        # Code spans blanked (their line ends kept): a link's text in them is no link.
        body = CODE_SPAN.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), prose(text))
        for match in LINK.finditer(body):
            target, number = match.group(1), line_of(body, match.start())
            if re.match(r'^[a-z]+:', target):
                continue  # an address outside the tree
            path, _, anchor = target.partition('#')
            full = os.path.normpath(os.path.join(root, os.path.dirname(page), path)) if path else os.path.join(root, page)
            where = f'{page}:{number}: {target}'
            if not os.path.exists(full):
                findings.append(f'{where}: no such file')
                continue
            if anchor and full.endswith('.md'):
                with open(full, encoding='utf-8') as f:
                    if anchor not in anchors(f.read()):
                        findings.append(f'{where}: no heading "{anchor}" there')
    return findings


def check_paths(root):
    tops = {e for e in os.listdir(root) if os.path.isdir(os.path.join(root, e)) and not e.startswith('.')}
    tops.discard('build')
    findings = []
    for page in markdown_files(root):
        with open(os.path.join(root, page), encoding='utf-8') as f:
            text = f.read()
        body = prose(text)
        for match in CODE_SPAN.finditer(body):
            number = line_of(body, match.start())
            for word in match.group(1).split():
                word = word.rstrip('.,;:)')
                if '/' not in word or word.split('/')[0] not in tops:
                    continue
                # Placeholders (<host>, TARGET, N) name no one file.
                if re.search(r'[<>]|\.\.\.|…|(^|/)[A-Z_]+(/|$)', word):
                    continue
                if not glob.glob(os.path.join(root, word)):
                    findings.append(f'{page}:{number}: {word}: not in the tree')
    return findings


def table_rows(lines):
    return [' '.join(line.split()) for line in lines if line.split('#', 1)[0].strip()]


def check_layers(root):
    with open(os.path.join(root, 'cmake', 'layers.txt'), encoding='utf-8') as f:
        rows = table_rows(line.split('#', 1)[0] for line in f)
    page = os.path.join('docs', 'architecture.md')
    with open(os.path.join(root, page), encoding='utf-8') as f:
        lines = f.read().split('\n')
    try:
        start = lines.index('## The layer table')
        fence = next(i for i in range(start, len(lines)) if FENCE.match(lines[i]))
        end = next(i for i in range(fence + 1, len(lines)) if FENCE.match(lines[i]))
    except (ValueError, StopIteration):
        return [f'{page}: no code block under "## The layer table"']
    printed = table_rows(lines[fence + 1:end])
    if printed == rows:
        return []
    width = max(len(r.split()[0]) for r in rows) + 2
    expected = '\n'.join(r.split()[0].ljust(width) + ' '.join(r.split()[1:]) for r in rows)
    return [f'{page}:{fence + 2}: the layer table is not cmake/layers.txt\'s; its rows are:\n{expected}']


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('links', 'paths', 'layers'):
        print(__doc__, file=sys.stderr)
        return 2
    check = {'links': check_links, 'paths': check_paths, 'layers': check_layers}[sys.argv[1]]
    findings = check(os.path.abspath(sys.argv[2]))
    for finding in findings:
        print(finding)
    if not findings:
        print(f'ok: {sys.argv[1]}')
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main())
