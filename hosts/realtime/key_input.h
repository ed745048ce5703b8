// A host's key and text events (key_event.h) into the machine.
//
// Keys go by their place: each press and release is sent as its set-1 scan bytes through
// Machine::keyboard_scan, so the BIOS's interrupt 9 handler turns them into the DOS queue and the
// shift flags (with the US layout, as the BIOS had it), or a program that hooked vector 9 gets
// them raw. Typematic repeats are sent as further make codes, as the keyboard sent them.
//
// Text: the host's text events carry what the host's layout made of a key. Only text with a character
// beyond US-ASCII counts (a Polish letter typed with AltGr on a Polish layout, a compose result):
// its characters go straight into the DOS queue as code page 852 bytes (those the code page
// lacks, and the control symbols, are dropped). Text of US-ASCII only is dropped, because those
// keys already arrived by their scan codes. The rule against double delivery: a key press whose
// text event follows it at once (in the same batch of events) and counts is not sent as scan
// codes at all, nor is its release, so AltGr+A types 0xA5 and not also Alt+A. While a program
// has hooked vector 9, text is dropped and every key goes raw to its handler, as the DOS queue
// receives nothing then.
//
// Lock states: the host's Num Lock and Caps Lock are the ones the person sees on the keyboard,
// so before each key (other than the lock keys themselves) the BIOS flag byte's lock bits are
// set to the host's.
//
// Host keys, not sent to the machine: Alt+Enter (full screen on and off) and Pause; with Ctrl
// held, Pause is Ctrl+Break and sends the keyboard's E0 46 E0 C6, on which the BIOS flags a break.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "hosts/realtime/hid_usage.h"
#include "hosts/realtime/key_event.h"

namespace machine {
class Machine;
}

namespace hosts::realtime {

// Whether a text holds a character beyond US-ASCII.
bool beyond_ascii(std::string_view utf8);
// The code page 852 bytes a text types: its characters that the code page holds, controls and
// their graphic symbols left out.
std::string text_bytes(std::string_view utf8);
// The BIOS flag byte 0x17 with its Num Lock and Caps Lock bits set as the host's modifiers have them.
std::uint8_t with_host_locks(std::uint8_t flags, std::uint8_t mods);

class KeyInput {
 public:
  // One batch of a host's events, in the order they came, each press looked at with the event
  // after it (its text). Returns how many times Alt+Enter asked for full screen on or off.
  int feed(std::span<const KeyEvent> batch, machine::Machine& m);

 private:
  struct Effect {
    bool toggle_fullscreen = false;
    bool took_next = false;  // the next event (a text event) was taken with this one
  };

  // One event of a batch, with the event after it in the batch (none for the last).
  Effect feed_one(const KeyEvent& event, const KeyEvent* next, machine::Machine& m);
  void send(machine::Machine& m, std::uint16_t usage, bool pressed, std::uint8_t mods);

  std::bitset<hid::usage_count> held_back_;  // keys whose press was not sent: nor is their release
};

}  // namespace hosts::realtime
