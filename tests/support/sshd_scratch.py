"""The magazine served over SSH on this machine only, as the SSH tests and the SSH benchmark run it.

Sshd: Debian's sshd on 127.0.0.1, on a free port, as the current user, with the configuration of
docs/serving/sshd_config (its paths, its port and its account replaced by the scratch folder's,
the test's and the current user's), a host key and an authorized key of its own in a scratch
folder. Reader: `ssh -tt` into it, its output read by a thread that answers the device attributes
and the status requests as a terminal does (until told to stop), with COLORTERM sent along.
Every process is ended by its process id on every way out (close(), or the with-statement).
"""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

SSHD = "/usr/sbin/sshd"
SSH = "/usr/bin/ssh"
KEYGEN = "/usr/bin/ssh-keygen"
SFTP = "/usr/bin/sftp"

# What a terminal answers: DA1 (a VT220 with ANSI colour) and the status report (all is well).
DA1_ANSWER = b"\x1b[?62;22c"
STATUS_ANSWER = b"\x1b[0n"
# A 24-bit foreground or background, as the viewer sends where it has 24-bit colour.
TRUECOLOR_SGR = re.compile(rb"\x1b\[[0-9;]*[34]8;2;\d+;\d+;\d+")


def missing_programs():
    return [p for p in (SSHD, SSH, KEYGEN, SFTP) if not os.access(p, os.X_OK)]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(ok, limit_s, step_s=0.02):
    """True as soon as ok() holds; False once limit_s has passed without it."""
    end = time.monotonic() + limit_s
    while True:
        if ok():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(step_s)


def parent_of():
    """Each process's parent, from /proc."""
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rfind(b")") + 2 :].split()
        parents[int(name)] = int(fields[1])
    return parents


