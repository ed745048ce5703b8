"""The site server as a person or a browser meets it: the port it says, the requests it answers and
those it refuses, and the connections it does not keep for ever.

    serve_site_test.py SERVE_SITE_PY

Each test starts the server on 127.0.0.1 over a small site folder of its own and ends it by its
process id.
"""

import http.client
import os
import signal
import socket
import subprocess
import sys
import tempfile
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

    def get(self, path):
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=30)
        try:
            c.putrequest('GET', path, skip_accept_encoding=True)
            c.endheaders()
            r = c.getresponse()
            return r.status, r.read()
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
