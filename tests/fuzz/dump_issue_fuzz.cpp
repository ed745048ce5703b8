// dump_issue over any file, whole and by chunk: it ends, with 0 for a sound file and 1 with one
// line for its damage for any other, and never throws.
#include <sstream>

#include "formats/issue_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/issue_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::enter_own_folder();
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzz::write_file("brl1.dat", bytes);
  const issue::IssueFile parsed = issue::parse_issue_file(bytes);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"brl1.dat"}, std::vector<std::string>{"brl1.dat", std::to_string(data[0] % 8)}}) {
    std::ostringstream out, err;
    const int status = issue::dump_issue_command(args, out, err);
    const bool chunk_there = args.size() == 1 || static_cast<std::size_t>(data[0] % 8) < parsed.chunks.size();
    FUZZ_CHECK(status == (parsed.damage.empty() && chunk_there ? 0 : 1));
    std::size_t lines = 0;
    for (char c : err.str()) lines += c == '\n';
    FUZZ_CHECK(lines == (parsed.damage.empty() ? 0u : 1u) + (chunk_there ? 0 : 1));
  }
  return 0;
}