def cpu_ticks(pid):
    """User and system clock ticks the process has used; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read()
    except OSError:
        return 0
    fields = stat[stat.rfind(b")") + 2 :].split()
    return int(fields[11]) + int(fields[12])


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read()
    except OSError:
        return False
    return stat[stat.rfind(b")") + 2 :].split()[0] != b"Z"


def end_process(pid, grace_s=3.0):
    """SIGTERM, then SIGKILL after grace_s; the pid alone, never by name."""
    for sig, wait in ((signal.SIGCONT, 0), (signal.SIGTERM, grace_s), (signal.SIGKILL, grace_s)):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        if wait and wait_until(lambda: not alive(pid), wait):
            return


class Sshd:
    def __init__(self, config_source, viewer, issue, environment=None):
        self.viewer = os.path.realpath(viewer)
        issue = os.path.abspath(issue)
        self.dir = tempfile.mkdtemp(prefix="brolik-sshd-")
        self.proc = None
        self.user = os.environ.get("USER") or subprocess.check_output(["id", "-un"], text=True).strip()
        try:
            os.chmod(self.dir, 0o700)
            self.host_key = os.path.join(self.dir, "host_key")
            self.key = os.path.join(self.dir, "reader_key")
            for key in (self.host_key, self.key):
                subprocess.run([KEYGEN, "-q", "-t", "ed25519", "-N", "", "-f", key], check=True)
            shutil.copy(self.key + ".pub", os.path.join(self.dir, "authorized_keys"))
            if os.geteuid() == 0:
                # The privilege-separated child of an sshd run by root works in this empty folder
                # (made by the system's ssh service where that runs).
                os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
            with open(config_source) as f:
                self.documented = f.read()
            for attempt in range(5):
                self.port = free_port()
                if self._start(issue, environment or {}):
                    break
            else:
                raise RuntimeError("sshd did not start: " + self.log())
        except BaseException:
            self.close()
            raise

    def _config(self, issue, environment):
        replaced = {
            "Port": str(self.port),
            "HostKey": self.host_key,
            "PidFile": os.path.join(self.dir, "sshd.pid"),
            "AllowUsers": self.user,
            "AuthorizedKeysFile": os.path.join(self.dir, "authorized_keys"),
            # The test's user may be root; the key is still the only way in.
            "PermitRootLogin": "prohibit-password" if os.geteuid() == 0 else "no",
        }
        lines = []
        for line in self.documented.splitlines():
            words = line.split(None, 1)
            if words and words[0] in replaced:
                line = f"{words[0]} {replaced[words[0]]}"
            elif words and words[0] == "ForceCommand":
                line = line.replace("/usr/bin/brolik7", self.viewer).replace("/usr/share/brolik7", issue)
            lines.append(line)
        # This machine only, files in a scratch folder under /tmp (which sshd's own checks refuse).
        lines += ["ListenAddress 127.0.0.1", "StrictModes no", "LogLevel VERBOSE"]
        if environment:
            lines.append("SetEnv " + " ".join(f"{k}={v}" for k, v in environment.items()))
        return "\n".join(lines) + "\n"

    def _start(self, issue, environment):
        config = os.path.join(self.dir, "sshd_config")
        with open(config, "w") as f:
            f.write(self._config(issue, environment))
        subprocess.run([SSHD, "-t", "-f", config], check=True)
        with open(os.path.join(self.dir, "sshd.log"), "ab") as log:
            self.proc = subprocess.Popen([SSHD, "-D", "-e", "-f", config], stdin=subprocess.DEVNULL, stderr=log)

        def listening():
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return True
            except OSError:
                return False

        if wait_until(lambda: listening() or self.proc.poll() is not None, 30) and self.proc.poll() is None:
            return True
        end_process(self.proc.pid)
        self.proc.wait()
        self.proc = None
        return False

    def log(self):
        try:
            with open(os.path.join(self.dir, "sshd.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def ssh_command(self, *options, command=()):
        return [SSH, "-F", "/dev/null", "-p", str(self.port), "-i", self.key,
                "-o", "IdentitiesOnly=yes", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=no",
                "-o", "UserKnownHostsFile=" + os.path.join(self.dir, "known_hosts"), "-o", "LogLevel=ERROR",
                *options, f"{self.user}@127.0.0.1", *command]

    def descendants(self):
        if not self.proc:
            return []
        parents = parent_of()
        out, todo = [], [self.proc.pid]
        while todo:
            p = todo.pop()
            children = [c for c, parent in parents.items() if parent == p]
            out += children
            todo += children
        return out

    def viewers(self):
        """The viewers running under this sshd."""
        out = []
        for pid in self.descendants():
            try:
                if os.readlink(f"/proc/{pid}/exe") == self.viewer and alive(pid):
                    out.append(pid)
            except OSError:
                pass
        return out

    def sshd_processes(self):
        """The listener and the sshd processes of each connection."""
        out = [self.proc.pid] if self.proc else []
        for pid in self.descendants():
            try:
                if os.readlink(f"/proc/{pid}/exe") == os.path.realpath(SSHD):
                    out.append(pid)
            except OSError:
                pass
        return out

    def close(self):
        if self.proc:
            # The connections' processes first (they outlive the listener), then the listener.
            for pid in reversed(self.descendants()):
                end_process(pid, grace_s=1.0)
            end_process(self.proc.pid)
            self.proc.wait()
            self.proc = None
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Reader:
    """A reader's terminal: ssh -tt into the server, answering as a terminal answers."""

    def __init__(self, sshd, colorterm="truecolor"):
        env = dict(os.environ, TERM="xterm-256color")
        env.pop("COLORTERM", None)
        if colorterm:
            env["COLORTERM"] = colorterm
        self.err = tempfile.TemporaryFile()
        self.started = time.monotonic()
        self.proc = subprocess.Popen(sshd.ssh_command("-tt", "-o", "SendEnv=COLORTERM"), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=self.err, env=env)
        self.lock = threading.Lock()
        self.got = bytearray()
        self.answering = True
        self.status_answers = 0
        self.first_frame = None  # when the first frame's first part came, on the monotonic clock
        self.last_answer = self.started
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        scanned = 0
        out = self.proc.stdout.fileno()
        while True:
            try:
                data = os.read(out, 65536)
            except OSError:
                return
            if not data:
                return
            answers = b""
            with self.lock:
                self.got += data
                if self.first_frame is None and b"\x1b[?2026h" in self.got:
                    self.first_frame = time.monotonic()
                # Questions whole in what has come (one may straddle two reads).
                at = scanned
                while True:
                    at = self.got.find(b"\x1b[", at)
                    if at < 0 or at + 3 > len(self.got) or (self.got[at + 2] == ord("5") and at + 4 > len(self.got)):
                        break
                    scanned = at + 1
                    if self.answering and self.got[at + 2 : at + 3] == b"c":
                        answers += DA1_ANSWER
                    if self.answering and self.got[at + 2 : at + 4] == b"5n":
                        answers += STATUS_ANSWER
                        self.status_answers += 1
                    at += 1
            if answers:
                try:
                    self.proc.stdin.write(answers)
                    self.proc.stdin.flush()
                    self.last_answer = time.monotonic()
                except OSError:
                    return

    def output(self):
        with self.lock:
            return bytes(self.got)

    def shows(self, text):
        return text in self.output()

    def press(self, keys):
        self.proc.stdin.write(keys)
        self.proc.stdin.flush()

    def stop_answering(self):
        with self.lock:
            self.answering = False
            return self.last_answer

    def errors(self):
        self.err.seek(0)
        return self.err.read().decode(errors="replace")

    def close(self):
        end_process(self.proc.pid, grace_s=1.0)
        self.proc.wait()
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass
        self.err.close()
