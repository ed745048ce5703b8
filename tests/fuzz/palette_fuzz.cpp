// Palette::load over any file, then the palette written to the DAC and faded: the entries the
// file gives are its bytes, the rest keep theirs, and the DAC holds only 6-bit values.
#include <memory>
#include <new>

#include "kit/palette.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/headless_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fuzz::enter_own_folder();
  const std::uint8_t count = data[0];
  fuzz::write_file("p.pal", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  test::HeadlessSession s;
  std::unique_ptr<Palette> p(new (std::nothrow) Palette(count));
  FUZZ_CHECK(p && p->entries);
  for (int i = 0; i < 768; ++i) p->entries[i] = 0xA5;
  p->load("p.pal");
  const std::size_t given = size > 2 ? std::min<std::size_t>(size - 2, 3u * (data[1] + 1u)) : 0;
  for (std::size_t i = 0; i < 768; ++i) FUZZ_CHECK(p->entries[i] == (i < given ? data[2 + i] : 0xA5));
  p->write_dac(0, 0);
  p->fade(0, 0, 64, 0, 0);
  for (int r = 0; r < 256; ++r) {
    const machine::Rgb c = s.machine.video().dac().reg(static_cast<std::uint8_t>(r));
    FUZZ_CHECK(c.r < 64 && c.g < 64 && c.b < 64);
  }
  return 0;
}
