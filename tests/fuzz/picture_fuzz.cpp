// A Picture over any file: constructed, any image shown, faded in and out. Nothing may read or
// write outside its buffers (the sanitizers watch), nothing loops for ever, the DAC keeps 6 bits.
#include <memory>
#include <new>

#include "kit/pictures.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/headless_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::enter_own_folder();
  fuzz::write_file("p.gfx", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  test::HeadlessSession s("", 100000);
  pc::set_video_mode(0x13);
  std::unique_ptr<Picture> p(new (std::nothrow) Picture("p.gfx"));
  FUZZ_CHECK(p != nullptr);
  p->show(data[0]);
  p->fade(1, 0);
  p->fade(0, 0);
  for (int r = 0; r < 256; ++r) {
    const machine::Rgb c = s.machine.video().dac().reg(static_cast<std::uint8_t>(r));
    FUZZ_CHECK(c.r < 64 && c.g < 64 && c.b < 64);
  }
  return 0;
}
