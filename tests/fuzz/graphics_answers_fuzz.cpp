// The reader of the start-up question's graphics answers, fed as the question feeds it: the
// answers so far after each piece the terminal sends (cut where the input's first byte says).
// Once DA1 has come the answers are known, and no byte after it changes them; what it reads is in
// range (a register count only beside DA1's 4, a cell or area size whole or none); and the choice
// made of any answers says why.
#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/protocol/graphics_detect.h"
#include "hosts/terminal/protocol/startup_question.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using hosts::terminal::GraphicsAnswers;

bool same(const GraphicsAnswers& a, const GraphicsAnswers& b) {
  return a.kitty == b.kitty && a.sixel == b.sixel && a.sixel_registers == b.sixel_registers &&
         a.cell_width == b.cell_width && a.cell_height == b.cell_height && a.area_width == b.area_width &&
         a.area_height == b.area_height && a.device_attributes == b.device_attributes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = data[0] % 16 + 1;
  const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
  std::optional<GraphicsAnswers> first;
  for (std::size_t at = 0;; at += piece) {
    const std::optional<GraphicsAnswers> now = hosts::terminal::read_graphics_answers(reply.substr(0, at));
    if (first) FUZZ_CHECK(now && same(*now, *first));
    if (now && !first) first = now;
    if (at >= reply.size()) break;
  }
  const std::optional<GraphicsAnswers> whole = hosts::terminal::read_graphics_answers(reply);
  FUZZ_CHECK(whole.has_value() == first.has_value());
  // DA1's answer is ESC [ ? ... c: without one nothing is known.
  if (reply.find("\x1b[?") == std::string_view::npos) FUZZ_CHECK(!whole);
  if (whole) {
    FUZZ_CHECK(whole->sixel_registers >= 0);
    if (!whole->sixel) FUZZ_CHECK(whole->sixel_registers == 0);
    FUZZ_CHECK((whole->cell_width > 0) == (whole->cell_height > 0));
    FUZZ_CHECK(whole->cell_width >= 0 && whole->cell_height >= 0);
    FUZZ_CHECK((whole->area_width > 0) == (whole->area_height > 0));
    FUZZ_CHECK(whole->area_width >= 0 && whole->area_height >= 0);
    FUZZ_CHECK(whole->device_attributes.size() < reply.size());
  }
  const hosts::terminal::TerminalSetup chosen =
      hosts::terminal::answered_setup(hosts::terminal::TerminalSetup{}, reply);
  FUZZ_CHECK(!chosen.graphics_reason.empty());
  FUZZ_CHECK(chosen.answers == whole.has_value());
  if (!whole) FUZZ_CHECK(chosen.graphics == hosts::terminal::GraphicsMode::text);
  return 0;
}
