// load_font_file over any file: codes 0-254 get the file's glyphs, blank past its end; 255 keeps the ROM's.
#include <algorithm>

#include "kit/fonts.h"
#include "machine/rom_font.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/headless_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::enter_own_folder();
  fuzz::write_file("brolik.fnt", std::string_view(reinterpret_cast<const char*>(data), size));
  test::HeadlessSession s;
  load_font_file("brolik.fnt");
  const auto& font = s.machine.video().font().bytes();
  for (std::size_t i = 0; i < 255 * 16; ++i) FUZZ_CHECK(font[i] == (i < size ? data[i] : 0));
  FUZZ_CHECK(std::equal(font.begin() + 255 * 16, font.end(), machine::rom_font.begin() + 255 * 16));
  return 0;
}
