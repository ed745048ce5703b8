#include "tests/glipar/font_load_recorder.h"

#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"

namespace test {

std::vector<FontLoad>& font_loads() {
  static std::vector<FontLoad> loads;
  return loads;
}

}  // namespace test

// The names the linker's --wrap gives pc::load_user_font's mangled symbol: calls from the code
// under test arrive at the first, the machine's own function answers to the second.
extern "C" void __real__ZN2pc14load_user_fontEPKhtthh(const std::uint8_t* bitmaps, std::uint16_t count,
                                                      std::uint16_t first, std::uint8_t block,
                                                      std::uint8_t bytes_per_glyph);

extern "C" void __wrap__ZN2pc14load_user_fontEPKhtthh(const std::uint8_t* bitmaps, std::uint16_t count,
                                                      std::uint16_t first, std::uint8_t block,
                                                      std::uint8_t bytes_per_glyph) {
  std::size_t console_bytes = 0;
  if (auto* headless = dynamic_cast<hosts::headless::Headless*>(&pc::current().host()))
    console_bytes = headless->console().size();
  test::font_loads().push_back({bitmaps, count, first, block, bytes_per_glyph, console_bytes});
  __real__ZN2pc14load_user_fontEPKhtthh(bitmaps, count, first, block, bytes_per_glyph);
}
