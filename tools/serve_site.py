"""Serves the web site folder on this machine only, with Python's http.server.

    serve_site.py SITE_DIR [PORT]

Listens on 127.0.0.1, on PORT (default 8000) or, when that one is taken, the next free one of the
ten after it, and prints the address to open. Ctrl-C ends it.
"""

import functools
import http.server
import os
import sys


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and not sys.argv[2].isdigit()):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = sys.argv[1]
    if not os.path.isfile(os.path.join(site, 'index.html')):
        print('%s: no index.html (build the site first: cmake --build --preset web)' % site, file=sys.stderr)
        return 1
    first = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
    for port in range(first, min(first + 11, 65536)):
        try:
            server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
            break
        except OSError:
            continue
    else:
        print('ports %d to %d are all taken: give another one' % (first, first + 10), file=sys.stderr)
        return 1
    print('Brolik 7 in the browser: http://127.0.0.1:%d/  (the text: http://127.0.0.1:%d/text/)'
          % (port, port))
    print('Ctrl-C ends the server.', flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
