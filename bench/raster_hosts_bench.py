"""The browser page's renderer against the window, measured in one run: the viewer's page in
headless Chromium and viewer-sdl under an X server of its own (Xvfb, software-rendered as on a
machine without a GPU driver), each driven through the same three stretches:

    pulse      the title's pulsing prompt (the program's steps a few milliseconds apart)
    GOTOWY     KWADRO's blinking GOTOWY, waiting for a key (4.4 blink phases a second)
    falling    the game's pieces falling, no key pressed

For each, the CPU time over the stretch, as a share of one core, of what shows the picture (the
run time of each of its processes' threads, /proc/PID/task/TID/schedstat, in nanoseconds, where
the processes' clock ticks would count in steps of an eighth of a per cent over 8 s): for the page the browser's renderer, GPU (its compositor, in software here) and
audio processes (every Chromium process of the run with --type=renderer, --type=gpu-process or
the audio service), for the window viewer-sdl and its X server; the median of RUNS runs each (the
hosts taking turns). Beside the page's figure stands its floor: a minimal page of the bench's own
(a 720x400 canvas handed to an OffscreenCanvas, as the page's is, and a timer) making the same
pictures a second, each of the page's mean changed area, in a browser of its own, measured the
same way: what the browser costs for those pictures with no program behind them. During GOTOWY
each phase change is one present of one blinking word, so the CPU time there over the pictures
shown is the cost of a present of a few changed cells.

    /usr/bin/python3 bench/raster_hosts_bench.py [BUILD_DIR [SITE]]
        BUILD_DIR: build/release (for viewer-sdl and the issue), SITE: build/web/site
        RUNS (environment): runs of each host, 3 unless given; SECONDS_EACH: each stretch, 8

Goal: above its floor, the page within 1.5x of the window in each stretch ("above the floor" is
the page's figure less the floor's, over the window's).
Everything it starts it ends by process id, and every wait has its bound: a program that does not
start, a window that never shows or an X server that does not answer ends the run with an error.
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

STRETCHES = ('pulse', 'GOTOWY', 'falling')
GOTOWY_PRESENTS_PER_S = 70.087 / 16  # one present at each blink phase change
XDOTOOL_KEYS = {'Space': 'space', 'F5': 'F5'}  # the page's key codes as xdotool names them
START_S = 30  # the longest wait for a program, its window or its first picture
XDOTOOL_S = 10  # the longest one xdotool call may take (it waits for no X connection otherwise)

# The browser's processes that show a page, by the switches Chromium starts them with.
BROWSER_KINDS = (('renderer', b'--type=renderer'), ('GPU', b'--type=gpu-process'),
                 ('audio', b'audio.mojom.AudioService'))

# The floor: a canvas handed to an OffscreenCanvas, as the page's is, drawn by a timer `rate` times
# a second, each time a rectangle of about `area` pixels of another colour.
FLOOR_HTML = '''<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>floor</title>
<style>html, body { margin: 0; background: #000; } canvas { display: block; width: 720px; height: 400px; }</style>
</head><body><canvas id="screen" width="720" height="400"></canvas><script>
'use strict';
const q = new URLSearchParams(location.search);
const rate = Number(q.get('rate')), area = Math.max(1, Number(q.get('area')));
const surface = document.getElementById('screen').transferControlToOffscreen();
const context = surface.getContext('2d', { alpha: false });
const w = Math.min(720, Math.ceil(Math.sqrt(area * 720 / 400))), h = Math.min(400, Math.ceil(area / w));
const pixels = new ImageData(w, h);
window.brolik = { ready: true, presents: 0 };
function picture() {
  const c = (window.brolik.presents * 37) & 255;
  for (let i = 0; i < pixels.data.length; i += 4) { pixels.data[i] = c; pixels.data[i + 1] = 255 - c; pixels.data[i + 3] = 255; }
  context.putImageData(pixels, 0, 0);
  ++window.brolik.presents;
}
if (rate > 0) setInterval(picture, 1000 / rate);
</script></body></html>
'''


def run_ns(pid):
    """The run time of a process's threads, in nanoseconds (0 once it is gone; a thread gone
    meanwhile takes its time with it, which the steady stretches measured here do not see)."""
    total = 0
    try:
        tids = os.listdir('/proc/%d/task' % pid)
    except OSError:
        return 0
    for tid in tids:
        try:
            with open('/proc/%d/task/%s/schedstat' % (pid, tid)) as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass
    return total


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


def browser_processes(browser_pid):
    """The browser's processes that show a page: {kind: [pid]}, by BROWSER_KINDS."""
    out = {kind: [] for kind, _ in BROWSER_KINDS}
    for pid in descendants(browser_pid):
        try:
            with open('/proc/%d/cmdline' % pid, 'rb') as f:
                cmdline = f.read()
        except OSError:
            continue
        for kind, switch in BROWSER_KINDS:
            if switch in cmdline:
                out[kind].append(pid)
                break
    return out


def cpu_shares(pids_of, seconds):
    """Share of one core, in percent, each group of processes took over `seconds` of wall time:
    ({group: %}, elapsed). `pids_of()` gives {group: [pid]}."""
    groups = pids_of()
    before = {g: sum(run_ns(p) for p in pids) for g, pids in groups.items()}
    t0 = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    after = {g: sum(run_ns(p) for p in pids) for g, pids in groups.items()}
    return {g: 100.0 * (after[g] - before[g]) / 1e9 / elapsed for g in groups}, elapsed


