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
// The answer to a device status report (ESC [ 0 n, "no malfunction": is_status_report,
// owed_answers.h) is no key: it is counted, for the host, which asks one after each part of a
// frame to learn that the terminal has taken it.
// The terminal's answers to the start-up question are no keys either, whenever they come: a
// string sequence (ESC _ APC, ESC P DCS, ESC ] OSC, up to ST or BEL), a CSI with a private
// marker (ESC [ ? ... c, the device attributes), ESC [ ... t (sizes), ESC [ ... n (reports) and
// ESC [ params c are handed to the host whole (take_answers). An ESC _, ESC P or ESC ] that no
// ST follows is Alt with that key once it has settled.
// A sequence cut at the end of a read waits for the rest (up to 250 ms after its last byte); an
// unknown sequence is dropped whole, never delivered as stray keys. While the terminal owes an
// answer (expect_answers), a lone Esc waits as long, since it may be an answer's first byte
// with the link's pause after it; the answer, when it follows, settles it as the Esc key.
// A sequence longer than any key or answer (a CSI past 128 bytes, a string past 4 KB) is noise:
// it is dropped whole, the rest of it passed over as it comes, so the decoder holds and looks
// at no more than that of it. Ctrl-C arrives as byte 3, as DOS would see it.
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
  // The longest sequences taken whole; anything longer is dropped.
  static constexpr std::size_t longest_control_sequence = 128;  // CSI, SS3
  static constexpr std::size_t longest_string_sequence = 4096;  // APC, DCS, OSC
  // The most answers held for the host between two take_answers.
  static constexpr std::size_t answers_held_bytes = 65536;

  // Bytes read from the terminal at host time now_us; the DOS bytes of every key they complete
  // are appended to out.
  void feed(std::string_view bytes, std::uint64_t now_us, std::vector<std::uint8_t>& out);
  // Settles a waiting partial sequence whose time is up at now_us.
  void expire(std::uint64_t now_us, std::vector<std::uint8_t>& out);
  // When expire has something to settle; nothing when no partial sequence waits.
  std::optional<std::uint64_t> deadline() const;
  // The status reports that came since the last call.
  int take_status_reports() { return std::exchange(status_reports_, 0); }
  // The answers that came since the last call, each whole, one after another.
  std::string take_answers() { return std::exchange(answers_, {}); }
  // Whether the terminal owes answers now (to the start-up question, to status requests).
  void expect_answers(bool owed) { answers_owed_ = owed; }
  // Bytes held for a sequence not yet complete.
  std::size_t pending_bytes() const { return pending_.size(); }

 private:
  // The rest of a sequence dropped for its length, passed over until it ends.
  enum class Skip { none, control, string, string_after_esc };

  void decode(bool at_end, std::vector<std::uint8_t>& out);
  std::size_t decode_paste(std::string_view s, bool at_end, std::vector<std::uint8_t>& out);
  // Passes over pending_ from `at` while skip_ says; where the skipped sequence ended, or the end.
  std::size_t skip_rest(std::size_t at);

  std::string pending_;
  std::uint64_t last_input_us_ = 0;
  bool in_paste_ = false;
  bool paste_after_cr_ = false;
  int status_reports_ = 0;
  std::string answers_;
  bool answers_owed_ = false;
  Skip skip_ = Skip::none;
  // How much of the incomplete sequence at pending_'s start was looked through already.
  std::size_t partial_scanned_ = 0;
};

}  // namespace hosts::terminal
