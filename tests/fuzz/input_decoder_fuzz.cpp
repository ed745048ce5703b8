// The terminal input decoder over any bytes, fed in pieces at any times, answers owed or not: what
// it gives is whole DOS keys (an extended key's 0 always has its code after it), it never holds
// more than the longest sequence it takes, nothing is left pending once the partial-sequence
// time-out has passed, and plain printable ASCII comes through as itself.
#include <vector>

#include "hosts/terminal/input_decoder.h"
#include "tests/fuzz/fuzz_support.h"

using hosts::terminal::InputDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each piece: a length byte (low 5 bits; bit 5: answers owed), a gap byte (ms before it), then
  // its bytes.
  InputDecoder d;
  std::vector<std::uint8_t> out;
  std::uint64_t now = 0;
  bool plain = true;
  std::string all;
  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::size_t n = data[i] & 31;
    const bool owed = data[i] & 32;
    now += static_cast<std::uint64_t>(data[i + 1]) * 1000;
    i += 2;
    const std::size_t take = n < size - i ? n : size - i;
    const std::string_view piece(reinterpret_cast<const char*>(data + i), take);
    i += take;
    d.expect_answers(owed);
    if (std::optional<std::uint64_t> due = d.deadline(); due && *due <= now) d.expire(now, out);
    d.feed(piece, now, out);
    FUZZ_CHECK(d.pending_bytes() <= InputDecoder::longest_string_sequence);
    FUZZ_CHECK(d.take_answers().size() <= InputDecoder::answers_held_bytes);
    for (char c : piece) plain = plain && c >= 0x20 && c < 0x7F;
    all += piece;
  }
  if (std::optional<std::uint64_t> due = d.deadline()) {
    FUZZ_CHECK(*due <= now + InputDecoder::partial_timeout_us);
    d.expire(now + InputDecoder::partial_timeout_us, out);
  }
  FUZZ_CHECK(!d.deadline());
  for (std::size_t k = 0; k < out.size(); ++k)
    if (out[k] == 0) FUZZ_CHECK(++k < out.size());
  if (plain) FUZZ_CHECK(std::string(out.begin(), out.end()) == all);
  return 0;
}
