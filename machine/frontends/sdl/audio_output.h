// The speaker through SDL's sound device: a ToneTimeline filled from the machine's changes and
// played by the device's callback (on SDL's audio thread; the device's lock guards the timeline).
// Without a sound device the speaker stays silent and everything else goes on.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "machine/frontends/realtime/tone_timeline.h"

namespace machine::sdl {

class AudioOutput {
 public:
  // Opens the default sound device (mono, 16-bit, 44.1 kHz or what the device offers).
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool is_open() const { return device_ != 0; }
  // The speaker changed at machine time t_us; 0 is silence.
  void speaker(std::uint64_t t_us, std::uint32_t hz);

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::optional<realtime::ToneTimeline> timeline_;
};

}  // namespace machine::sdl
