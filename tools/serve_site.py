"""Serves the web site folder on this machine only, with Python's http.server.

    serve_site.py SITE_DIR [PORT]

Listens on 127.0.0.1, on PORT (default 8000) or, when that one is taken, the next free one of the
ten after it, and prints the address to open; PORT 0 takes any free port. Ctrl-C ends it.

At most 64 connections are served at once; the next wait in a listen queue of 256 until one ends,
so a burst of a page's requests is answered, not refused. A request must come whole (its line and
its headers) within the idle time below of when the server began to wait for it, however it
trickles in.

Only the site's own regular files are served: a path that names no such file, or leads out of the
folder (by .. or a symbolic link), gets 404 and a folder without index.html is not listed; a path
that cannot be a file name (a NUL in it) gets 400. A connection idle for 20 seconds (or
BROLIK_IDLE_SECONDS) is closed.

A file with a compressed copy beside it (NAME.br, NAME.gz: the site's build makes them) is sent
as that copy when the request's Accept-Encoding takes it, brotli first, with Content-Encoding
saying which and the file's own type; such a file's answers all say Vary: Accept-Encoding. A copy
older than its file is left alone: the file changed after the copy was made.
"""

import functools
import http.server
import os
import socket
import sys
import threading
import urllib.parse

IDLE_SECONDS = float(os.environ.get('BROLIK_IDLE_SECONDS') or 20)
CONNECTIONS = 64   # served at once, each on a thread of its own
LISTEN_QUEUE = 256  # connections the kernel holds for the server beyond those


# The compressed copies a file may have beside it, in the order they are preferred.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def takes(header, coding):
    """Whether an Accept-Encoding header takes a content coding: named with a q above 0, or
    left to its "*" with a q above 0."""
    named = {}
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for param in params.split(';'):
            key, _, value = param.strip().partition('=')
            if key.strip().lower() == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name.strip():
            named[name.strip().lower()] = q
    return named.get(coding, named.get('*', 0.0)) > 0


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """The standard handler, kept inside the site's folder and to its regular files."""

    timeout = IDLE_SECONDS  # the socket's timeout: an idle or slow connection ends its thread

    def __init__(self, *args, directory, **kwargs):
        self.site = os.path.realpath(directory)
        self.varies = False
        super().__init__(*args, directory=directory, **kwargs)

    def end_headers(self):
        if self.varies:
            self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()

    def copies_of(self, real):
        """The compressed copies of a site file that may stand in for it: (coding, path)."""
        found = []
        for coding, suffix in ENCODINGS:
            copy = os.path.realpath(real + suffix)
            if (os.path.commonpath([self.site, copy]) == self.site and os.path.isfile(copy)
                    and os.path.getmtime(copy) >= os.path.getmtime(real)):
                found.append((coding, copy))
        return found

    def send_copy(self, real, coding, copy):
        f = open(copy, 'rb')
        try:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(real))
            self.send_header('Content-Encoding', coding)
            self.send_header('Content-Length', str(size))
            self.send_header('Last-Modified', self.date_time_string(os.path.getmtime(real)))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def send_head(self):
        self.varies = False
        raw = urllib.parse.unquote(self.path.split('?', 1)[0].split('#', 1)[0])
        if '\0' in raw:
            self.send_error(400, 'Bad path')
            return None
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the standard redirect to the folder's address with '/'
            path = os.path.join(path, 'index.html')
        real = os.path.realpath(path)
        if os.path.commonpath([self.site, real]) != self.site or not os.path.isfile(real):
            self.send_error(404, 'File not found')
            return None
        copies = self.copies_of(real)
        if copies:
            self.varies = True
            for coding, copy in copies:
                if takes(self.headers.get('Accept-Encoding'), coding):
                    return self.send_copy(real, coding, copy)
        return super().send_head()

    def list_directory(self, path):
        self.send_error(404, 'File not found')
        return None


class DeadlineHandler(SiteHandler):
    """The site's handler with a deadline for each request as a whole: the socket's timeout counts
    from the last byte received, so a client sending a header line now and then would hold the
    connection (and its thread) for as long as it liked. A timer cuts the connection at the
    deadline unless the request's headers are all in by then; sending the answer is not timed so."""

    def handle_one_request(self):
        self.deadline_lock = threading.Lock()
        self.waiting = True  # for the request line and the headers
        self.cut = False
        timer = threading.Timer(IDLE_SECONDS, self.cut_off)
        timer.daemon = True
        timer.start()
        try:
            super().handle_one_request()
        except OSError:
            if not self.cut:
                raise
            self.close_connection = True  # what was cut off is not answered
        finally:
            timer.cancel()

    def parse_request(self):
        ok = super().parse_request()  # reads the headers; a cut connection ends them early
        with self.deadline_lock:
            self.waiting = False
            if self.cut:
                self.close_connection = True
                return False
        return ok

    def cut_off(self):
        with self.deadline_lock:
            if not self.waiting:
                return
            self.cut = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)  # the read waiting on it ends
            except OSError:
                pass


class SiteServer(http.server.ThreadingHTTPServer):
    """The threading server with a bound: a connection is accepted only when one of CONNECTIONS
    slots is free, so that a crowd waits in the listen queue instead of taking a thread each."""

    request_queue_size = LISTEN_QUEUE
    daemon_threads = True  # a connection still open does not hold up the end

    def __init__(self, address, handler):
        self.slots = threading.BoundedSemaphore(CONNECTIONS)
        # The connections holding a slot: each gives it back once, whoever gets there first (a
        # Ctrl-C can land in Thread.start after the thread has begun, with both ends to come).
        self.holding = set()
        self.holding_lock = threading.Lock()
        super().__init__(address, handler)

    def get_request(self):
        self.slots.acquire()
        try:
            request = super().get_request()
        except BaseException:
            self.slots.release()
            raise
        with self.holding_lock:
            self.holding.add(request[0])
        return request

    def give_back(self, request):
        with self.holding_lock:
            if request not in self.holding:
                return
            self.holding.discard(request)
        self.slots.release()

    def process_request(self, request, client_address):
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.give_back(request)  # no thread took the connection, or it is given up
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.give_back(request)


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and not sys.argv[2].isdigit()):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = sys.argv[1]
    if not os.path.isfile(os.path.join(site, 'index.html')):
        print('%s: no index.html (build the site first: cmake --build --preset web)' % site, file=sys.stderr)
        return 1
    first = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    if first > 65535:
        print('port %d is out of range: a port is 0 to 65535' % first, file=sys.stderr)
        return 2
    handler = functools.partial(DeadlineHandler, directory=site)
    last = first if first == 0 else min(first + 10, 65535)
    for port in range(first, last + 1):
        try:
            server = SiteServer(('127.0.0.1', port), handler)
            break
        except OSError:
            continue
    else:
        print('ports %d to %d are all taken: give another one' % (first, last), file=sys.stderr)
        return 1
    port = server.server_address[1]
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
