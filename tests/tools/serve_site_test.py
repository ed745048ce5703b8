"""The site server as a person or a browser meets it: the port it says, the requests it answers and
those it refuses, and the connections it does not keep for ever.

    serve_site_test.py SERVE_SITE_PY

Each test starts the server on 127.0.0.1 over a small site folder of its own and ends it by its
process id.
"""

import gzip
import http.client
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SERVER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '../../tools/serve_site.py')


def make_site(root):
    site = os.path.join(root, 'site')
    os.makedirs(os.path.join(site, 'text'))
    os.makedirs(os.path.join(site, 'bare'))
    with open(os.path.join(site, 'index.html'), 'w') as f:
        f.write('<p>the page</p>')
    with open(os.path.join(site, 'text', 'index.html'), 'w') as f:
        f.write('<p>the text</p>')
    with open(os.path.join(root, 'secret.txt'), 'w') as f:
        f.write('outside the site')
    os.symlink(os.path.join(root, 'secret.txt'), os.path.join(site, 'leak.txt'))
    os.symlink(root, os.path.join(site, 'up'))
    os.mkfifo(os.path.join(site, 'pipe.html'))
    return site


class Server:
    """serve_site.py on a port of 127.0.0.1 (0: any free one), its address read from its first line."""

    def __init__(self, site, idle_seconds='20', port='0'):
        env = dict(os.environ, BROLIK_IDLE_SECONDS=idle_seconds)
        self.process = subprocess.Popen([sys.executable, SERVER, site, port], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, env=env)
        line = self.process.stdout.readline()
        marker = 'http://127.0.0.1:'
        if marker not in line:
            self.end()
            raise AssertionError('no address in %r' % line)
        self.port = int(line.split(marker, 1)[1].split('/', 1)[0])

    def get(self, path, headers=None):
        return self.request(path, headers)[:2]

    def request(self, path, headers=None, method='GET'):
        """The status, the body and the headers of an answer."""
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=30)
        try:
            c.putrequest(method, path, skip_accept_encoding=True)
            for name, value in (headers or {}).items():
                c.putheader(name, value)
            c.endheaders()
            r = c.getresponse()
            return r.status, r.read(), r.headers
        finally:
            c.close()

    def end(self):
        """Ends it by its process id; what it wrote on standard error."""
        self.process.send_signal(signal.SIGINT)
        try:
            _, err = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, err = self.process.communicate()
        return err


