/*
 * Runs the machine's side of an SDL window. pump() takes the waiting SDL events off the queue as
 * one batch, and handle_events() turns that batch into keys for KeyInput, flags for a close or a
 * redraw, or a stop. A close and a stop both hide the window and leave by throwing RunStopped.
 * stop_for_signal() joins the same path from outside by pushing an event of the host's own type.
 * Pictures pass on to the Window, speaker frequencies to the AudioOutput.
 */
#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>

#include "hosts/sdl/sdl_keys.h"
#include "machine/machine.h"

namespace hosts::sdl {

using machine::Machine;
using machine::RunStopped;

SdlLibrary::SdlLibrary() {
  // A signal is the host's to handle (signal_watch.h): SDL's own would make SIGINT and SIGTERM a
  // close of the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  // Files dropped on the window mean nothing to the machine.
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

// library_ is the first member, so SDL is initialised before the pads, the window and the event
// type are made, and shut down after the other members are gone.
SdlHost::SdlHost(const std::string& title, const WindowOptions& options)
    : window_(title, options), stop_event_(SDL_RegisterEvents(1)) {
  SDL_StartTextInput();
}

void SdlHost::stop_for_signal(int signal) {
  SDL_Event e{};
  e.type = stop_event_;
  e.user.code = signal;
  SDL_PushEvent(&e);
}

void SdlHost::show(const machine::Image& picture, const std::vector<bool>& changed_rows, const machine::PixelRect&) {
  window_.show(picture, changed_rows);
}

void SdlHost::pump(Machine& m, std::int64_t timeout_us) {
  SDL_Event e;
  int got = 0;
  if (timeout_us < 0) {
    got = SDL_WaitEvent(&e);
    if (!got) throw RunStopped{1};  // SDL cannot wait for events: nothing would ever wake us
  } else if (timeout_us == 0) {
    got = SDL_PollEvent(&e);
  } else {
    // Rounded up to whole milliseconds: 1 us waits 1 ms and 1500 us wait 2, where rounding down
    // would make the first a wait of 0 that returns at once. The cap keeps the value within SDL's
    // int.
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

void SdlHost::handle_events(Machine& m, const std::vector<SDL_Event>& batch) {
  std::vector<realtime::KeyEvent> keys;
  int stop_signal = 0;
  for (const SDL_Event& e : batch) {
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
      case SDL_TEXTINPUT:
        if (e.type != SDL_TEXTINPUT) key_log_.record(m.now_us(), e.key);
        if (const std::optional<realtime::KeyEvent> key = key_event(e)) keys.push_back(*key);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const std::optional<realtime::KeyEvent> key = button_key_event(e, SDL_GetModState())) keys.push_back(*key);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED: pads_.device_event(e); break;
      default:
        // SDL_RegisterEvents returns -1 as an unsigned value when it has no type left to give; no
        // event then counts as a stop.
        if (e.type == stop_event_ && stop_event_ != static_cast<std::uint32_t>(-1)) stop_signal = e.user.code;
        break;
    }
    if (stop_signal) break;  // what came after the stop is not the run's
  }
  // Fed before the throws below, so keys that came ahead of a stop or a close still reach the
  // machine.
  for (int toggles = keys_.feed(keys, m); toggles > 0; --toggles) window_.toggle_fullscreen();
  // Tested before the close, so a signal wins when one batch holds both: signal 15 ends the run
  // with 143, not 0.
  if (stop_signal) {
    window_.hide();
    throw RunStopped{128 + stop_signal};
  }
  if (closed_) {
    window_.hide();
    throw RunStopped{0};
  }
  if (redraw_) {
    redraw_ = false;
    window_.redraw();
  }
}

void SdlHost::speaker_changed(Machine& m, std::uint32_t hz) {
  // The order of the tests matters: a frequency of 0 opens no device, and one already tried is
  // neither opened nor reported again here.
  if (hz != 0 && !audio_.tried() && !audio_.open() && no_sound_) no_sound_(audio_.failure());
  audio_.speaker(m.now_us(), hz);
}

}  // namespace hosts::sdl
