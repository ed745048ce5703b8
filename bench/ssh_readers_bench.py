#!/usr/bin/env python3
"""Readers over SSH: the magazine served by Debian's sshd with docs/serving/sshd_config on
127.0.0.1 (as tests/apps/ssh_serving_test.py serves it), 1, 10, 50 and 100 readers logging in by
ssh -tt at once, each a terminal that answers the viewer's questions. For each crowd: the time
from a reader's ssh start to its first frame, the viewers' memory (PSS, which shares the
executable's pages among them), and the CPU of the viewers and of sshd (listener and connections)
over SECONDS of the title's pulsing prompt and over SECONDS at rest in the menu. The readers' ssh
clients are not counted.

usage: bench/ssh_readers_bench.py [BUILD_DIR [SECONDS [COUNT...]]]   (default build/release 10 1 10 50 100)
"""

import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "support"))
import sshd_scratch as s  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_percent(pids, seconds):
    """The processes' CPU over `seconds`, in percent of one core."""
    before = {p: s.cpu_ticks(p) for p in pids}
    time.sleep(seconds)
    used = sum(max(0, s.cpu_ticks(p) - t) for p, t in before.items())
    return 100.0 * used / TICKS / seconds


def leave_title(readers, limit_s=120):
    """A key for each title (again until it is left: one typed during the fade-in is not looked at)."""
    end = time.monotonic() + limit_s
    pressed = {}
    while time.monotonic() < end:
        waiting = [r for r in readers if r.proc.poll() is None and not r.shows(b"Przejrzenie arta")]
        if not waiting:
            return True
        for r in waiting:
            if time.monotonic() - pressed.get(r, 0) > 1:
                r.press(b"x")
                pressed[r] = time.monotonic()
        time.sleep(0.05)
    return False


def crowd(sshd, count, seconds):
    readers = []
    try:
        readers = [s.Reader(sshd) for _ in range(count)]
        if not s.wait_until(lambda: all(r.first_frame or r.proc.poll() is not None for r in readers), 300):
            raise RuntimeError("not every reader got a frame")
        firsts = sorted(r.first_frame - r.started for r in readers if r.first_frame)
        # The title's pulse: the prompt's colour steps, some seconds after the first frame.
        s.wait_until(lambda: all(r.status_answers >= 20 for r in readers), 60)
        paced = sum(1 for r in readers if r.status_answers > 0)
        time.sleep(1)
        viewers = sshd.viewers()
        pss = [s.pss_kb(p) for p in viewers]
        sshds = sshd.sshd_processes()
        before = {p: s.cpu_ticks(p) for p in viewers + sshds}
        time.sleep(seconds)
        pulse_viewers = 100.0 * sum(s.cpu_ticks(p) - before[p] for p in viewers) / TICKS / seconds
        pulse_sshd = 100.0 * sum(s.cpu_ticks(p) - before[p] for p in sshds) / TICKS / seconds
        if not leave_title(readers):
            raise RuntimeError("not every reader reached the menu")
        time.sleep(2)
        rest_viewers = cpu_percent(viewers, seconds)
        # sshd at rest, measured after the viewers (one window each keeps the figures apart).
        rest_sshd = cpu_percent(sshds, seconds)
        return {
            "count": count,
            "viewers": len(viewers),
            "paced": paced,
            "first_median_ms": 1000 * statistics.median(firsts),
            "first_max_ms": 1000 * firsts[-1],
            "pss_kb": statistics.mean(pss) if pss else 0,
            "pulse_viewers": pulse_viewers,
            "pulse_sshd": pulse_sshd,
            "rest_viewers": rest_viewers,
            "rest_sshd": rest_sshd,
        }
    finally:
        for r in readers:
            r.close()
        s.wait_until(lambda: not sshd.viewers(), 60)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    counts = [int(c) for c in sys.argv[3:]] or [1, 10, 50, 100]
    if s.missing_programs():
        print("not installed:", " ".join(s.missing_programs()), "(apt-get install openssh-server openssh-client)")
        return 1
    source = os.path.join(here, "..")
    rows = []
    with s.Sshd(os.path.join(source, "docs", "serving", "sshd_config"), os.path.join(build, "bin", "viewer"),
                os.path.join(build, "issue")) as sshd:
        for count in counts:
            row = crowd(sshd, count, seconds)
            print(row, flush=True)
            rows.append(row)
    print()
    print(f"| readers | first frame, median | slowest | PSS a viewer | title's pulse: viewers | sshd "
          f"| menu at rest: viewers | sshd |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        print(f"| {r['count']} | {r['first_median_ms']:.0f} ms | {r['first_max_ms']:.0f} ms | {r['pss_kb'] / 1024:.1f} MB "
              f"| {r['pulse_viewers']:.1f} % | {r['pulse_sshd']:.1f} % | {r['rest_viewers']:.1f} % "
              f"| {r['rest_sshd']:.1f} % |")
    print(f"\n(CPU in percent of one core, all viewers or all sshd processes together, over {seconds:g} s;"
          f" paced readers: {', '.join(str(r['paced']) + '/' + str(r['count']) for r in rows)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
