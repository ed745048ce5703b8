#!/usr/bin/env python3
"""The magazine served over SSH with docs/serving/sshd_config, on this machine only.

usage: ssh_serving_test.py CASE VIEWER ISSUE_DIR SOURCE_DIR

CASE is one of:
  crowd     20 readers log in by ssh -tt at once; each reaches the menu, in 24-bit colour (its
            COLORTERM came through AcceptEnv)
  killed    a reader's client killed (SIGKILL) ends its viewer within 2 s
  frozen    a reader's client stopped (SIGSTOP) while the title pulses ends its viewer within the
            hang limit (BROLIK_HANG_SECONDS, set short by the server's SetEnv)
  nothing   ssh host bash -i, a subsystem (sftp) and a port forwarding (-L) get nothing

Times are on the monotonic clock; every wait is bounded and generous, for a loaded machine.
Exits 77 (skipped) where Debian's openssh-server or openssh-client is not installed.
"""

import os
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import sshd_scratch as s  # noqa: E402

HANG_SECONDS = 3
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def menu_shown(reader):
    # The menu's status line, after the title was left.
    return reader.shows(b"Przejrzenie arta")


def pulsing(reader, answers=20):
    """The title is drawn and paced: the viewer asked, and was answered, status requests."""
    return reader.status_answers >= answers


def reader_at_title(sshd, attempts=3):
    """A reader whose viewer paces its output by the answers (it took the start-up answer in
    time: on a loaded machine it may not, and then never asks; a new login then)."""
    for _ in range(attempts):
        r = s.Reader(sshd)
        if s.wait_until(lambda: pulsing(r) or r.proc.poll() is not None, 60):
            return r
        print("a viewer that asks no status requests, logging in again", flush=True)
        r.close()
    return None


def crowd(sshd):
    readers = []
    try:
        readers = [s.Reader(sshd) for _ in range(20)]
        # Each title comes and pulses; a key leaves it (pressed again until it does: one typed during
        # the fade-in is not looked at), and the menu comes.
        for i, r in enumerate(readers):
            check(s.wait_until(lambda: r.shows(b"\x1b[?2026h") or r.proc.poll() is not None, 120),
                  f"reader {i} got no frame: {r.errors()}")

        def at_menu(r):
            if r.proc.poll() is None and not menu_shown(r) and time.monotonic() - r.pressed > 1:
                r.press(b"x")  # nothing at the menu
                r.pressed = time.monotonic()
            return menu_shown(r) or r.proc.poll() is not None

        for r in readers:
            r.pressed = 0
        for i, r in enumerate(readers):
            shown = s.wait_until(lambda: at_menu(r), 120)
            check(shown and menu_shown(r), f"reader {i} never reached the menu: {r.errors()}")
            check(s.TRUECOLOR_SGR.search(r.output()) is not None, f"reader {i} was sent no 24-bit colour")
        print(f"20 readers at the menu; {len(sshd.viewers())} viewers running", flush=True)
        check(len(sshd.viewers()) == 20, "not one viewer a reader")
    finally:
        for r in readers:
            r.close()
    check(s.wait_until(lambda: not sshd.viewers(), 30), "viewers left running after their readers went")


def killed(sshd):
    r = s.Reader(sshd)
    try:
        check(s.wait_until(lambda: r.shows(b"\x1b[?2026h") and len(sshd.viewers()) == 1, 60), "no viewer came")
        (viewer,) = sshd.viewers() or (None,)
        if viewer is None:
            return
        os.kill(r.proc.pid, signal.SIGKILL)
        killed_at = time.monotonic()
        s.wait_until(lambda: not s.alive(viewer), 30)
        took = time.monotonic() - killed_at
        print(f"the viewer ended {took:.2f} s after its client was killed", flush=True)
        check(took <= 2.0, f"the viewer outlived its killed client by {took:.2f} s")
    finally:
        r.close()


