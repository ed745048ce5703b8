// The parser of the terminal's answer to the colour question, fed as the question feeds it: the
// answer so far after each piece the terminal sends (cut where the input's first byte says). It
// ends, reads nothing outside the answer, and once it has said "24-bit colour" on part of an
// answer, more bytes do not take that back.
#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/protocol/colour_detect.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = data[0] % 16 + 1;
  const std::string_view answer(reinterpret_cast<const char*>(data + 1), size - 1);
  std::optional<bool> first;
  for (std::size_t at = 0; at <= answer.size(); at += piece) {
    const std::size_t end = std::min(at, answer.size());
    const std::optional<bool> now = hosts::terminal::read_truecolor_answer(answer.substr(0, end));
    if (now && !first) first = now;
    if (first == true) FUZZ_CHECK(now == true);
  }
  const std::optional<bool> whole = hosts::terminal::read_truecolor_answer(answer);
  if (first == true) FUZZ_CHECK(whole == true);
  // An answer without an escape byte is never complete: no terminal's answer was seen.
  if (answer.find('\x1b') == std::string_view::npos) FUZZ_CHECK(!whole);
  return 0;
}