class ServeSite(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.site = make_site(self.root.name)

    def tearDown(self):
        self.root.cleanup()

    def test_port_0_prints_the_port_it_got(self):
        server = Server(self.site)
        try:
            self.assertGreater(server.port, 0)
            self.assertEqual(server.get('/'), (200, b'<p>the page</p>'))
        finally:
            server.end()

    def test_a_port_out_of_range_is_told_so(self):
        for port in ('65536', '99999'):
            r = subprocess.run([sys.executable, SERVER, self.site, port], capture_output=True, text=True,
                               timeout=30)
            self.assertEqual(r.returncode, 2, port)
            self.assertEqual(r.stderr.strip(), 'port %s is out of range: a port is 0 to 65535' % port)
            self.assertEqual(r.stdout, '')

    def test_only_the_sites_regular_files_are_served(self):
        server = Server(self.site)
        try:
            cases = [
                ('/index.html', 200),
                ('/text/', 200),
                ('/text', 301),            # the standard redirect to the folder's address
                ('/%00', 400),             # no file name holds a NUL
                ('/index.html%00.png', 400),
                ('/leak.txt', 404),        # a link out of the folder
                ('/up/secret.txt', 404),   # a linked folder out of it
                ('/../secret.txt', 404),
                ('/%2e%2e/secret.txt', 404),
                ('/bare/', 404),           # a folder without index.html is not listed
                ('/pipe.html', 404),       # a pipe would hold the request's thread
                ('/none.html', 404),
            ]
            for path, status in cases:
                got, body = server.get(path)
                self.assertEqual(got, status, path)
                self.assertNotIn(b'outside the site', body, path)
                self.assertNotIn(b'Directory listing', body, path)
            self.assertEqual(server.get('/')[0], 200)  # still answering after all of them
        finally:
            err = server.end()
        self.assertNotIn('Traceback', err)

    @unittest.skipUnless(shutil.which('brotli'), 'brotli is missing (apt-get install brotli)')
    def test_a_compressed_copy_is_sent_when_asked_for(self):
        script = b'const text = "' + b'Brolik ' * 400 + b'";\n'
        path = os.path.join(self.site, 'page.js')
        with open(path, 'wb') as f:
            f.write(script)
        with open(path + '.gz', 'wb') as f:
            f.write(gzip.compress(script))
        subprocess.run(['brotli', '--force', '--no-copy-stat', '--output=' + path + '.br', path], check=True, timeout=30)
        stale = os.path.join(self.site, 'text', 'index.html')
        with open(stale + '.gz', 'wb') as f:
            f.write(gzip.compress(b'<p>an older text</p>'))
        os.utime(stale + '.gz', (1, 1))  # made before its file last changed
        server = Server(self.site)
        try:
            cases = [  # Accept-Encoding (None: no header), the coding sent
                (None, None),
                ('identity', None),
                ('gzip', 'gzip'),
                ('br', 'br'),
                ('gzip, deflate, br', 'br'),
                ('br;q=0, gzip;q=0.5', 'gzip'),
                ('BR ; q=1', 'br'),
                ('*', 'br'),
                ('br;q=0, *', 'gzip'),
                ('gzip;q=0, br;q=0', None),
                ('deflate', None),
            ]
            for accept, coding in cases:
                for method in ('GET', 'HEAD'):
                    status, body, headers = server.request('/page.js', {'Accept-Encoding': accept} if accept else {},
                                                           method)
                    what = '%s %r' % (method, accept)
                    self.assertEqual(status, 200, what)
                    self.assertEqual(headers.get('Content-Encoding'), coding, what)
                    self.assertEqual(headers.get('Vary'), 'Accept-Encoding', what)
                    self.assertEqual(headers.get('Content-Type'), 'text/javascript', what)
                    if method == 'HEAD':
                        self.assertEqual(body, b'', what)
                        continue
                    self.assertEqual(int(headers.get('Content-Length')), len(body), what)
                    if coding == 'gzip':
                        body = gzip.decompress(body)
                    elif coding == 'br':
                        body = subprocess.run(['brotli', '--decompress', '--stdout'], input=body, capture_output=True,
                                              check=True, timeout=30).stdout
                    self.assertEqual(body, script, what)
            # A copy older than its file is not sent; a file without copies says nothing of them.
            status, body, headers = server.request('/text/index.html', {'Accept-Encoding': 'gzip'})
            self.assertEqual((status, body, headers.get('Content-Encoding')), (200, b'<p>the text</p>', None))
            status, body, headers = server.request('/index.html', {'Accept-Encoding': 'gzip, br'})
            self.assertEqual((status, headers.get('Content-Encoding'), headers.get('Vary')), (200, None, None))
        finally:
            err = server.end()
        self.assertNotIn('Traceback', err)

    def test_an_idle_connection_is_closed(self):
        server = Server(self.site, idle_seconds='1')
        try:
            idle = socket.create_connection(('127.0.0.1', server.port), timeout=60)
            half = socket.create_connection(('127.0.0.1', server.port), timeout=60)
            half.sendall(b'GET / HTTP/1.1\r\nHost: x\r\n')  # a request that never ends
            start = time.monotonic()
            # The server closes both: recv returns the end of the stream (after a 408, at most).
            for s in (idle, half):
                while s.recv(4096):
                    pass
                s.close()
            self.assertLess(time.monotonic() - start, 60)
            self.assertEqual(server.get('/')[0], 200)
        finally:
            err = server.end()
        self.assertNotIn('Traceback', err)

    def test_a_request_must_come_whole_within_the_idle_time(self):
        server = Server(self.site, idle_seconds='2')
        try:
            slow = socket.create_connection(('127.0.0.1', server.port), timeout=60)
            slow.sendall(b'GET / HTTP/1.1\r\nHost: x\r\n')
            start = time.monotonic()
            # A header line every half second: each within the socket's idle time, the request
            # never ending. The server ends the connection at the request's deadline.
            closed = False
            while not closed and time.monotonic() - start < 20:
                if select.select([slow], [], [], 0.5)[0]:
                    try:
                        closed = slow.recv(4096) == b''
                    except ConnectionError:
                        closed = True
                    break
                try:
                    slow.sendall(b'X-Slow: 1\r\n')
                except OSError:
                    closed = True
            slow.close()
            self.assertTrue(closed, 'a request trickled in for 20 s was still being read')
            self.assertLess(time.monotonic() - start, 15)
            self.assertEqual(server.get('/')[0], 200)
        finally:
            err = server.end()
        self.assertNotIn('Traceback', err)

    def test_connections_past_the_bound_wait_their_turn(self):
        server = Server(self.site, idle_seconds='60')
        held = []
        try:
            # 64 connections take every slot (the server reads from each, waiting for a request);
            # the next is left in the listen queue, unanswered, until one of them ends.
            for _ in range(64):
                held.append(socket.create_connection(('127.0.0.1', server.port), timeout=60))
            waiting = socket.create_connection(('127.0.0.1', server.port), timeout=60)
            waiting.sendall(b'GET / HTTP/1.0\r\n\r\n')
            self.assertEqual(select.select([waiting], [], [], 1.0)[0], [], 'the 65th connection was served at once')
            held.pop().close()
            answer = b''
            while True:
                part = waiting.recv(4096)
                if not part:
                    break
                answer += part
            waiting.close()
            self.assertTrue(answer.startswith(b'HTTP/1.0 200'), answer[:100])
        finally:
            for s in held:
                s.close()
            err = server.end()
        self.assertNotIn('Traceback', err)

    def test_a_burst_waits_in_the_listen_queue(self):
        server = Server(self.site)
        try:
            if shutil.which('ss'):
                listen = subprocess.run(['ss', '-Hltn', 'sport = :%d' % server.port], capture_output=True, text=True,
                                        timeout=30).stdout.split()
                self.assertGreaterEqual(int(listen[2]), 128, 'the listen queue: %r' % listen)  # ss's Send-Q
            answers = []
            go = threading.Barrier(200)

            def one():
                go.wait()
                try:
                    answers.append(server.get('/')[0])
                except OSError as e:
                    answers.append(repr(e))

            clients = [threading.Thread(target=one) for _ in range(200)]
            for c in clients:
                c.start()
            for c in clients:
                c.join()
            self.assertEqual(answers, [200] * 200)
        finally:
            err = server.end()
        self.assertNotIn('Traceback', err)

    def test_with_ten_ports_taken_it_serves_on_the_next(self):
        taken, first = ports_taken(11)
        try:
            # The port asked for and the ten after it taken: none is left of those it tries.
            r = subprocess.run([sys.executable, SERVER, self.site, str(first)], capture_output=True, text=True,
                               timeout=30)
            self.assertEqual(r.returncode, 1)
            self.assertEqual(r.stderr.strip(), 'ports %d to %d are all taken: give another one' % (first, first + 10))
            # Ten taken: it serves on the next.
            taken.pop().close()
            server = Server(self.site, port=str(first))
            try:
                self.assertEqual(server.port, first + 10)
                self.assertEqual(server.get('/')[0], 200)
            finally:
                server.end()
        finally:
            for s in taken:
                s.close()

    def test_ctrl_c_with_a_request_half_sent_ends_at_once(self):
        server = Server(self.site, idle_seconds='120')
        half = socket.create_connection(('127.0.0.1', server.port), timeout=60)
        try:
            half.sendall(b'GET / HTTP/1.1\r\nHost: x\r\n')  # and never the rest
            # A whole request after it, answered: the half one has been taken by then (connections
            # are accepted in order), and its thread waits for the rest.
            self.assertEqual(server.get('/')[0], 200)
            start = time.monotonic()
            server.process.send_signal(signal.SIGINT)
            try:
                _, err = server.process.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                server.process.kill()
                server.process.communicate()
                self.fail('Ctrl-C did not end the server while a request was half sent')
            self.assertLess(time.monotonic() - start, 10)
            self.assertEqual(server.process.returncode, 0)
            self.assertNotIn('Traceback', err)
        finally:
            half.close()
            if server.process.poll() is None:
                server.end()


def ports_taken(count):
    """`count` ports of 127.0.0.1 in a row, each bound and listening: the sockets and the first port."""
    for first in range(20000 + os.getpid() % 20000, 65000, 37):
        taken = []
        try:
            for port in range(first, first + count):
                s = socket.socket()
                taken.append(s)
                s.bind(('127.0.0.1', port))
                s.listen()
        except OSError:
            for s in taken:
                s.close()
            continue
        return taken, first
    raise AssertionError('no %d free ports in a row' % count)


if __name__ == '__main__':
    unittest.main()