def frozen(sshd):
    r = reader_at_title(sshd)
    if not check(r is not None, "no viewer paced its output by the answers"):
        return
    try:
        (viewer,) = sshd.viewers() or (None,)
        if not check(viewer is not None, "no viewer"):
            return
        os.kill(r.proc.pid, signal.SIGSTOP)
        stopped_at = time.monotonic()
        r.stop_answering()
        check(s.wait_until(lambda: not s.alive(viewer), HANG_SECONDS + 30), "the viewer of a frozen client runs on")
        took = time.monotonic() - stopped_at
        print(f"the viewer ended {took:.2f} s after its client was stopped (limit {HANG_SECONDS} s)", flush=True)
        # Not sooner than the limit allows (its last answer came at most a frame before the stop).
        check(took >= HANG_SECONDS - 0.5, f"ended after {took:.2f} s, before the hang limit")
        check(took <= HANG_SECONDS + 15, f"ended only after {took:.2f} s")
    finally:
        r.close()


def nothing(sshd):
    # A shell: the viewer runs in its place, finds no terminal, says so and ends with 1.
    p = subprocess.run(sshd.ssh_command("-T", command=("bash", "-i")), input=b"echo SHELL-$((6*7))\nexit\n",
                       capture_output=True, timeout=60)
    check(b"SHELL-42" not in p.stdout + p.stderr, "ssh host bash -i ran a shell")
    check(p.returncode == 1, f"ssh host bash -i ended with {p.returncode}, not the viewer's 1")
    check("terminalem" in p.stderr.decode(errors="replace"), "no line saying a terminal is needed")

    # A subsystem: sftp's first request is never answered.
    batch = os.path.join(sshd.dir, "batch")
    with open(batch, "w") as f:
        f.write("pwd\n")
    p = subprocess.run([s.SFTP, "-b", batch, "-F", "/dev/null", "-P", str(sshd.port), "-i", sshd.key,
                        "-o", "IdentitiesOnly=yes", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=no",
                        "-o", "UserKnownHostsFile=" + os.path.join(sshd.dir, "known_hosts"),
                        f"{sshd.user}@127.0.0.1"], capture_output=True, timeout=60)
    check(p.returncode != 0 and b"Remote working directory" not in p.stdout, "sftp got a session")

    # A forwarding: the client listens, but the server opens nothing to the target.
    target = socket.socket()
    target.bind(("127.0.0.1", 0))
    target.listen(1)
    target.settimeout(0.2)
    local = s.free_port()
    fwd = subprocess.Popen(sshd.ssh_command("-N", "-L", f"{local}:127.0.0.1:{target.getsockname()[1]}"),
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        def connected():
            try:
                socket.create_connection(("127.0.0.1", local), timeout=1).close()
                return True
            except OSError:
                return False

        check(s.wait_until(lambda: connected() or fwd.poll() is not None, 30), "the client never listened")
        with socket.create_connection(("127.0.0.1", local), timeout=10) as c:
            c.settimeout(10)
            try:
                c.sendall(b"hello\n")
                data = c.recv(100)
            except OSError:
                data = b""
            check(data == b"", "the forwarded connection got an answer")
        reached = False
        try:
            target.accept()[0].close()
            reached = True
        except OSError:
            pass
        check(not reached, "the forwarding reached its target")
    finally:
        s.end_process(fwd.pid, grace_s=1.0)
        fwd.wait()
        target.close()


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    case, viewer, issue, source = sys.argv[1:]
    if s.missing_programs():
        print("SKIP: not installed:", " ".join(s.missing_programs()), "(apt-get install openssh-server openssh-client)")
        return 77
    cases = {"crowd": crowd, "killed": killed, "frozen": frozen, "nothing": nothing}
    with s.Sshd(os.path.join(source, "docs", "serving", "sshd_config"), viewer, issue,
                {"BROLIK_HANG_SECONDS": HANG_SECONDS}) as sshd:
        try:
            cases[case](sshd)
        finally:
            if failures:
                print("sshd's log:\n" + sshd.log()[-3000:])
    if failures:
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
