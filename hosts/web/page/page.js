// The page of a program on the web frontend (the magazine's index.html, the kit demo's
// kit-demo.html): what its WebAssembly module asks of the browser, and what the browser hands
// back to it.
//
// The module (viewer-web.js, kit-demo-web.js) calls Module.page.*: present a picture into the
// canvas, sleep until a time or an input, sound, the end of the program and its errors. The page
// calls the module's exported functions with the keys pressed on the canvas and for the speaker's
// samples.
//
// Loaded before the module's script, which reads the `Module` object made here. What differs from
// program to program is said by the page's <body>: data-files (the files the program reads from
// its current folder), data-ended and data-broken (its end lines, after Esc and after Ctrl+Break).
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const status = document.getElementById('status');
  const context = canvas.getContext('2d', { alpha: false });
  const program = document.body.dataset;

  // What the tests and the benchmark read: the page's own account of itself.
  const state = {
    ready: false,       // the module is running and takes keys
    presents: 0,        // pictures put into the canvas
    wakes: 0,           // times the module's program was woken from a sleep
    firstFrameMs: null, // performance.now() at the first picture
    ended: null,        // the program's exit status, once it has ended
    endedMs: null,
    error: null,
    lastKeyMs: null,    // performance.now() at the last key press handed in
    audio: 'off',       // off, running, suspended
    soundBuffers: 0,    // buffers of samples that held a sound
  };
  window.brolik = state;

  function showLine(text, withRestart, isError) {
    status.textContent = '';
    const line = document.createElement('p');
    line.textContent = text;
    if (isError) line.className = 'error';
    status.appendChild(line);
    if (withRestart) {
      const again = document.createElement('button');
      again.type = 'button';
      again.id = 'restart';
      again.textContent = 'Uruchom ponownie';
      again.addEventListener('click', () => location.reload());
      status.appendChild(again);
      again.focus();
    }
    status.hidden = false;
  }

  function fail(message) {
    if (state.error !== null) return;
    drawNow();
    state.error = String(message);
    // Opened as a file, the browser refuses to load the module: say what to do instead.
    const hint = location.protocol === 'file:'
      ? ' Otwórz stronę przez serwer WWW (na przykład ./run --web), nie jako plik.' : '';
    showLine('Błąd: ' + state.error + hint, true, true);
  }

  // --- Picture ------------------------------------------------------------------------------

  // The canvas holds the picture at its own size (720x400, or 320x200 in mode 0x13); the page
  // shows it scaled by a whole number of device pixels where it fits at least once, centred on
  // black, and scaled down to fit (keeping its shape) where it does not.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room_w = stage.clientWidth * ratio, room_h = stage.clientHeight * ratio;
    const w = canvas.width, h = canvas.height;
    let scale = Math.floor(Math.min(room_w / w, room_h / h));
    if (scale < 1) scale = Math.min(room_w / w, room_h / h);
    canvas.style.width = (w * scale / ratio) + 'px';
    canvas.style.height = (h * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(stage);

  // The module hands over each picture with the rectangle that changed in it; the picture goes
  // into the canvas at the next animation frame, once, with every rectangle since the last one,
  // and only that is put in: the browser paints no more than that again. The module keeps one
  // picture, so the view of it is made again only when it moved or the module's memory grew
  // (which detaches the old view).
  let image = null, imageAt = 0, dirty = null, drawing = null;
  function present(pixels, width, height, x, y, w, h) {
    if (!image || imageAt !== pixels || image.width !== width || image.height !== height) {
      image = null;
      imageAt = pixels;
      dirty = { x: 0, y: 0, w: width, h: height, width, height };
    } else if (dirty === null) {
      dirty = { x, y, w, h, width, height };
    } else {
      const right = Math.max(dirty.x + dirty.w, x + w), bottom = Math.max(dirty.y + dirty.h, y + h);
      dirty.x = Math.min(dirty.x, x);
      dirty.y = Math.min(dirty.y, y);
      dirty.w = right - dirty.x;
      dirty.h = bottom - dirty.y;
    }
    if (drawing === null) drawing = requestAnimationFrame(draw);
  }

  // The program has ended: its picture goes in now, while the module still holds it.
  function drawNow() {
    if (drawing === null) return;
    cancelAnimationFrame(drawing);
    draw(performance.now());
  }

  function draw(frameTime) {
    drawing = null;
    beatMs = frameTime;
    const d = dirty;
    dirty = null;
    if (d === null) return;
    if (canvas.width !== d.width || canvas.height !== d.height) {
      canvas.width = d.width;
      canvas.height = d.height;
      fit();
      d.x = 0; d.y = 0; d.w = d.width; d.h = d.height;
    }
    if (!image || image.data.buffer !== Module.HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, imageAt, d.width * d.height * 4),
                            d.width, d.height);
    }
    context.putImageData(image, 0, 0, d.x, d.y, d.w, d.h);
    if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
    ++state.presents;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.addEventListener('fullscreenchange', fit);

  // --- Time ---------------------------------------------------------------------------------

  // One sleep at a time: the module's program is single-threaded and waits in one place.
  let wakeUp = null;
  let timer = null;

  // The animation frames' beat: 60 a second from the last frame a picture went in at (the first,
  // until then, at the page's start).
  const frameMs = 1000 / 60;
  let beatMs = 0;

  // Resolves at the first beat of the animation frames after ms milliseconds (never, for a
  // negative ms) or at the next input, whichever comes first: the module's pictures go on screen
  // only at animation frames, so the program need not run between them, and however short its
  // waits it is woken at most once a frame. A timer, not an animation frame, wakes it: a frame
  // asked for costs the browser a pass over the page even when nothing is drawn.
  function sleep(ms) {
    return new Promise((resolve) => {
      wakeUp = resolve;
      if (ms < 0) return;
      const now = performance.now();
      const at = beatMs + Math.ceil((now + ms - beatMs) / frameMs) * frameMs;
      timer = setTimeout(wake, Math.max(0, at - now));
    });
  }

  function wake() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    const resolve = wakeUp;
    wakeUp = null;
    if (resolve) {
      ++state.wakes;
      resolve();
    }
  }

  // --- Keys ---------------------------------------------------------------------------------

  // The modifier and lock bits the module takes (hosts/realtime/key_event.h).
  const modifierBits = (e) => {
    const held = (name) => (e.getModifierState ? e.getModifierState(name) : false);
    return (e.shiftKey ? 0x01 : 0) | (e.ctrlKey ? 0x02 : 0) | (e.altKey ? 0x04 : 0) |
           (held('NumLock') ? 0x08 : 0) | (held('CapsLock') ? 0x10 : 0);
  };

  // The browser keeps these for itself: its own full screen, its developer tools, and shortcuts
  // with the Windows or Command key or with Ctrl (but Ctrl+C and Ctrl+Break, which DOS knows).
  function browserKeeps(e) {
    if (e.code === 'F11' || e.code === 'F12' || e.metaKey) return true;
    if (e.ctrlKey && !e.altKey && e.code !== 'KeyC' && e.code !== 'Pause' && e.code !== 'CapsLock' &&
        !e.code.startsWith('Control') && !e.code.startsWith('Shift')) return true;
    return false;
  }

  function key(e, down) {
    if (!state.ready || state.ended !== null) return;
    if (browserKeeps(e)) return;
    e.preventDefault();
    if (down && e.code === 'Enter' && e.altKey && !e.repeat) toggleFullscreen();
    if (down) state.lastKeyMs = performance.now();
    Module.ccall('brolik_key', null, ['number', 'number', 'number', 'string', 'string'],
                 [down ? 1 : 0, e.repeat ? 1 : 0, modifierBits(e), e.code, e.key]);
    wake();
  }
  canvas.addEventListener('keydown', (e) => { startSound(); key(e, true); });
  canvas.addEventListener('keyup', (e) => key(e, false));
  canvas.addEventListener('mousedown', () => { startSound(); canvas.focus(); });
  canvas.addEventListener('touchstart', () => { startSound(); canvas.focus(); }, { passive: true });
  // Keys held while the canvas loses focus are never released to the machine: let it know.
  canvas.addEventListener('blur', () => {
    if (!state.ready || state.ended !== null) return;
    Module.ccall('brolik_focus_lost', null, [], []);
    wake();
  });

  // --- Sound --------------------------------------------------------------------------------

  // The speaker's square wave comes from the module a buffer at a time. A context may only start
  // after a key or a click (the browsers' autoplay rule); it is suspended after a second of
  // silence, so a quiet magazine costs no audio work, and resumed at the next speaker change.
  const audioFrames = 2048;
  let audio = null, processor = null, samples = 0, quietFrames = 0;

  function startSound() {
    if (audio || !state.ready) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
    } catch (err) {
      return;  // no sound device: the magazine goes on silent
    }
    samples = Module._malloc(audioFrames * 2);
    Module._brolik_audio_open(audio.sampleRate);
    processor = audio.createScriptProcessor(audioFrames, 0, 1);
    processor.onaudioprocess = (ev) => {
      const out = ev.outputBuffer.getChannelData(0);
      if (!audio) return;  // a buffer asked for as the sound was being closed
      const sounding = Module._brolik_audio_fill(samples, out.length);
      const pcm = new Int16Array(Module.HEAPU8.buffer, samples, out.length);
      for (let i = 0; i < out.length; ++i) out[i] = pcm[i] / 32768;
      if (sounding) ++state.soundBuffers;
      quietFrames = sounding ? 0 : quietFrames + out.length;
      if (quietFrames > audio.sampleRate) suspendSound();
    };
    processor.connect(audio.destination);
    state.audio = audio.state === 'running' ? 'running' : 'suspended';
    audio.resume().then(() => { state.audio = 'running'; }, () => {});
  }

  function suspendSound() {
    if (!audio || state.audio === 'suspended') return;
    state.audio = 'suspended';
    audio.suspend();
  }

  function speakerChanged() {
    if (!audio || state.audio !== 'suspended') return;
    quietFrames = 0;
    state.audio = 'running';
    audio.resume();
  }

  // The calendar time the machine's clock starts at, in seconds (what the viewer seeds its random
  // numbers from): the page's clock, or ?time=SECONDS in the address, so that a run repeats.
  function calendarTime() {
    const wanted = new URLSearchParams(location.search).get('time');
    if (wanted !== null && /^[0-9]{1,10}$/.test(wanted) && Number(wanted) < 2 ** 32) return Number(wanted);
    return Math.floor(Date.now() / 1000);
  }

  // --- The end ------------------------------------------------------------------------------

  function ended(exitStatus) {
    drawNow();
    state.ended = exitStatus;
    state.endedMs = performance.now();
    if (audio) {
      processor.onaudioprocess = null;
      processor.disconnect();
      audio.close();
    }
    audio = null;
    showLine(exitStatus === 130 ? program.broken : program.ended, true, false);
  }

  // --- The module ---------------------------------------------------------------------------

  // The program's files (the issue's, the kit demo's picture) lie beside the page; the program
  // reads them from its current folder, so they are fetched into the module's file system before
  // it starts. A file that is missing is missing for the program too (the viewer shows empty
  // lines where its text would be).
  const files = (program.files || '').split(/\s+/).filter((name) => name !== '');

  function fetchFiles() {
    Module.addRunDependency('files');
    Promise.all(files.map((name) =>
      fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null), () => null).then((bytes) => {
        if (bytes) Module.FS.writeFile('/' + name, new Uint8Array(bytes));
      })))
      .then(() => Module.removeRunDependency('files'), fail);
  }

  window.Module = {
    preRun: [fetchFiles],
    onRuntimeInitialized: () => { state.ready = true; canvas.focus(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail(what),
    page: { present, sleep, speakerChanged, calendarTime, ended, fail },
  };
  window.addEventListener('error', (e) => fail(e.message));
  // A page opened as a file may not fetch its module (some browsers do not even report it).
  if (location.protocol === 'file:') fail('strona otwarta jako plik.');
  window.addEventListener('unhandledrejection', (e) => fail(e.reason));
})();
