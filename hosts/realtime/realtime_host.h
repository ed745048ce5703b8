// What every real-time host does alike, once: the machine's clock following the host's
// (host_clock.h), the waits, the key reads and checks, and when to present. A host (the terminal,
// the window, the browser) derives from it and supplies only what differs: sleeping until a time
// or an input while handing the input in (pump), showing a picture (present), and when it must be
// woken besides input (next_wake_us).
//
// Time. A wait sleeps in the host's pump until the host's clock reaches the wanted time, then
// moves the machine's clock exactly there (a retrace wait lands in the retrace it asked for). A
// key read with an empty queue sleeps until input arrives, or until the host's next wake (a blink
// or cursor phase change of what it shows, a pending Esc), or once to show changes a present had
// to leave for the next frame. A key check takes what has arrived without waiting.
//
// Presenting. At each point where the program lets time pass, at most once a frame of the 70 Hz
// clock, the host is asked to show what the machine shows (and to take its input without
// waiting, so it stays responsive while every wait is late). Changes made after a frame's present
// are shown at the next frame's start. A slow present never delays the program: the time spent
// presenting is made up (host_clock.h) and no picture is taken meanwhile, so intermediate
// pictures are dropped and the newest is shown once the program is on time again (or a tenth of
// a second after the last, for a program that cannot get back on time). A host whose output is
// still busy with the previous picture declines the present (returns false) and calls
// present_soon() once it can take the newest.
//
// Running ahead. A host that puts its pictures on screen only at its own frames (the browser's
// animation frames) may let a wait end before the host's clock reaches it, by at most
// run_ahead_us(): the machine's clock moves to the wait's end at once, as it would have moved
// there by the frame at which the picture is seen, and the host is yielded to only for a wait
// that ends past that. The waits still land exactly on their times, so animations keep the
// machine's pace; the host sleeps at most once a frame however short the program's waits are.
//
// Breaks. A key read returns as soon as a key queued a byte, or flagged a break (Ctrl+Break),
// so that DOS's break check sees it at once.
//
// Typed keys. A host may type keys for the person (a viewer started at an article types the keys
// a reader would to open it): the first at the first point where the program asks for a key, and
// each next one at a key read that finds none queued, so each screen takes its key as a person
// would have pressed it there.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "hosts/realtime/host_clock.h"
#include "hosts/realtime/key_input.h"
#include "machine/host.h"

namespace hosts::realtime {

class RealtimeHost : public machine::Host {
 public:
  void wait_until(machine::Machine& m, std::uint64_t until_us) final;
  void key_check(machine::Machine& m) final;
  void wait_for_key(machine::Machine& m) final;

  // Called where the program asks for a key, before the host looks for input: at each key status
  // check (`must_wait` false), and once each time it reads a key and none is queued (`must_wait`
  // true: the host then sleeps until one comes). Tests drive a host from here, handing it
  // input as a person would.
  void on_key_wanted(std::function<void(machine::Machine&, bool must_wait)> hook) { key_wanted_ = std::move(hook); }

  // Keys to type for the person, by their place (KeyboardEvent.code names, dom_codes.h), each
  // pressed and let go, as the header says; a name no key has is left out.
  void type_at_key_waits(const std::vector<std::string>& codes);

  const HostClock& clock() const { return clock_; }

 protected:
  explicit RealtimeHost(HostClock clock = HostClock()) : clock_(std::move(clock)) {}

  // Waits at most timeout_us (0: just look; -1: no limit) for input, returning early when some
  // arrives, and hands in what arrived (keys into the machine). May throw RunStopped.
  virtual void pump(machine::Machine& m, std::int64_t timeout_us) = 0;
  // Shows what the machine shows now, where it changed. Returns false, without looking, when the
  // host cannot take a picture now (its previous one still on its way).
  virtual bool present(machine::Machine& m) = 0;
  // The earliest time on clock() at which the host must wake besides input; `never` for none.
  virtual std::uint64_t next_wake_us(const machine::Machine&) const { return never; }
  // How far past the host's clock a wait may end without the host being yielded to; 0 for a
  // host that shows each picture as it is presented.
  virtual std::uint64_t run_ahead_us() const { return 0; }

  // The next point where the program lets time pass presents, even within the frame presented
  // (a resize, a redraw after a stop, output that has drained).
  void present_soon() { presented_frame_ = no_frame; }

 private:
  static constexpr std::uint64_t no_frame = never;
  // The longest the host's clock runs without a picture while the program makes up presenting
  // time: a program that cannot catch up is still seen, some ten pictures a second.
  static constexpr std::uint64_t longest_unshown_us = 100000;

  void present_if_due(machine::Machine& m);
  // Types the next of the keys to type; whether there was one.
  bool type_next(machine::Machine& m);
  std::uint64_t wake_us(const machine::Machine& m) const;
  void sleep(machine::Machine& m, std::uint64_t wake);

  HostClock clock_;
  std::uint64_t presented_frame_ = no_frame;
  std::uint64_t presented_raw_us_ = 0;  // the host's clock (raw) at the end of the last picture
  bool present_left_ = false;
  std::function<void(machine::Machine&, bool)> key_wanted_;
  std::deque<std::uint16_t> typed_;  // the keys still to type, as HID usages
  bool typing_ = false;              // the first of them has been typed
  KeyInput typed_input_;
};

}  // namespace hosts::realtime
