// The SDL frontend: the machine in a window, in real time, with the speaker's sound.
//
// Time. The machine's clock follows the host's (host_clock.h). A wait sleeps in
// SDL_WaitEventTimeout until the wanted time or an event, then moves the machine's clock
// exactly there, so a retrace wait lands in the retrace it asked for. A key read with an empty
// queue sleeps in SDL_WaitEvent and wakes only for events, for a blink or cursor phase change of
// what the window shows, and once to show changes that a present had to leave for the next frame.
//
// Presenting. At each point where the program lets time pass, at most once a frame of the 70 Hz
// clock, the frontend looks at what the monitor would show (presenter.h) and, when it changed,
// brings its raster up to date where it changed (machine/live_raster.h) and shows the rows that
// changed in the window (window.h). Changes made
// after a frame's look are shown at the next frame's start. Uncovering, resizing or Alt+Enter
// draws the last picture again without rendering it anew.
//
// Input. SDL events are taken at every such point: keys and text through KeyInput (key_input.h)
// into the machine. Closing the window (or SIGINT/SIGTERM, which SDL turns into a quit event)
// hides it and ends the run: the point where it is seen throws machine::RunStopped{0}, as the
// person chose to end it.
//
// Sound. The speaker's changes, stamped with the machine's clock, go to AudioOutput; without a
// sound device the frontend is silent.
//
// Console output (fast console output, standard output) goes to the host's standard output as
// UTF-8 at once: the window does not share the terminal.
//
// SDL is one per process: so is this frontend.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/live_raster.h"
#include "machine/frontends/sdl/audio_output.h"
#include "machine/frontends/sdl/host_clock.h"
#include "machine/frontends/sdl/key_input.h"
#include "machine/frontends/sdl/key_log.h"
#include "machine/frontends/sdl/presenter.h"
#include "machine/frontends/sdl/window.h"

namespace machine::sdl {

// SDL's video and events for the lifetime of the object.
class SdlLibrary {
 public:
  SdlLibrary();  // throws std::runtime_error with SDL's message
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

class SdlFrontend : public Frontend {
 public:
  // Opens the window (throws std::runtime_error when there is no display to open it on).
  explicit SdlFrontend(const std::string& title, const WindowOptions& options = {});

  void wait_until(Machine& m, std::uint64_t until_us) override;
  void key_check(Machine& m) override;
  void wait_for_key(Machine& m) override;
  void speaker_changed(Machine& m, std::uint32_t hz) override;
  void console_output(Machine& m, std::string_view bytes) override;

  // Called where the program asks for a key, before the frontend looks for events: at each key
  // status check (`must_wait` false), and once each time it reads a key and none is queued
  // (`must_wait` true: it sleeps until one comes). A test drives the window from here, pushing
  // SDL events as a person would make them.
  void on_key_wanted(std::function<void(Machine&, bool must_wait)> hook) { key_wanted_ = std::move(hook); }

  Window& window() { return window_; }
  bool has_sound() const { return audio_.is_open(); }
  // Why there is no sound, when there is none.
  const std::string& sound_failure() const { return audio_.failure(); }
  // Pictures shown so far.
  std::uint64_t presents() const { return presents_; }

 private:
  void present_if_due(Machine& m);
  // Takes the events that arrive within timeout_us (0: just look; -1: no limit).
  void pump(Machine& m, std::int64_t timeout_us);
  void handle_events(Machine& m, const std::vector<SDL_Event>& batch);
  // The earliest of what must wake a sleep besides events: a phase change, a present left.
  std::uint64_t next_wake_us(const Machine& m) const;

  SdlLibrary library_;
  Window window_;
  AudioOutput audio_;
  KeyInput keys_;
  KeyLog key_log_;
  HostClock clock_;
  VisibleState shown_;
  LiveRaster raster_;  // the picture shown, drawn again where it changed
  std::uint64_t presented_frame_ = never;
  std::uint64_t presents_ = 0;
  bool present_left_ = false;
  bool redraw_ = false;
  bool closed_ = false;
  bool keys_seen_ = false;
  std::function<void(Machine&, bool)> key_wanted_;
};


}  // namespace machine::sdl
