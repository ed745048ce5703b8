// The terminal's frames cut into pieces for the output pacer (split_frame): any bytes and piece
// size give pieces that join back into the frame, each but the first opening with an ESC, each
// but the last at least the size asked for, and each whole in itself: a string sequence (DCS,
// APC, OSC) that a piece opens ends inside it, unless the frame itself leaves it open.
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/output_pacer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Whether `bytes` ends inside a string sequence: opened by ESC P, ESC _ or ESC ], ended by ESC.
bool ends_inside_a_string(std::string_view bytes) {
  bool in_string = false;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') continue;
    const char next = bytes[i + 1];
    if (in_string)
      in_string = next != '\\';
    else
      in_string = next == 'P' || next == '_' || next == ']';
  }
  return in_string;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t bytes = (data[0] | data[1] << 8) % 2048 + 1;
  const std::string_view frame(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::vector<std::string> pieces = hosts::terminal::split_frame(frame, bytes);
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& p = pieces[i];
    FUZZ_CHECK(!p.empty());
    if (i > 0) FUZZ_CHECK(p[0] == '\x1b');
    if (i + 1 < pieces.size()) {
      FUZZ_CHECK(p.size() >= bytes);
      FUZZ_CHECK(!ends_inside_a_string(p));
    }
    joined += p;
  }
  FUZZ_CHECK(joined == frame);
  return 0;
}
