// The terminfo readers (24-bit colour, cursor addressing) over any file, as the entry read from a terminfo folder: it
// ends, reads nothing outside the entry (the sanitizers watch), and gives the same answer for the same bytes however
// they came, from memory or from the file.
#include <filesystem>
#include <string>

#include "hosts/terminal/protocol/colour_detect.h"
#include "hosts/terminal/protocol/cursor_addressing.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::enter_own_folder();
  const std::string entry(reinterpret_cast<const char*>(data), size);
  const bool truecolor = hosts::terminal::terminfo_has_truecolor(entry);
  const bool cup = hosts::terminal::terminfo_has_cursor_address(entry);
  // An entry as short as a byte or two is still parsed to its end and refused.
  if (size < 12) FUZZ_CHECK(!truecolor && !cup);

  std::filesystem::create_directories("x");
  fuzz::write_file("x/xfuzz", entry);
  const std::optional<std::string> read =
      hosts::terminal::read_terminfo_entry("xfuzz", {std::filesystem::current_path()});
  if (size == 0 || size > 32768) {
    FUZZ_CHECK(!read);
  } else {
    FUZZ_CHECK(read && *read == entry);
    FUZZ_CHECK(hosts::terminal::terminfo_has_truecolor(*read) == truecolor);
  }
  return 0;
}
