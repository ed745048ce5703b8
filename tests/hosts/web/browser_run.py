"""The one start and end of every browser test: its command line, the site and Chromium it starts,
its skip where it cannot run here, its failures, and its end on every way out.

    def run(site, screenshot):
        with browser_run.served(site) as (server, browser):
            page = browser.open(server.url('index.html'))
            ...
        return 'what was seen'        # said after "ok: "

    if __name__ == '__main__':
        sys.exit(browser_run.main(__doc__, run, 2, built='viewer-web.wasm'))

The arguments reach `run` as absolute paths. Status 2 for a wrong command line (the test's
documentation is printed), 77 (skipped) where the site is not built or Chromium is missing, said
as cdp.why_not_runnable says it, 1 for a failure, printed as "FAIL: ..." on standard error, 0 and
"ok: ..." otherwise.

Both processes listen on 127.0.0.1 and end by their process ids when their `with` block is left:
at the test's end, on a failure, and on SIGTERM, SIGHUP and SIGINT (ctest's or a person's end of
the test), which raise in the test instead of ending it where it stands.
"""

import contextlib
import os
import signal
import subprocess
import sys

import cdp

# What a test's failure is: an assertion (a Mismatch of canvas_compare is one), the page or the
# browser not doing what was asked, a program of ours ending with an error.
FAILURES = (AssertionError, cdp.CdpError, subprocess.CalledProcessError)

STOPPING_SIGNALS = (signal.SIGTERM, signal.SIGHUP, signal.SIGINT)


@contextlib.contextmanager
def served(folder, **browser_options):
    """`folder` served on 127.0.0.1 and a headless Chromium (cdp.Browser's options), both ended
    by their process ids when the block is left, however it is left."""
    with cdp.Site(folder) as server, cdp.Browser(**browser_options) as browser:
        yield server, browser


def _stop(signum, frame):
    # Once: a second signal must not cut the ending of what the first one unwinds.
    for s in STOPPING_SIGNALS:
        signal.signal(s, signal.SIG_IGN)
    raise SystemExit(128 + signum)


def main(doc, run, arg_count, built=None, needs_browser=True, also_needs=None):
    """The test's exit status: `run(*arguments)` with the command line's `arg_count` arguments,
    the first of them the site when `built` names the file the site's build makes. A test that
    opens no page (needs_browser False) runs without Chromium. `also_needs(*arguments)` says why
    the test is skipped for want of something else it needs (None: it has it)."""
    if len(sys.argv) != arg_count + 1:
        print(doc, file=sys.stderr)
        return 2
    args = [os.path.abspath(a) for a in sys.argv[1:]]
    skip = cdp.why_not_runnable(args[0] if built else None, built, needs_browser)
    if not skip and also_needs:
        skip = also_needs(*args)
    if skip:
        print(skip)
        return cdp.SKIPPED
    for s in STOPPING_SIGNALS:
        signal.signal(s, _stop)
    try:
        said = run(*args)
    except FAILURES as e:
        print('FAIL:', e, file=sys.stderr)
        return 1
    print('ok:', said)
    return 0
