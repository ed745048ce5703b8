// Game pads as keys, as the window has them: beyond the original (a DOS program of its day read
// the keyboard), for players who sit at a pad. The browser names a pad's buttons by their place
// when it knows the pad (its "standard" layout, an Xbox-style pad's), and the page turns a press
// and release of these into the same key events a keyboard gives, through the page's one key path:
//
//   d-pad     the arrow keys        A      Enter        B     Esc
//   X         Space                 Start  Tab          Back  F1
//
// The other buttons and the sticks stand for no key, nor does a pad the browser does not know
// the layout of. A held button is one press, as a key held down is before its typematic repeat
// starts: the browser has no events for a pad's buttons, only their state when asked, so a button
// goes down when it is first seen pressed and up when it is first seen let go.
//
// Loaded before page.js, which makes the one set of pads of the page:
//   const pads = window.brolikGamePads(sendKey, connectedChanged);
// `sendKey(down, code, key)` takes each press and release; `connectedChanged()` is called when a
// pad comes or goes. The page looks (pads.look()) at each beat of its frames while a pad is
// connected (pads.connected()); with none it never asks the browser for them.
'use strict';

(function () {
  // The standard layout's button numbers and the key (KeyboardEvent code and key) each stands for.
  const BUTTON_KEYS = new Map([
    [12, ['ArrowUp', 'ArrowUp']],
    [13, ['ArrowDown', 'ArrowDown']],
    [14, ['ArrowLeft', 'ArrowLeft']],
    [15, ['ArrowRight', 'ArrowRight']],
    [0, ['Enter', 'Enter']],     // A
    [1, ['Escape', 'Escape']],   // B
    [2, ['Space', ' ']],         // X
    [9, ['Tab', 'Tab']],         // Start
    [8, ['F1', 'F1']],           // Back
  ]);

  window.brolikGamePads = function (sendKey, connectedChanged) {
    let connected = false;
    const held = new Map();  // "pad:button" -> the key it holds down
    const account = { looks: 0, presses: 0 };  // for the tests: looks at the pads, presses sent

    // Every pressed button of a known layout on every pad the browser lists, by "pad:button".
    function pressedNow() {
      const pressed = new Map();
      let any = false;
      for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
        if (!pad || !pad.connected) continue;
        any = true;
        if (pad.mapping !== 'standard') continue;
        for (const [button, key] of BUTTON_KEYS) {
          const b = pad.buttons[button];
          if (b && b.pressed) pressed.set(pad.index + ':' + button, key);
        }
      }
      return { pressed, any };
    }

    function look() {
      ++account.looks;
      const { pressed, any } = pressedNow();
      for (const [id, key] of held) {
        if (pressed.has(id)) continue;
        held.delete(id);
        sendKey(false, key[0], key[1]);
      }
      for (const [id, key] of pressed) {
        if (held.has(id)) continue;
        held.set(id, key);
        ++account.presses;
        sendKey(true, key[0], key[1]);
      }
      if (any !== connected) {
        connected = any;
        connectedChanged();
      }
    }

    // A pad plugged in (or first used: browsers tell of a pad once a button of it is pressed) or
    // taken away: look at once, which lets go of what a pad taken away held.
    window.addEventListener('gamepadconnected', look);
    window.addEventListener('gamepaddisconnected', look);

    return { connected: () => connected, look, account };
  };
})();
