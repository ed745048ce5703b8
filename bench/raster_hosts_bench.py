"""The browser page's renderer against the window, measured in one run: the viewer's page in
headless Chromium and viewer-sdl under an X server of its own (Xvfb, software-rendered as on a
machine without a GPU driver), each driven through the same three stretches:

    pulse      the title's pulsing prompt (the program's steps a few milliseconds apart)
    GOTOWY     KWADRO's blinking GOTOWY, waiting for a key (4.4 blink phases a second)
    falling    the game's pieces falling, no key pressed

For each, the CPU time of the page's renderer processes (every Chromium process of the run with
--type=renderer) and of the viewer-sdl process over the stretch, as a share of one core, read
from /proc; the median of RUNS runs each (the hosts taking turns). During GOTOWY each phase
change is one present of one blinking word, so the CPU time there over the pictures shown is the
cost of a present of a few changed cells.

    /usr/bin/python3 bench/raster_hosts_bench.py [BUILD_DIR [SITE]]
        BUILD_DIR: build/release (for viewer-sdl and the issue), SITE: build/web/site
        RUNS (environment): runs of each host, 3 unless given; SECONDS_EACH: each stretch, 8

Goals: the page within 3x of the window in each stretch, and under 0.5 % of a core in GOTOWY.
Everything it starts it ends by process id.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'hosts', 'web'))
import cdp  # noqa: E402

HZ = os.sysconf('SC_CLK_TCK')
STRETCHES = ('pulse', 'GOTOWY', 'falling')
GOTOWY_PRESENTS_PER_S = 70.087 / 16  # one present at each blink phase change
XDOTOOL_KEYS = {'Space': 'space', 'F5': 'F5'}  # the page's key codes as xdotool names them


def ticks(pid):
    """utime + stime of a process, in clock ticks (0 once it is gone)."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return 0


def descendants(root):
    """The processes under root, by their parent ids in /proc."""
    parent = {}
    for name in os.listdir('/proc'):
        if not name.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % name) as f:
                parent[int(name)] = int(f.read().rsplit(')', 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            pass
    found, todo = [], [root]
    while todo:
        p = todo.pop()
        kids = [c for c, pp in parent.items() if pp == p]
        found += kids
        todo += kids
    return found


def renderers(browser_pid):
    out = []
    for pid in descendants(browser_pid):
        try:
            with open('/proc/%d/cmdline' % pid, 'rb') as f:
                if b'--type=renderer' in f.read():
                    out.append(pid)
        except OSError:
            pass
    return out


def cpu_share(pids_of, seconds):
    """Share of one core, in percent, the processes took over `seconds` of wall time."""
    pids = pids_of()
    before = sum(ticks(p) for p in pids)
    t0 = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    after = sum(ticks(p) for p in pids)
    return 100.0 * (after - before) / HZ / elapsed, elapsed


def run_window(build, seconds):
    bin_dir = os.path.join(build, 'bin')
    issue = os.path.join(build, 'issue')
    work = tempfile.mkdtemp(prefix='brolik-bench-')
    xvfb = viewer = None
    try:
        display_file = open(os.path.join(work, 'display'), 'w+')
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(display_file.fileno()), '-screen', '0', '1920x1080x24',
                                 '-br', '-nolisten', 'tcp'], pass_fds=(display_file.fileno(),),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while True:
            display_file.seek(0)
            number = display_file.read().strip()
            if number:
                break
            if time.monotonic() > deadline:
                raise RuntimeError('Xvfb did not start')
            time.sleep(0.01)
        env = dict(os.environ, DISPLAY=':' + number)
        viewer = subprocess.Popen([os.path.join(bin_dir, 'viewer-sdl')], cwd=issue, env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        win = ''
        while not win:
            if viewer.poll() is not None:
                raise RuntimeError('viewer-sdl ended at its start')
            win = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(viewer.pid)], env=env,
                                 capture_output=True, text=True).stdout.split('\n')[0]
            time.sleep(0.01)

        def key(code):
            subprocess.run(['xdotool', 'windowfocus', win, 'key', XDOTOOL_KEYS[code]], env=env, check=False)

        subprocess.run(['xdotool', 'windowfocus', win], env=env, check=False)
        return stretches(lambda: [viewer.pid], key, seconds, presents=None)
    finally:
        for proc in (viewer, xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(work, ignore_errors=True)


def run_page(site, seconds):
    with cdp.Site(site) as server, cdp.Browser() as browser:
        page = browser.open(server.url('index.html'))
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', 60)
        return stretches(lambda: renderers(browser.proc.pid), page.key, seconds,
                         presents=lambda: page.evaluate('window.brolik.presents'))


def stretches(pids_of, key, seconds, presents):
    """The three stretches on one host: {name: (cpu %, pictures a second or None)}."""
    out = {}

    def measure(name):
        p0 = presents() if presents else None
        share, elapsed = cpu_share(pids_of, seconds)
        rate = (presents() - p0) / elapsed if presents else None
        out[name] = (share, rate)

    time.sleep(2.0)  # into the pulse (the title's fade-in takes 1.46 s)
    measure('pulse')
    key('Space')
    time.sleep(3.0)  # the title's closing effect and the menu
    key('F5')
    time.sleep(2.0)  # KWADRO drawn, GOTOWY blinking
    measure('GOTOWY')
    key('Space')
    time.sleep(1.0)
    measure('falling')
    return out


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'build', 'release'))
    site = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, '..', 'build', 'web', 'site'))
    runs = int(os.environ.get('RUNS', '3'))
    seconds = float(os.environ.get('SECONDS_EACH', '8'))
    if not os.access(os.path.join(build, 'bin', 'viewer-sdl'), os.X_OK):
        print('%s: no viewer-sdl (cmake --preset release && cmake --build --preset release)' % build, file=sys.stderr)
        return 1
    skip = cdp.why_not_runnable(site, 'viewer-web.wasm')
    if skip:
        print(skip, file=sys.stderr)
        return 1
    for tool in ('Xvfb', 'xdotool'):
        if not shutil.which(tool):
            print('raster_hosts_bench: %s is missing' % tool, file=sys.stderr)
            return 1
    window, page = [], []
    for _ in range(runs):
        window.append(run_window(build, seconds))
        page.append(run_page(site, seconds))

    def median(results, name, i=0):
        values = [r[name][i] for r in results if r[name][i] is not None]
        return statistics.median(values) if values else None

    print('CPU as a share of one core, median of %d runs of %.0f s each (%d cores here, load %.1f):'
          % (runs, seconds, os.cpu_count(), os.getloadavg()[0]))
    print('  %-10s %10s %16s %8s %18s' % ('during', 'window', "page's renderer", 'ratio', 'page pictures/s'))
    for name in STRETCHES:
        w, p, rate = median(window, name), median(page, name), median(page, name, 1)
        ratio = p / w if w > 0 else float('inf')
        print('  %-10s %9.2f %% %15.2f %% %7.1fx %18.1f' % (name, w, p, ratio, rate))
    w, p, rate = median(window, 'GOTOWY'), median(page, 'GOTOWY'), median(page, 'GOTOWY', 1)
    per_window = w / 100 * 1000 / GOTOWY_PRESENTS_PER_S
    per_page = p / 100 * 1000 / rate if rate else float('inf')
    print('  a present in GOTOWY (one blinking word), CPU over pictures: window %.2f ms, page %.2f ms (%.1fx)'
          % (per_window, per_page, per_page / per_window if per_window > 0 else float('inf')))
    print('  goals: the page within 3x of the window in each, under 0.5 % of a core in GOTOWY; '
          'a present within 2x of the window\'s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
