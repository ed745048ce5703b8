// The web host: the machine in a browser tab, on a <canvas>, with the speaker through Web
// Audio. Its page is hosts/web/page/page.js.
//
// A host of the real-time core (realtime_host.h), which keeps the time and decides when to
// present. Sleeping hands control back to the browser (page_sleep, under ASYNCIFY) until the
// first beat of the animation frames after the wanted time, or the next key, so an idle tab
// wakes only for a blink phase of what it shows. The page puts the picture on screen only at its
// animation frames, so a wait may end up to one frame before the browser's clock reaches it: the
// program runs on to what that frame shows, and the tab wakes at most once a frame however short
// the program's waits (an animation's steps of a few milliseconds, the retrace every 14 ms).
// When the browser throttles a tab in the background, the core's clock forgives the lag on its
// return: the program goes on from where it was, without replaying the frames it missed.
//
// Presenting is the raster hosts' (raster_host.h): the picture goes to the page with the
// rectangle of pixels drawn anew since the page last put it in (the presents between two of the
// page's draws widen it); the page puts only that into the canvas, so a blink repaints a word,
// not the screen, and the browser scales the canvas to the page (page.js).
//
// Input. The page's keys come in through the module's exported functions (exports.cpp) while the
// program sleeps. They are queued and handed to the machine at the next point where the program
// lets time pass, never in the middle of its sleep (a hooked keyboard handler is program code),
// through the core's KeyInput: by their place (KeyboardEvent.code as a HID usage), and what the
// layout typed (KeyboardEvent.key) as text after the press, so a Polish letter arrives as its
// code page 852 byte and not also as its key. Alt+Enter is the page's own (full screen must be
// asked for within the key's event); Ctrl+Pause is Ctrl+Break.
//
// Sound. The speaker's changes, stamped with the machine's clock, go to a ToneTimeline that the
// page's audio callback drains; before the page has sound (it starts on the first key or click)
// the speaker is silent.
//
// Console output goes to standard output, which is the browser's console, as UTF-8.
//
// One page has one host: the exported functions reach the one that exists.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hosts/realtime/hid_usage.h"
#include "hosts/realtime/key_event.h"
#include "hosts/realtime/key_input.h"
#include "hosts/realtime/raster_host.h"
#include "hosts/realtime/tone_timeline.h"
#include "machine/raster.h"

namespace hosts::web {

// A key event as the page has it: KeyboardEvent's code (the key's place) and key (what the
// host's layout makes of it), with the modifier and lock bits of key_event.h.
struct PageKey {
  bool down = false;
  bool repeat = false;
  std::uint8_t mods = realtime::mod_none;
  std::string code;
  std::string key;
};

class WebHost : public realtime::RasterHost {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // The host of this page, if one exists.
  static WebHost* of_page();

  void speaker_changed(machine::Machine& m, std::uint32_t hz) override;

  // The page's calls.
  void key(PageKey key) { keys_.push_back(std::move(key)); }
  // The canvas lost the keyboard: the keys held down will not be seen released, so they are
  // released at the next point where time passes.
  void focus_lost() { focus_lost_ = true; }
  void open_audio(int sample_rate);
  // The next samples of the speaker; whether any of them sounds.
  bool fill_audio(std::int16_t* out, std::size_t n);

 private:
  void pump(machine::Machine& m, std::int64_t timeout_us) override;
  void show(const machine::Image& picture, const std::vector<bool>& changed_rows,
            const machine::PixelRect& changed) override;
  std::uint64_t run_ahead_us() const override { return animation_frame_us; }

  // The browser's animation frame at 60 Hz, the common display's rate.
  static constexpr std::uint64_t animation_frame_us = 16667;

  realtime::KeyInput key_input_;
  std::deque<PageKey> keys_;
  std::bitset<hid::usage_count> down_;  // keys pressed and not yet released
  bool focus_lost_ = false;
  // What changed in the picture since the page last put it into its canvas (page.h).
  machine::PixelRect unshown_;
  std::optional<realtime::ToneTimeline> timeline_;
};

}  // namespace hosts::web
