#include "hosts/sdl/run.h"

#include <exception>
#include <optional>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/signal_watch.h"
#include "hosts/start/run_program.h"

// In the sanitizer build: the session bus library that SDL loads under X11 keeps a buffer for the
// life of the process, which the leak checker would report at every end (exit status 1). Said here,
// in the object every windowed executable links for run_in_window, so that no one has to set a
// suppression file by hand.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BROLIK_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BROLIK_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace hosts::sdl {

int run_on(SdlHost& host, const char* name, Program program, int argc, char** argv) {
  return start::run_on_host(host, start::host_calendar_time(), name, program, argc, argv);
}

int run_in_window(const char* name, const std::string& title, Program program, int argc, char** argv,
                  const WindowOptions& options, const std::vector<std::string>& typed_keys) {
  SignalWatch signals;  // before SDL starts its threads, so that none of them takes a signal
  std::optional<SdlHost> host;
  try {
    host.emplace(title, options);
  } catch (const std::exception& e) {
    return start::report_failure(name, e);
  }
  if (!host->window().scale_note().empty()) std::fprintf(stderr, "%s: %s\n", name, host->window().scale_note().c_str());
  host->on_no_sound([name](const std::string& why) { std::fprintf(stderr, "%s: no sound (%s)\n", name, why.c_str()); });
  host->type_at_key_waits(typed_keys);
  signals.start([&host](int signal) { host->stop_for_signal(signal); });
  const int status = run_on(*host, name, program, argc, argv);
  signals.stop();
  // The window goes as the program ends: SDL's closing of its sound takes a tenth of a second more.
  host->window().hide();
  if (const int signal = signals.caught()) {
    // Closed as at any end (the window, the sound, SDL), then ended by the signal that asked.
    host.reset();
    end_by_signal(signal);
  }
  return status;
}

}  // namespace hosts::sdl
