// Terminal input to DOS key bytes.
//
// Understands what common terminals send (xterm, rxvt, PuTTY, the Linux console, tmux, screen):
//   - CSI forms: ESC [ A-D/H/F with "1;m" modifiers, ESC [ n ~ (Home 1/7, Ins 2, Del 3, End 4/8,
//     PgUp 5, PgDn 6, F1-F12 11-15 17-21 23 24, and the shifted F3-F10 at 25-34 that rxvt, PuTTY
//     and the Linux console send), the rxvt modifier finals $ (Shift) ^ (Ctrl) @ (Ctrl+Shift),
//     rxvt's Shift+arrows ESC [ a-d, ESC [ Z (Shift+Tab), the Linux console's F1-F5 ESC [ [ A-E,
//     xterm's modifyOtherKeys ESC [ 27;m;k ~ and the CSI-u form ESC [ k;m u.
//   - SS3 forms: ESC O A-D/H/F/P-S (with an optional modifier), rxvt's Ctrl+arrows ESC O a-d,
//     the application keypad (ESC O M is Enter, ESC O p-y the digits ...).
//   - Esc followed by a key or a sequence: that key with Alt. A lone Esc is the Esc key once
//     nothing has followed it for 25 ms.
//   - Bracketed paste (ESC [ 200~ ... ESC [ 201~): the pasted text as typed keys.
//   - UTF-8 text as code page 852 (a typed ą arrives as 0xA5); what the code page cannot hold is
//     dropped. Both 0x7F and 0x08 are Backspace; Ctrl+Space (0x00) is 0 3 as from the BIOS.
// The answer to a device status report (ESC [ 0 n, "no malfunction") is no key: it is counted,
// for the host, which asks one after each part of a frame to learn that the terminal has
// taken it.
// A string sequence (ESC _ APC, ESC P DCS, ESC ] OSC, up to ST or BEL: a terminal's late answer
// to the start-up question) is dropped whole; an ESC _, ESC P or ESC ] that no ST follows is
// Alt with that key once it has settled.
// A sequence cut at the end of a read waits for the rest (up to 250 ms); an unknown sequence is
// dropped whole, never delivered as stray keys. Ctrl-C arrives as byte 3, as DOS would see it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hosts::terminal {

class InputDecoder {
 public:
  static constexpr std::uint64_t esc_timeout_us = 25000;
  static constexpr std::uint64_t partial_timeout_us = 250000;

  // Bytes read from the terminal at host time now_us; the DOS bytes of every key they complete
  // are appended to out.
  void feed(std::string_view bytes, std::uint64_t now_us, std::vector<std::uint8_t>& out);
  // Settles a waiting partial sequence whose time is up at now_us.
  void expire(std::uint64_t now_us, std::vector<std::uint8_t>& out);
  // When expire has something to settle; nothing when no partial sequence waits.
  std::optional<std::uint64_t> deadline() const;
  // The status reports that came since the last call.
  int take_status_reports() { return std::exchange(status_reports_, 0); }

 private:
  void decode(bool at_end, std::vector<std::uint8_t>& out);
  std::size_t decode_paste(std::string_view s, bool at_end, std::vector<std::uint8_t>& out);

  std::string pending_;
  std::uint64_t last_input_us_ = 0;
  bool in_paste_ = false;
  bool paste_after_cr_ = false;
  int status_reports_ = 0;
};

}  // namespace hosts::terminal
