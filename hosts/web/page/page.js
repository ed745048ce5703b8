// The page of a program on the web host (the magazine's index.html, the kit demo's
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
// its current folder), data-ended and data-broken (its end lines, after Esc and after Ctrl+Break),
// data-lists and data-list-entries (the names of the lists on its screens, for screen readers).
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const status = document.getElementById('status');
  // The picture is drawn into an OffscreenCanvas that the canvas hands its drawing to, where the
  // browser has one: its pictures go to the compositor by themselves, without the pass over the
  // whole page that an animation frame asks for, which costs the browser more than the drawing.
  const offscreen = typeof canvas.transferControlToOffscreen === 'function' ? canvas.transferControlToOffscreen() : null;
  const surface = offscreen || canvas;
  const context = surface.getContext('2d', { alpha: false });
  const program = document.body.dataset;

  // What the tests and the benchmark read: the page's own account of itself.
  const state = {
    ready: false,       // the module is running and takes keys
    presents: 0,        // pictures put into the canvas
    drawnPixels: 0,     // pixels of the canvas they changed, all told
    wakes: 0,           // times the module's program was woken from a sleep
    firstFrameMs: null, // performance.now() at the first picture
    ended: null,        // the program's exit status, once it has ended
    endedMs: null,
    error: null,
    lastKeyMs: null,    // performance.now() at the last key press handed in
    audio: 'off',       // off, running, suspended
    soundBuffers: 0,    // buffers of samples that held a sound
    // The sound's pauses: how often it was suspended and resumed, the longest silence (in samples)
    // it played before a suspension, and the resumes whose first buffer did not sound.
    sound: { suspends: 0, resumes: 0, longestQuiet: 0, resumedSilent: 0 },
    fileProblems: [],   // what is wrong with the program's files, as the page shows it
    worker: null,       // the site's newest service worker: registering, installing, installed, activated, failed
    announced: [],      // what the text layer last announced
    picture: () => context.getImageData(0, 0, surface.width, surface.height),  // what was drawn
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
    if (location.protocol === 'file:') {
      openedAsFile();
      return;
    }
    showLine('Błąd: ' + state.error, true, true);
  }

  // Opened as a file, the browser refuses to load the module: say how to serve the folder, and
  // lead to the text pages, which need no server. A reload would not help.
  function openedAsFile() {
    const folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, '')) || '.';
    status.textContent = '';
    const line = document.createElement('p');
    line.className = 'error';
    line.textContent = 'Błąd: ' + state.error + ' Przeglądarka nie uruchamia programu z pliku. ' +
      'Otwórz stronę przez serwer WWW, na przykład: python3 -m http.server 8000 --bind 127.0.0.1 ' +
      '--directory "' + folder + '", a potem adres http://127.0.0.1:8000/ (w katalogu źródeł: ./run --web). ' +
      'Bez serwera działa ';
    const text = document.createElement('a');
    text.href = 'text/index.html';
    text.textContent = 'wersja tekstowa';
    line.appendChild(text);
    line.appendChild(document.createTextNode('.'));
    status.appendChild(line);
    status.hidden = false;
  }

  // What is wrong with the program's files, one line each as the native programs say it; the
  // program runs on, as it does there. A file the page refused (not the one the site was built
  // with) has its line from the page already: the program's own line for it, which finds it
  // missing, would say less.
  const refused = [];
  const namesRefused = (text) => text.split(' ').some((word) => refused.includes(word.replace(/^\//, '')));
  function fileProblem(text) {
    if (namesRefused(text)) return;
    state.fileProblems.push(text);
    if (state.fileProblems.length === 1) status.textContent = '';
    const line = document.createElement('p');
    line.className = 'error';
    line.textContent = text;
    status.appendChild(line);
    status.hidden = false;
  }

  // --- Picture ------------------------------------------------------------------------------

  // The canvas holds the picture at its own size (720x400, or 320x200 in mode 0x13). With a mouse
  // the page shows it scaled by a whole number of device pixels where it fits at least once,
  // centred on black, and scaled down to fit (keeping its shape) where it does not. Under a finger
  // (a phone, a tablet) it fills the room it has, to a whole number of device pixels so that the
  // browser's nearest-pixel scaling keeps the letters sharp.
  //
  // "Fit the window" (the header's button, remembered; ?scale=fit in the address) shows it, with a
  // mouse, at the largest size that fits instead: at a whole scale where that is within a
  // twenty-fifth of the largest, left to the browser's nearest-pixel scaling; otherwise at the
  // largest size itself, one canvas pixel a device pixel, scaled by the page (sharp_scale.js: a
  // block of whole pixels a picture pixel, one pixel mixed where a block's edge falls inside it),
  // as the window's fit is. Under a finger the screen fills its room already.
  const coarse = window.matchMedia('(pointer: coarse)');
  const turn = document.getElementById('turn');  // the line under the screen on a phone held upright
  const fitButton = document.getElementById('scale-fit');
  const WHOLE_ENOUGH = 0.96;  // a whole scale this near the room's size is taken instead
  let fitWanted = new URLSearchParams(location.search).get('scale') === 'fit' || storedFit();
  let sharp = null;  // the page's own scaling while it draws the picture larger itself
  let width = 0, height = 0;  // the picture's size, once the module has given one
  // The picture in the module's memory (below), and what of it is yet to go into the canvas.
  let image = null, imageAt = 0, unshownAt = 0, whole = true, pending = false;

  function storedFit() {
    try {
      return localStorage.getItem('brolik-scale') === 'fit';
    } catch (err) {
      return false;  // storage refused (a private window's rules): the choice lasts the visit
    }
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const below = turn && turn.offsetParent !== null ? turn.offsetHeight + 8 : 0;
    const room_w = stage.clientWidth * ratio, room_h = Math.max(0, stage.clientHeight - below) * ratio;
    const w = width || surface.width, h = height || surface.height;
    const fits = Math.min(room_w / w, room_h / h);
    let scale = Math.floor(fits);
    let drawn_w = w, drawn_h = h;  // the canvas's own size
    if (fitWanted && fits >= 1 && !coarse.matches) {
      if (scale < fits * WHOLE_ENOUGH) {
        scale = 1;
        drawn_w = Math.floor(w * fits);
        drawn_h = Math.floor(h * fits);
      }
    } else if (scale < 1 || coarse.matches) {
      scale = fits;
    }
    const resized = drawn_w !== surface.width || drawn_h !== surface.height;
    if (resized) {
      surface.width = drawn_w;  // which clears it: drawn again whole below
      surface.height = drawn_h;
    }
    sharp = drawn_w === w && drawn_h === h ? null
      : sharp && sharp.image.width === drawn_w && sharp.image.height === drawn_h ? sharp
      : window.brolikSharpScale(w, h, drawn_w, drawn_h);
    canvas.style.width = (Math.floor(drawn_w * scale) / ratio) + 'px';
    canvas.style.height = (Math.floor(drawn_h * scale) / ratio) + 'px';
    stage.classList.add('fitted');
    if (resized && image) {
      whole = true;
      pending = true;
      draw(performance.now());
    }
  }
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(stage);
  coarse.addEventListener('change', fit);

  function toggleFit() {
    fitWanted = !fitWanted;
    try {
      localStorage.setItem('brolik-scale', fitWanted ? 'fit' : 'whole');
    } catch (err) {
      // not kept: the choice lasts the visit
    }
    showFitChoice();
    fit();
    canvas.focus();
  }
  function showFitChoice() {
    if (fitButton) fitButton.setAttribute('aria-pressed', fitWanted ? 'true' : 'false');
  }
  if (fitButton) fitButton.addEventListener('click', toggleFit);
  showFitChoice();

  // The module hands over its one picture with where, in its memory, the rectangle of it that
  // changed since the page last put it in lies (x, y, w and h, 32-bit integers): the module widens
  // that rectangle at each present, and the page empties it as it puts that much of the picture
  // in, so the browser paints no more than that again. It goes in when the program next sleeps
  // (its wakes come at most once a frame, and an OffscreenCanvas shows at most one picture a
  // frame), or without an OffscreenCanvas at the next animation frame. The module keeps one
  // picture, so the view of it is made again only when it moved or the module's memory grew
  // (which detaches the old view).
  let drawing = null;
  function present(pixels, w, h, unshown) {
    if (!image || imageAt !== pixels || width !== w || height !== h) {
      image = null;
      whole = true;
    }
    const resized = width !== w || height !== h;
    imageAt = pixels;
    width = w;
    height = h;
    unshownAt = unshown;
    pending = true;
    if (resized) fit();
    if (!offscreen && drawing === null) drawing = requestAnimationFrame(draw);
  }

  // The program sleeps, or has ended: its picture goes in now, while the module still holds it.
  function drawNow() {
    if (drawing !== null) cancelAnimationFrame(drawing);
    draw(performance.now());
  }

  function draw(frameTime) {
    drawing = null;
    if (!offscreen) beatMs = frameTime;
    if (!pending) return;
    pending = false;
    const unshown = new Int32Array(Module.HEAPU8.buffer, unshownAt, 4);
    let [x, y, w, h] = unshown;
    unshown.fill(0);
    if (whole) {
      x = 0; y = 0; w = width; h = height;
      whole = false;
    }
    if (!image || image.data.buffer !== Module.HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, imageAt, width * height * 4), width, height);
    }
    if (sharp) {
      sharp.draw(image.data, x, y, w, h);
      context.putImageData(sharp.image, 0, 0, ...sharp.drawn);
      state.drawnPixels += sharp.drawn[2] * sharp.drawn[3];
    } else {
      context.putImageData(image, 0, 0, x, y, w, h);
      state.drawnPixels += w * h;
    }
    if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
    if (++state.presents === 1) afterFirstPicture();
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
  let wakeAtMs = null;  // when the sleep ends by itself (null: at the next input only)
  let timer = null;

  // The animation frames' beat: 60 a second from the page's start, or, drawing at animation
  // frames, from the last frame a picture went in at.
  const frameMs = 1000 / 60;
  let beatMs = 0;
  const beatAfter = (t) => beatMs + Math.ceil((t - beatMs) / frameMs) * frameMs;

  // Resolves at the first beat of the animation frames after ms milliseconds (never, for a
  // negative ms) or at the next input, whichever comes first: the module's pictures go on screen
  // only at animation frames, so the program need not run between them, and however short its
  // waits it is woken at most once a frame. A timer, not an animation frame, wakes it: a frame
  // asked for costs the browser a pass over the page even when nothing is drawn. What the program
  // drew before it sleeps goes into an OffscreenCanvas first.
  function sleep(ms) {
    if (offscreen) drawNow();
    return new Promise((resolve) => {
      wakeUp = resolve;
      wakeAtMs = ms < 0 ? null : beatAfter(performance.now() + ms);
      arm();
    });
  }

  // The page's one timer: at the end of the program's sleep, or, while a game pad is connected,
  // at the next beat, to look at its buttons (game_pads.js) whether or not the program sleeps then.
  // With no pad the page wakes only for the program.
  let timerWakes = false;  // whether the timer set ends the program's sleep
  function arm() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    const now = performance.now();
    const look = pads.connected() && state.ended === null ? beatAfter(now + 1) : Infinity;
    const end = wakeUp && wakeAtMs !== null ? wakeAtMs : Infinity;
    if (look === Infinity && end === Infinity) return;
    timerWakes = end <= look;
    timer = setTimeout(beat, Math.max(0, Math.min(look, end) - now));
  }

  function beat() {
    timer = null;
    const wakes = timerWakes;
    if (pads.connected()) pads.look();  // a press wakes the program the way every key does
    if (wakes && wakeUp) wake();
    else arm();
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
    // The program sleeps again before the next beat, which arms the timer; until then (or once it
    // has ended) the pads are looked at on their own.
    if (pads.connected()) arm();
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

  // One key to the module, through the one path every key takes: the module queues it, and the
  // program, asleep until an input, is woken to take it.
  function sendKey(down, repeat, mods, code, name) {
    if (!state.ready || state.ended !== null) return;
    if (down) state.lastKeyMs = performance.now();
    Module.ccall('brolik_key', null, ['number', 'number', 'number', 'string', 'string'],
                 [down ? 1 : 0, repeat ? 1 : 0, mods, code, name]);
    wake();
  }

  // A key pressed and let go, as the page's own keys and links type them.
  function typeKey(code, name) {
    startSound();
    sendKey(true, false, 0, code, name);
    sendKey(false, false, 0, code, name);
  }

  function key(e, down) {
    if (!state.ready || state.ended !== null) return;
    if (browserKeeps(e)) return;
    e.preventDefault();
    if (down && e.code === 'Enter' && e.altKey && !e.repeat) toggleFullscreen();
    sendKey(down, e.repeat, modifierBits(e), e.code, e.key);
  }
  // A game pad's buttons as keys (game_pads.js), looked at by the page's timer while one is
  // connected. A pad is no gesture the browser lets sound start at; once the page has had one,
  // a button starts it as a key does.
  const pads = window.brolikGamePads((down, code, name) => {
    if (down && navigator.userActivation && navigator.userActivation.hasBeenActive) startSound();
    sendKey(down, false, 0, code, name);
  }, () => arm());
  state.pads = pads.account;

  canvas.addEventListener('keydown', (e) => { startSound(); key(e, true); });
  canvas.addEventListener('keyup', (e) => key(e, false));
  canvas.addEventListener('mousedown', () => { startSound(); canvas.focus(); });
  // Keys held while the canvas loses focus are never released to the machine: let it know.
  canvas.addEventListener('blur', () => {
    if (!state.ready || state.ended !== null) return;
    Module.ccall('brolik_focus_lost', null, [], []);
    wake();
  });

  // --- Touch --------------------------------------------------------------------------------

  // A finger on the screen or the black around it: a swipe types the arrow of its direction, a
  // tap types Enter. The stage keeps the page from scrolling or zooming under it (page.css, and
  // here for browsers that ignore touch-action); a link or a button in it keeps its finger.
  let touchStart = null;
  const onScreen = (e) => !(e.target instanceof Element && e.target.closest('a, button'));
  stage.addEventListener('touchstart', (e) => {
    if (!onScreen(e)) return;
    startSound();
    canvas.focus();
    const t = e.changedTouches[0];
    touchStart = e.touches.length === 1 ? { x: t.clientX, y: t.clientY } : null;
    e.preventDefault();
  }, { passive: false });
  stage.addEventListener('touchmove', (e) => { if (onScreen(e)) e.preventDefault(); }, { passive: false });
  stage.addEventListener('touchcancel', () => { touchStart = null; });
  stage.addEventListener('touchend', (e) => {
    if (!onScreen(e)) return;
    e.preventDefault();
    if (!touchStart) return;
    const t = e.changedTouches[0];
    const dx = t.clientX - touchStart.x, dy = t.clientY - touchStart.y;
    touchStart = null;
    // A swipe is a move of a sixteenth of the canvas's width, and at least 24 CSS pixels.
    const least = Math.max(24, canvas.clientWidth / 16);
    if (Math.max(Math.abs(dx), Math.abs(dy)) < least) {
      typeKey('Enter', 'Enter');
    } else if (Math.abs(dx) > Math.abs(dy)) {
      typeKey(dx > 0 ? 'ArrowRight' : 'ArrowLeft', dx > 0 ? 'ArrowRight' : 'ArrowLeft');
    } else {
      typeKey(dy > 0 ? 'ArrowDown' : 'ArrowUp', dy > 0 ? 'ArrowDown' : 'ArrowUp');
    }
  }, { passive: false });

  // The on-screen keys (shown under a finger, page.css): each button names its key by
  // data-code and data-key, pressed while the finger is on it. Activated from the keyboard or a
  // screen reader (a click with no pointer), it types its key once.
  const keyBar = document.getElementById('keys');
  if (keyBar) {
    for (const button of keyBar.querySelectorAll('button[data-code]')) {
      const code = button.dataset.code, name = button.dataset.key;
      let held = false;
      const release = () => {
        if (!held) return;
        held = false;
        sendKey(false, false, 0, code, name);
      };
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();  // the canvas keeps the keyboard
        startSound();
        if (held) return;
        held = true;
        button.setPointerCapture(e.pointerId);
        sendKey(true, false, 0, code, name);
      });
      button.addEventListener('pointerup', release);
      button.addEventListener('pointercancel', release);
      button.addEventListener('lostpointercapture', release);
      button.addEventListener('click', (e) => { if (e.detail === 0) typeKey(code, name); });
      button.addEventListener('contextmenu', (e) => e.preventDefault());
    }
  }

  // --- Sound --------------------------------------------------------------------------------

  // The speaker's square wave comes from the module a buffer at a time. A context may only start
  // after a key or a click (the browsers' autoplay rule). A running context costs the browser
  // more than a whole game of falling pieces (well over a per cent of a core here, silent or not),
  // so it is suspended after a quarter second of silence and resumed at the next speaker change:
  // a game's tunes come seconds apart, each a few notes long. Resuming is no later than a running
  // context's next buffer (its first buffer comes within one buffer's time), and a tone after a
  // pause of more than a tenth of a second is placed near the start of the first buffer made after
  // it (tone_timeline.h), so it starts as soon as it would have; the context is only ever
  // suspended in silence, so no edge of the wave is cut.
  const audioFrames = 2048;
  const QUIET_S = 0.25;
  let audio = null, processor = null, samples = 0, quietFrames = 0, resumed = false;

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
      if (resumed && !sounding) ++state.sound.resumedSilent;
      resumed = false;
      quietFrames = sounding ? 0 : quietFrames + out.length;
      if (quietFrames > audio.sampleRate * QUIET_S) suspendSound();
    };
    processor.connect(audio.destination);
    state.audio = audio.state === 'running' ? 'running' : 'suspended';
    audio.resume().then(() => { state.audio = 'running'; }, () => {});
  }

  function suspendSound() {
    if (!audio || state.audio === 'suspended') return;
    state.audio = 'suspended';
    ++state.sound.suspends;
    state.sound.longestQuiet = Math.max(state.sound.longestQuiet, quietFrames);
    audio.suspend();
  }

  function speakerChanged() {
    if (!audio || state.audio !== 'suspended') return;
    quietFrames = 0;
    state.audio = 'running';
    ++state.sound.resumes;
    resumed = true;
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

  // --- The text layer -----------------------------------------------------------------------

  // A screen reader does not see the canvas: a visually hidden copy of the text screen stands
  // beside it (screen_reading.js: its lines, and its lists as lists), taken each time the program
  // waits for a key (not at every frame), and a polite live region says what changed. The page's
  // <body> names its lists in data-lists and their entries in data-list-entries, in their order
  // on the screen, each list's names parted by "|".
  const mirror = document.getElementById('screen-text');
  const announcer = document.getElementById('announce');
  const names = (program.lists || '').split('|').filter((n) => n !== '')
    .map((list, i) => [list, (program.listEntries || '').split('|')[i] || 'Pozycja']);
  const layer = mirror && announcer ? window.brolikScreenReading.layer(mirror, announcer, names) : null;
  const readers = [];  // the page's other readers of the screen (magazine.js)

  // The screen as the module read it: each time the program waits for a key (`waiting`), or once
  // a screen it polls over has settled.
  function screenRead(text, attributes, waiting) {
    const reading = window.brolikScreenReading.read(text, attributes);
    if (layer) {
      const said = layer.show(reading);
      if (said.length > 0) state.announced = said;
    }
    for (const reader of readers) reader(reading, waiting);
  }

  // --- What the page's own scripts use ------------------------------------------------------

  // A program's page may add a script of its own after this one (the magazine's links and
  // address, magazine.js): it reads each screen the text layer reads, types keys the one way
  // every key takes, and shows a line of its own in the page.
  let noteShown = false;
  window.brolikPage = {
    onScreen: (reader) => readers.push(reader),
    onFirstPicture: (then) => firstPicture.push(then),
    typeKey,
    showNote: (text) => {
      if (state.error !== null || state.ended !== null) return;
      showLine(text, false, false);
      noteShown = true;
    },
    hideNote: () => {
      if (!noteShown || state.error !== null || state.ended !== null) return;
      noteShown = false;
      status.hidden = true;
      status.textContent = '';
    },
  };

  // --- Offline ------------------------------------------------------------------------------

  // The site's service worker (sw.js, made by the build) keeps the whole site for a visit with no
  // network. Registered after the first picture, so that it never slows the first one.
  // Where its install fails (a file of the site that is not the one it was built with), the page
  // goes on as it is; the next visit tries again.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    state.worker = 'registering';
    let newest = null;  // the worker state.worker tells of: the registration's newest
    const follow = (worker) => {
      if (!worker) return;
      newest = worker;
      const told = () => {
        if (newest === worker) state.worker = worker.state === 'redundant' ? 'failed' : worker.state;
      };
      told();
      worker.addEventListener('statechange', told);
    };
    navigator.serviceWorker.register('sw.js').then((registration) => {
      follow(registration.installing || registration.waiting || registration.active);
      registration.addEventListener('updatefound', () => follow(registration.installing));
    }, () => { state.worker = 'failed'; });
  }

  // What follows the first picture put into the canvas: what the page's scripts wait for (a
  // link's first key), the service worker.
  const firstPicture = [];
  function afterFirstPicture() {
    for (const then of firstPicture) setTimeout(then, 0);
    registerWorker();
  }

  // --- The module ---------------------------------------------------------------------------

  // The program's files (the issue's, the kit demo's picture) lie beside the page; the program
  // reads them from its current folder, so they are fetched into the module's file system before
  // it starts. A file that is missing is missing for the program too (the viewer shows empty
  // lines where its text would be); so is one that is not the file the site was built with
  // (site_files.js), which the page names as the native viewer names a damaged file.
  const files = (program.files || '').split(/\s+/).filter((name) => name !== '');
  const siteFiles = window.brolikSiteFiles;

  function fetchFiles() {
    Module.addRunDependency('files');
    Promise.all(files.map((name) => siteFiles.get(name)))
      .then((got) => {
        got.forEach((file, i) => {
          if (file.bytes) {
            Module.FS.writeFile('/' + files[i], new Uint8Array(file.bytes));
          } else if (file.damaged) {
            fileProblem('plik /' + files[i] + ' nie jest plikiem tego numeru (uszkodzony lub obcy)');
            refused.push(files[i]);
          }
        });
        Module.removeRunDependency('files');
      })
      .catch(fail);
  }

  // The module's WebAssembly, fetched and checked as the program's files are before it is
  // compiled: a damaged one is named and not run. The module's script names the file.
  let wasmFile = null;
  function locateFile(path, folder) {
    if (path.endsWith('.wasm')) wasmFile = path;
    return folder + path;
  }

  function instantiateWasm(imports, receive) {
    siteFiles.get(wasmFile).then((file) => {
      if (file.damaged) {
        throw new Error('plik ' + wasmFile + ' nie jest tym, z którym zbudowano tę stronę (uszkodzony lub obcy); ' +
                        'strona go nie uruchamia.');
      }
      if (!file.bytes) throw new Error('nie można pobrać pliku ' + wasmFile + '.');
      return WebAssembly.instantiate(file.bytes, imports);
    }).then((made) => receive(made.instance, made.module), (err) => fail(err.message || err));
    return {};  // the exports come later, by receive
  }

  window.Module = {
    preRun: [fetchFiles],
    locateFile,
    instantiateWasm,
    onRuntimeInitialized: () => { state.ready = true; canvas.focus(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail(what),
    page: { present, sleep, speakerChanged, calendarTime, ended, fail, screenRead, fileProblem },
  };
  window.addEventListener('error', (e) => fail(e.message));
  // A page opened as a file may not fetch its module (some browsers do not even report it).
  if (location.protocol === 'file:') fail('strona otwarta jako plik.');
  window.addEventListener('unhandledrejection', (e) => fail(e.reason));
})();
