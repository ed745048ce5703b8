/*
 * Joins the machine to an SDL window, keyboard and sound device. pump waits for SDL's events and
 * hands them as a batch to handle_events, which feeds the keys to the machine and notes closing
 * and redrawing in flags that it acts on once the batch is done. present draws only when the
 * visible state differs from shown_, and next_wake_us reckons from the same shown_, so its answer
 * belongs to the last state presented.
 */
#include "hosts/sdl/sdl_frontend.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "machine/codepage.h"
#include "hosts/sdl/sdl_keys.h"
#include "machine/machine.h"
#include "machine/raster.h"

namespace machine::sdl {

SdlLibrary::SdlLibrary() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  // Files dropped on the window mean nothing to the machine.
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

SdlFrontend::SdlFrontend(const std::string& title, const WindowOptions& options) : window_(title, options) {
  SDL_StartTextInput();
}

bool SdlFrontend::present(Machine& m) {
  realtime::VisibleState now = realtime::visible_state(m);
  if (now == shown_) return true;
  // shown_ is replaced below even when the raster reports no change, so the same state is not put
  // through the raster again.
  if (raster_.update(raster_state(m))) window_.show(raster_.picture(), raster_.changed_rows());
  shown_ = std::move(now);
  ++presents_;
  return true;
}

std::uint64_t SdlFrontend::next_wake_us(const Machine& m) const {
  return realtime::next_phase_change_us(shown_, m.now_us());
}

void SdlFrontend::pump(Machine& m, std::int64_t timeout_us) {
  SDL_Event e;
  int got = 0;
  if (timeout_us < 0) {
    got = SDL_WaitEvent(&e);
    if (!got) throw RunStopped{1};  // SDL cannot wait for events: nothing would ever wake us
  } else if (timeout_us == 0) {
    got = SDL_PollEvent(&e);
  } else {
    // Rounded up, so that 1 us waits 1 ms and 1500 us wait 2 ms; rounded down, a wait under 1 ms
    // would become 0 and the caller would spin until the time came. The cap is there because SDL
    // takes an int.
    const std::int64_t ms = std::min<std::int64_t>((timeout_us + 999) / 1000, INT_MAX);
    got = SDL_WaitEventTimeout(&e, static_cast<int>(ms));
  }
  // A batch of its own: a hooked keyboard handler runs inside it and might let time pass.
  std::vector<SDL_Event> batch;
  if (got) {
    batch.push_back(e);
    while (SDL_PollEvent(&e)) batch.push_back(e);
  }
  handle_events(m, batch);
}

void SdlFrontend::handle_events(Machine& m, const std::vector<SDL_Event>& batch) {
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const SDL_Event& e = batch[i];
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_ = true; break;
          default: break;
        }
        break;
      case SDL_DROPFILE:
      case SDL_DROPTEXT: SDL_free(e.drop.file); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT: {
        if (e.type != SDL_TEXTINPUT) key_log_.record(m.now_us(), e.key);
        const std::optional<realtime::KeyEvent> key = key_event(e);
        if (!key) break;
        // KeyInput may use up the following event together with this one, and took_next then skips
        // it. The look ahead ends with the batch: its last event is fed with no next.
        const std::optional<realtime::KeyEvent> next = i + 1 < batch.size() ? key_event(batch[i + 1]) : std::nullopt;
        const realtime::KeyInput::Effect fx = keys_.feed(*key, next ? &*next : nullptr, m);
        if (fx.took_next) ++i;
        if (fx.toggle_fullscreen) window_.toggle_fullscreen();
        break;
      }
      default: break;
    }
  }
  // Checked after the loop, so events that follow the close in the same batch are still handled.
  // closed_ is not cleared here, so a further call would throw again.
  if (closed_) {
    window_.hide();
    throw RunStopped{0};
  }
  if (redraw_) {
    redraw_ = false;
    window_.redraw();
  }
}

void SdlFrontend::speaker_changed(Machine& m, std::uint32_t hz) {
  // The order of the tests matters: silence does not open the device, tried() keeps open() to a
  // single attempt, and so no_sound_ is called at most once. After a failed open, speaker() does
  // nothing.
  if (hz != 0 && !audio_.tried() && !audio_.open() && no_sound_) no_sound_(audio_.failure());
  audio_.speaker(m.now_us(), hz);
}

void SdlFrontend::console_output(Machine&, std::string_view bytes) {
  const std::string text = codepage::console_text(bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace machine::sdl
