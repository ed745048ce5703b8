/*
 * Drives the machine from SDL's event queue and the host's clock. The program's waits and key
 * calls enter through wait_until, key_check and wait_for_key, which bring the machine's clock up
 * to the host's, pump events and present. pump collects a batch of events and handle_events feeds
 * it to the machine, while next_wake_us bounds how long a sleep may last. A closed window leaves
 * these calls as a RunStopped exception, so the code around them must be ready to unwind.
 */
#include "machine/frontends/sdl/sdl_frontend.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>

#include "machine/codepage.h"
#include "machine/crt.h"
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

// library_ is declared before window_, so SDL is initialised before the window is made and shut
// down only after it is destroyed.
SdlFrontend::SdlFrontend(const std::string& title, const WindowOptions& options) : window_(title, options) {
  SDL_StartTextInput();
}

void SdlFrontend::present_if_due(Machine& m) {
  const std::uint64_t frame = crt::frame_at(m.now_us());
  if (frame == presented_frame_) {
    present_left_ = true;  // this frame has been looked at: look again when the next begins
    return;
  }
  present_left_ = false;
  // Set before the pump below: a keyboard handler run by an event may let time pass and come back
  // here, and must find this frame already taken.
  presented_frame_ = frame;
  // Once a frame the window's own events are taken too, so it stays responsive while the
  // program's waits are all late.
  pump(m, 0);
  VisibleState now = visible_state(m);
  if (now == shown_) return;
  if (raster_.update(raster_state(m))) window_.show(raster_.picture(), raster_.changed_rows());
  shown_ = std::move(now);
  ++presents_;
}

std::uint64_t SdlFrontend::next_wake_us(const Machine& m) const {
  std::uint64_t wake = next_phase_change_us(shown_, m.now_us());
  // With a present left over in frame 10, the sleep ends at the start of frame 11 at the latest.
  if (present_left_) wake = std::min(wake, frame_start_us(crt::frame_at(m.now_us()) + 1));
  return wake;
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
    // Rounded up to whole milliseconds, since rounding down would turn the last 999 us of a wait
    // into a busy loop of zero timeouts: 1 us gives 1 ms, 1001 us gives 2. The cap fits SDL's int
    // argument, and callers loop if they wake early.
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
      case SDL_QUIT:
        closed_ = true;
        break;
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
      case SDL_DROPTEXT:
        SDL_free(e.drop.file);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT: {
        keys_seen_ = true;
        if (e.type != SDL_TEXTINPUT) key_log_.record(m.now_us(), e.key);
        // KeyInput also sees the event that follows, or null at the end of the batch. When it has
        // used that one up, the index skips it so that it is not fed twice.
        const KeyInput::Effect fx = keys_.feed(e, i + 1 < batch.size() ? &batch[i + 1] : nullptr, m);
        if (fx.took_next) ++i;
        if (fx.toggle_fullscreen) window_.toggle_fullscreen();
        break;
      }
      default:
        break;
    }
  }
  // Looked at after the whole batch, so keys that arrived with the close still reach the machine
  // first. closed_ stays set, so a later call that handles events throws again.
  if (closed_) {
    window_.hide();
    throw RunStopped{0};
  }
  // However many window events a batch holds, the last picture is drawn again once.
  if (redraw_) {
    redraw_ = false;
    window_.redraw();
  }
}

void SdlFrontend::wait_until(Machine& m, std::uint64_t until_us) {
  present_if_due(m);
  for (;;) {
    const std::uint64_t now = clock_.now_us();
    if (now >= until_us) break;
    m.advance_to(now);
    const std::uint64_t wake = std::min(until_us, next_wake_us(m));
    pump(m, static_cast<std::int64_t>(wake > now ? wake - now : 0));
    // A sleep can overrun, so the machine's time is capped at the wanted one: waking at 10400 from
    // a wait until 10000 moves it to 10000.
    m.advance_to(std::min(clock_.now_us(), until_us));
    if (clock_.now_us() < until_us) present_if_due(m);
  }
  m.advance_to(until_us);
  clock_.settle(until_us);
}

void SdlFrontend::key_check(Machine& m) {
  m.advance_to(clock_.now_us());
  // The hook runs before the pump so that events it pushes are taken in this same call.
  if (key_wanted_) key_wanted_(m, false);
  pump(m, 0);
  present_if_due(m);
}

void SdlFrontend::wait_for_key(Machine& m) {
  bool rested = false;
  for (;;) {
    m.advance_to(clock_.now_us());
    present_if_due(m);
    if (m.keyboard().has_byte()) return;
    // Called once per key read, however often a blink or a leftover present interrupts the sleep,
    // and ahead of the pump so that events it pushes end the sleep.
    if (!rested && key_wanted_) key_wanted_(m, true);
    rested = true;
    const std::uint64_t now = clock_.now_us();
    const std::uint64_t wake = next_wake_us(m);
    // Cleared for each sleep: a wake for a phase change leaves it false, and the loop goes back to
    // sleep.
    keys_seen_ = false;
    pump(m, wake == never ? -1 : static_cast<std::int64_t>(wake > now ? wake - now : 0));
    // A key may have flagged a break rather than queued a byte: the DOS call looks.
    if (keys_seen_) return;
  }
}

void SdlFrontend::speaker_changed(Machine& m, std::uint32_t hz) { audio_.speaker(m.now_us(), hz); }

void SdlFrontend::console_output(Machine&, std::string_view bytes) {
  const std::string text = codepage::console_text(bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace machine::sdl
