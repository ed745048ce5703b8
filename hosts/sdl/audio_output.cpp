#include "hosts/sdl/audio_output.h"

#include <dlfcn.h>

#include <cstring>
#include <span>

namespace hosts::sdl {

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

// ALSA's library writes each step of a failed open to standard error itself (eight lines where
// there is no sound card), before SDL reports the failure in one message of its own. While this
// lives, those lines are dropped: the library SDL loaded is asked for a handler that says nothing.
class QuietAlsa {
 public:
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

  QuietAlsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!lib_) return;
    set_ = reinterpret_cast<int (*)(Handler)>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_) set_(&say_nothing);
  }
  ~QuietAlsa() {
    if (set_) set_(nullptr);  // ALSA's own handler again
    if (lib_) dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  static void say_nothing(const char*, int, const char*, int, const char*, ...) {}

  void* lib_ = nullptr;
  int (*set_)(Handler) = nullptr;
};

}  // namespace

bool AudioOutput::open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms a buffer: a note's start is late by at most that
  want.callback = &AudioOutput::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  {
    QuietAlsa quiet;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  }
  if (device_ == 0) {
    failure_ = SDL_GetError();
    // Nothing of SDL's sound is kept running (its device watch wakes every 100 ms).
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  timeline_.emplace(have.freq, realtime::speaker_amplitude);
  SDL_PauseAudioDevice(device_, 0);
  return true;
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

}  // namespace hosts::sdl
