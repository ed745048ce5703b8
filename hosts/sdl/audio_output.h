// The speaker through SDL's sound device: a ToneTimeline filled from the machine's changes and
// played by the device's callback (on SDL's audio thread; the device's lock guards the timeline).
// Without a sound device the speaker stays silent and everything else goes on; nothing is written
// to standard error (the caller may say why, once).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/realtime/tone_timeline.h"

namespace hosts::sdl {

class AudioOutput {
 public:
  // Opens nothing yet: see open().
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default sound device (mono, 16-bit, 44.1 kHz or what the device offers) the first
  // time it is called; whether it is open. Until then SDL's sound is not started at all, so a
  // program that never sounds costs nothing for it (SDL watches for devices while it runs).
  bool open();
  bool tried() const { return tried_; }
  bool is_open() const { return device_ != 0; }
  // Why there is no sound (SDL's message), when there is none.
  const std::string& failure() const { return failure_; }
  // The speaker changed at machine time t_us; 0 is silence. Without an open device, nothing.
  void speaker(std::uint64_t t_us, std::uint32_t hz);

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);

  bool tried_ = false;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::optional<realtime::ToneTimeline> timeline_;
  std::string failure_;
};

}  // namespace hosts::sdl
