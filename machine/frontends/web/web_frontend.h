// The web frontend: the machine in a browser tab, on a <canvas>, in real time, with the speaker
// through Web Audio. Its page is web/page.js.
//
// The program's blocking waits hand control back to the browser (page_sleep, under ASYNCIFY)
// until the wanted time or the next key; a key read with nothing queued sleeps until a key, a
// blink phase or a present left for the next frame. The page's keys and sound requests come in
// through the module's exported functions (exports.cpp) while the program sleeps; keys are
// queued and handed to the machine at the next point where the program lets time pass, never in
// the middle of its sleep (a hooked keyboard handler is program code).
//
// One page has one frontend: the exported functions reach the one that exists.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/frontends/sdl/host_clock.h"
#include "machine/frontends/sdl/presenter.h"
#include "machine/frontends/sdl/tone_timeline.h"

namespace machine::web {

// A key event as the page has it: KeyboardEvent's code (the key's place) and key (what the
// host's layout makes of it).
struct PageKey {
  bool down = false;
  bool repeat = false;
  int modifiers = 0;  // page.js's bits: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta, 16 Caps Lock, 32 Num Lock
  std::string code;
  std::string key;
};

class WebFrontend : public Frontend {
 public:
  WebFrontend();
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  // The frontend of this page, if one exists.
  static WebFrontend* of_page();

  void wait_until(Machine& m, std::uint64_t until_us) override;
  void key_check(Machine& m) override;
  void wait_for_key(Machine& m) override;
  void speaker_changed(Machine& m, std::uint32_t hz) override;

  // The page's calls.
  void key_event(PageKey key) { keys_.push_back(std::move(key)); }
  void open_audio(int sample_rate);
  // The next n samples of the speaker; whether any of them sounds.
  bool fill_audio(std::int16_t* out, std::size_t n);

 private:
  void present_if_due(Machine& m);
  void pump(Machine& m, std::int64_t timeout_us);
  void deliver(Machine& m);
  std::uint64_t next_wake_us(const Machine& m) const;

  sdl::HostClock clock_;
  sdl::VisibleState shown_;
  std::uint64_t presented_frame_ = sdl::never;
  bool present_left_ = false;
  bool keys_seen_ = false;
  std::deque<PageKey> keys_;
  std::vector<std::string> held_back_;
  std::optional<sdl::ToneTimeline> timeline_;
};

}  // namespace machine::web
