"""The web site's figures, measured side by side in one run.

    /usr/bin/python3 bench/web_figures.py [SITE]     (SITE: build/web/site)

- Bytes: each file the viewer's page loads (page, icon, service worker, script, wasm, the issue's
  files), as stored and as a web server sends it with gzip (level 6, the common servers' default;
  level 9 beside it), against the 1.46 MB wasm core of a browser DOS emulator before it loads any
  program; and what the service worker fetches besides, after the first frame, to keep the whole
  site for offline visits.
- Page load to first frame: from the navigation's start to the first picture in the canvas, in
  headless Chromium on this machine, the site served by http.server on 127.0.0.1 (first load with
  an empty cache, then the median of further loads).
- The tab's CPU while the menu waits: the page's main-thread task time (DevTools
  Performance.getMetrics, TaskDuration) over 10 s of the menu waiting for a key, as a share of one
  core; the same over 10 s of KWADRO's blinking GOTOWY.
- The closing animation: from the key that answers TAK to the program's end, against the 1708 ms
  the VGA takes (88 steps of 8 x 2 ms, then 300 ms).
"""

import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'hosts', 'web'))
import cdp  # noqa: E402

PAGE_FILES = ['index.html', 'screen_reading.js', 'page.js', 'magazine.js', 'page.css', 'favicon.ico', 'sw.js',
              'viewer-web.js', 'viewer-web.wasm', 'brolik.fnt'] + ['brl%d.dat' % n for n in range(1, 9)]
EMULATOR_WASM = 1.46e6
VGA_CLOSING_MS = 1708


def kb(n):
    return '%.1f KB' % (n / 1000)


def sizes(site):
    print('Bytes (KB = 1000 bytes):')
    print('  %-18s %10s %10s %10s' % ('file', 'stored', 'gzip -6', 'gzip -9'))
    total = [0, 0, 0]
    groups = {}
    for name in PAGE_FILES:
        data = open(os.path.join(site, name), 'rb').read()
        row = [len(data), len(gzip.compress(data, 6)), len(gzip.compress(data, 9))]
        group = 'issue files' if name.endswith(('.dat', '.fnt')) else name
        groups.setdefault(group, [0, 0, 0])
        for i in range(3):
            total[i] += row[i]
            groups[group][i] += row[i]
    for group, row in groups.items():
        print('  %-18s %10s %10s %10s' % (group, kb(row[0]), kb(row[1]), kb(row[2])))
    print('  %-18s %10s %10s %10s' % ('all', kb(total[0]), kb(total[1]), kb(total[2])))
    print('  goals: under 350 KB with gzip, under 1 MB stored; a browser DOS emulator\'s wasm core alone: '
          '%s stored (%.1fx the whole magazine)' % (kb(EMULATOR_WASM), EMULATOR_WASM / total[0]))
    # The .gz and .br beside the files are the server's to send in their stead, not files of their own.
    copy = lambda name: name.endswith(('.gz', '.br'))  # noqa: E731
    text = os.path.join(site, 'text')
    if os.path.isdir(text):
        pages = [f for f in os.listdir(text) if not copy(f)]
        stored = sum(os.path.getsize(os.path.join(text, f)) for f in pages)
        print('  (the text pages, not loaded by the viewer: %d files, %s stored)' % (len(pages), kb(stored)))
    rest = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            if not copy(name) and os.path.relpath(path, site) not in PAGE_FILES:
                rest.append(open(path, 'rb').read())
    print('  the rest of the site, which the service worker keeps after the first frame: %d files, %s stored, '
          '%s with gzip -6' % (len(rest), kb(sum(map(len, rest))), kb(sum(len(gzip.compress(d, 6)) for d in rest))))


def first_frame(site, loads=6):
    times = []
    with cdp.Site(site) as server, cdp.Browser() as browser:
        page = browser.open('about:blank')
        for _ in range(loads):
            page.navigate(server.url('index.html'))
            page.wait_for('window.brolik && window.brolik.firstFrameMs !== null', 60)
            times.append(page.evaluate('window.brolik.firstFrameMs'))
            page.navigate('about:blank')
            page.wait_for('location.href === "about:blank"', 30)
    print('Page load to first frame: %.0f ms with an empty cache, %.0f ms median of %d loads after it '
          '(goal: under 500 ms)' % (times[0], statistics.median(times[1:]), loads - 1))


def idle_cpu_and_closing(site):
    with cdp.Site(site) as server, cdp.Browser() as browser:
        page = browser.open(server.url('index.html'))
        page.wait_for('window.brolik && window.brolik.ready', 60)
        page.key('Space')
        # The menu is drawn once its wipe is over: wait until the pictures stop coming.
        last = -1
        while True:
            time.sleep(1.0)
            now = page.evaluate('window.brolik.presents')
            if now == last:
                break
            last = now
        time.sleep(2.0)  # the sound started by the key falls silent and is suspended
        page.send('Performance.enable', timeDomain='threadTicks')

        def task_s():
            metrics = page.send('Performance.getMetrics')['metrics']
            return {m['name']: m['value'] for m in metrics}['TaskDuration']

        def idle(what):
            presents0 = page.evaluate('window.brolik.presents')
            t0, wall0 = task_s(), time.monotonic()
            time.sleep(10.0)
            t1, wall1 = task_s(), time.monotonic()
            presents1 = page.evaluate('window.brolik.presents')
            share = (t1 - t0) / (wall1 - wall0) * 100
            print('The tab\'s CPU while %s: %.1f ms of main-thread tasks in %.1f s = %.3f %% of one core, '
                  '%d pictures presented meanwhile, sound %s (goal: under 0.5 %%)'
                  % (what, (t1 - t0) * 1000, wall1 - wall0, share, presents1 - presents0,
                     page.evaluate('window.brolik.audio')))

        idle('the menu waits')
        # KWADRO's GOTOWY blinks: the page wakes for each blink phase, 4.4 times a second.
        page.key('F5')
        time.sleep(3.0)
        idle('KWADRO waits with a blinking GOTOWY')
        page.key('Escape')
        time.sleep(1.5)  # back in the menu

        page.key('Escape')
        time.sleep(1.0)  # the question is drawn
        page.key('Enter')
        page.wait_for('window.brolik.ended !== null', 60)
        took = page.evaluate('window.brolik.endedMs - window.brolik.lastKeyMs')
        print('Closing animation, TAK to the end: %.0f ms against the VGA\'s %d ms (%+.2f %%; goal: within 2 %%)'
              % (took, VGA_CLOSING_MS, (took - VGA_CLOSING_MS) / VGA_CLOSING_MS * 100))


def main():
    site = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'build', 'web', 'site'))
    if not os.path.isfile(os.path.join(site, 'viewer-web.wasm')):
        print('%s: not built (cmake --preset web && cmake --build --preset web)' % site, file=sys.stderr)
        return 1
    sizes(site)
    first_frame(site)
    idle_cpu_and_closing(site)
    return 0


if __name__ == '__main__':
    sys.exit(main())
