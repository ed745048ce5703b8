#include "machine/frontends/sdl/audio_output.h"

#include <span>

namespace machine::sdl {

namespace {

// The device's lock, which the callback runs under, for as long as it lives.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

AudioOutput::AudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms a buffer: a note's start is late by at most that
  want.callback = &AudioOutput::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) return;
  timeline_.emplace(have.freq, realtime::speaker_amplitude);
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::speaker(std::uint64_t t_us, std::uint32_t hz) {
  if (device_ == 0) return;
  DeviceLock lock(device_);
  timeline_->add(t_us, hz);
}

void SDLCALL AudioOutput::fill(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  out->timeline_->render(std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2));
}

}  // namespace machine::sdl