def xdotool(env, *args):
    """One xdotool call, in bounded time: its output, or None where it failed or took too long."""
    try:
        r = subprocess.run(['xdotool', *args], env=env, capture_output=True, text=True, timeout=XDOTOOL_S)
    except subprocess.TimeoutExpired:
        return None
    return r.stdout if r.returncode == 0 else None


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
        deadline = time.monotonic() + START_S
        while not win:
            if viewer.poll() is not None:
                raise RuntimeError('viewer-sdl ended at its start')
            if xvfb.poll() is not None:
                raise RuntimeError('Xvfb ended')
            if time.monotonic() > deadline:
                raise RuntimeError('viewer-sdl showed no window in %d s' % START_S)
            found = xdotool(env, 'search', '--onlyvisible', '--pid', str(viewer.pid))
            win = found.split('\n')[0] if found else ''
            time.sleep(0.01)

        def key(code):
            if xdotool(env, 'windowfocus', win, 'key', XDOTOOL_KEYS[code]) is None:
                raise RuntimeError('xdotool could not type %s into the window' % code)

        if xdotool(env, 'windowfocus', win) is None:
            raise RuntimeError('xdotool could not focus the window')
        return stretches(lambda: {'viewer-sdl': [viewer.pid], 'X server': [xvfb.pid]}, key, seconds, presents=None)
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
        # The same game in every run (its pieces are seeded from the calendar time), so that each
        # run's falling pieces land, and play their tunes, at the same moments of the stretch.
        page = browser.open(server.url('index.html?time=0'))
        page.wait_for('window.brolik && window.brolik.ready && window.brolik.presents > 0', START_S)
        return stretches(lambda: browser_processes(browser.proc.pid), page.key, seconds,
                         presents=lambda: page.evaluate('[window.brolik.presents, window.brolik.drawnPixels]'))


def run_floor(rate, area, seconds):
    """The floor page making `rate` pictures a second of `area` pixels each: ({group: %}, rate)."""
    work = tempfile.mkdtemp(prefix='brolik-bench-floor-')
    try:
        with open(os.path.join(work, 'index.html'), 'w') as f:
            f.write(FLOOR_HTML)
        with cdp.Site(work) as server, cdp.Browser() as browser:
            page = browser.open(server.url('index.html?rate=%.3f&area=%d' % (rate, area)))
            page.wait_for('window.brolik && window.brolik.ready', START_S)
            time.sleep(1.0)  # past the page's load
            p0 = page.evaluate('window.brolik.presents')
            shares, elapsed = cpu_shares(lambda: browser_processes(browser.proc.pid), seconds)
            return shares, (page.evaluate('window.brolik.presents') - p0) / elapsed
    finally:
        shutil.rmtree(work, ignore_errors=True)


def stretches(pids_of, key, seconds, presents):
    """The three stretches on one host: {name: ({group: cpu %}, pictures a second or None, mean
    pixels a picture or None)}."""
    out = {}

    def measure(name):
        p0 = presents() if presents else None
        shares, elapsed = cpu_shares(pids_of, seconds)
        if presents:
            p1 = presents()
            pictures = p1[0] - p0[0]
            out[name] = (shares, pictures / elapsed, (p1[1] - p0[1]) / pictures if pictures else 0)
        else:
            out[name] = (shares, None, None)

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
    window, page, floor = [], [], []
    for _ in range(runs):
        window.append(run_window(build, seconds))
        page.append(run_page(site, seconds))
        floor.append({name: run_floor(page[-1][name][1], page[-1][name][2], seconds) for name in STRETCHES})

    def median(values):
        values = [v for v in values if v is not None]
        return statistics.median(values) if values else None

    def total(results, name):
        return median([sum(r[name][0].values()) for r in results])

    def part(results, name, group):
        return median([r[name][0].get(group, 0.0) for r in results])

    print('CPU as a share of one core, median of %d runs of %.0f s each (%d cores here, load %.1f):'
          % (runs, seconds, os.cpu_count(), os.getloadavg()[0]))
    print('  the window: viewer-sdl + its X server; the page and its floor: the browser\'s renderer + GPU + audio')
    rows = [('during', 'window (sdl + X)', 'page (renderer + GPU + audio)', 'floor (renderer + GPU)', 'ratio',
             'above the floor', 'pictures/s')]
    for name in STRETCHES:
        w, p, f = total(window, name), total(page, name), total(floor, name)
        rows.append((name, '%.2f %% (%.2f + %.2f)' % (w, part(window, name, 'viewer-sdl'), part(window, name, 'X server')),
                     '%.2f %% (%.2f + %.2f + %.2f)' % (p, part(page, name, 'renderer'), part(page, name, 'GPU'),
                                                       part(page, name, 'audio')),
                     '%.2f %% (%.2f + %.2f)' % (f, part(floor, name, 'renderer'), part(floor, name, 'GPU')),
                     '%.1fx' % (p / w) if w > 0 else 'inf', '%.2fx' % ((p - f) / w) if w > 0 else 'inf',
                     '%.1f' % median([r[name][1] for r in page])))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        print('  ' + '  '.join(cell.rjust(widths[i]) if i else cell.ljust(widths[i]) for i, cell in enumerate(r)))
    w, p, f = total(window, 'GOTOWY'), total(page, 'GOTOWY'), total(floor, 'GOTOWY')
    rate = median([r['GOTOWY'][1] for r in page])
    per_window = w / 100 * 1000 / GOTOWY_PRESENTS_PER_S
    per_page = p / 100 * 1000 / rate if rate else float('inf')
    per_floor = f / 100 * 1000 / rate if rate else float('inf')
    print('  a present in GOTOWY (one blinking word), CPU over pictures: window %.2f ms, page %.2f ms (%.1fx), '
          'floor %.2f ms' % (per_window, per_page, per_page / per_window if per_window > 0 else float('inf'), per_floor))
    print('  goal: above its floor, the page within 1.5x of the window in each')
    return 0


if __name__ == '__main__':
    sys.exit(main())
