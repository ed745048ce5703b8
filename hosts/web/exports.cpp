// The module's functions the page calls (hosts/web/page/page.js): keys pressed on the canvas, and the
// speaker's samples for Web Audio. Each reaches the page's one host; before it exists (or
// after it is gone) they do nothing.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>

#include "hosts/web/web_host.h"

using hosts::web::WebHost;

extern "C" {

// A key pressed (down) or released on the canvas: KeyboardEvent's code and key, and the modifier
// and lock bits of key_event.h.
EMSCRIPTEN_KEEPALIVE void brolik_key(int down, int repeat, int mods, const char* code, const char* key) {
  if (WebHost* f = WebHost::of_page())
    f->key({down != 0, repeat != 0, static_cast<std::uint8_t>(mods), code ? code : "", key ? key : ""});
}

// The canvas lost the keyboard.
EMSCRIPTEN_KEEPALIVE void brolik_focus_lost() {
  if (WebHost* f = WebHost::of_page()) f->focus_lost();
}

// The page has sound, at this many samples a second.
EMSCRIPTEN_KEEPALIVE void brolik_audio_open(int sample_rate) {
  if (WebHost* f = WebHost::of_page()) f->open_audio(sample_rate);
}

// The next `frames` samples of the speaker into `out`; 1 when any of them sounds.
EMSCRIPTEN_KEEPALIVE int brolik_audio_fill(std::int16_t* out, int frames) {
  if (frames <= 0) return 0;
  WebHost* f = WebHost::of_page();
  if (!f) {
    for (int i = 0; i < frames; ++i) out[i] = 0;
    return 0;
  }
  return f->fill_audio(out, static_cast<std::size_t>(frames)) ? 1 : 0;
}
}
