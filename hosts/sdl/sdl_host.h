// The SDL host: the machine in a window, in real time, with the speaker's sound.
//
// A host of the real-time core (realtime_host.h), which keeps the time, decides when to
// present and sleeps here in SDL_WaitEventTimeout until the wanted time or an event.
//
// Presenting is the raster hosts' (raster_host.h): the rows that changed are shown in the
// window (window.h). Uncovering, resizing or Alt+Enter draws the last picture again without
// rendering it anew.
//
// Input. SDL events are taken at every such point: keys and text through KeyInput (key_input.h)
// into the machine, each key also to the key log where one is asked for (key_log.h); a game
// pad's buttons as the keys they stand for (gamepads.h), the same way. Closing the window (or
// SIGINT/SIGTERM, which SDL turns into a quit event) hides it and ends the run: the point where it is seen throws
// machine::RunStopped{0}, as the person chose to end it.
//
// Sound. The speaker's changes, stamped with the machine's clock, go to AudioOutput, which opens
// the sound device at the first tone; without a sound device the host is silent.
//
// SDL is one per process: so is this host.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/realtime/key_input.h"
#include "hosts/realtime/raster_host.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sdl/gamepads.h"
#include "hosts/sdl/key_log.h"
#include "hosts/sdl/window.h"

namespace hosts::sdl {

// SDL's video and events for the lifetime of the object.
class SdlLibrary {
 public:
  SdlLibrary();  // throws std::runtime_error with SDL's message
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

class SdlHost : public realtime::RasterHost {
 public:
  // Opens the window (throws std::runtime_error when there is no display to open it on).
  explicit SdlHost(const std::string& title, const WindowOptions& options = {});

  void speaker_changed(machine::Machine& m, std::uint32_t hz) override;

  Window& window() { return window_; }
  const Gamepads& gamepads() const { return pads_; }
  // Whether the speaker is heard: opens the sound device if that was not tried yet (the host
  // itself opens it at the speaker's first tone).
  bool has_sound() { return audio_.open(); }
  // Called once, with SDL's reason, when the sound device could not be opened.
  void on_no_sound(std::function<void(const std::string& why)> report) { no_sound_ = std::move(report); }
  // Ends the run at the loop's next turn as a close does, with status 128 + `signal`. Safe to
  // call from any thread (not from a signal handler).
  void stop_for_signal(int signal);

 private:
  void pump(machine::Machine& m, std::int64_t timeout_us) override;
  void show(const machine::Image& picture, const std::vector<bool>& changed_rows,
            const machine::PixelRect& changed) override;
  void handle_events(machine::Machine& m, const std::vector<SDL_Event>& batch);

  SdlLibrary library_;
  Gamepads pads_;
  Window window_;
  AudioOutput audio_;
  std::function<void(const std::string&)> no_sound_;
  realtime::KeyInput keys_;
  KeyLog key_log_;
  bool redraw_ = false;
  bool closed_ = false;
  std::uint32_t stop_event_ = 0;  // an event type of our own, for stop_for_signal
};

}  // namespace hosts::sdl
