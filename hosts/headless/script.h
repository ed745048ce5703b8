// Scripts of keys and snapshots for the headless machine.
//
// Items are separated by white space or new lines; '#' starts a comment to the end of the line.
//   Enter Esc Tab Space Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1 ... F12
//       optionally with Shift+, Ctrl+ or Alt+ in front (also before a letter or digit: Alt+X)
//   "text"    each character one key item (UTF-8, typed as code page 852); \" and \\ inside
//   byte N    one raw DOS input byte;  ext N   0 then N  (N decimal or 0x hex)
//   wait MS   adds MS milliseconds to the next item's time (at most max_wait_ms in all)
//   snap      asks for a snapshot
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::headless {

// The longest wait an item may have, all its waits together: about 31 years of virtual time, so
// that every item's time, and the time limit, fit the clock's microseconds with room to spare.
inline constexpr std::uint64_t max_wait_ms = 1'000'000'000'000;

struct ScriptItem {
  enum class Kind { Key, Snap } kind = Kind::Key;
  std::uint64_t wait_us = 0;        // virtual time after the previous item was taken
  std::vector<std::uint8_t> bytes;  // the DOS input bytes of a key item
  int line = 0;
};

using Script = std::vector<ScriptItem>;

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws ScriptError with "line N: ..." for anything it cannot read.
Script parse_script(std::string_view text);

}  // namespace hosts::headless
