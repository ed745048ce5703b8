// load_chunk over any issue file and chunk number, against the dumper's own parser: the lines it
// finds are the lines the viewer shows, every further line up to the count is empty but the one
// holding the text after the last NUL, and the table is indexed at least as far as the callers read.
#include <cstring>

#include "formats/issue_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/headless_session.h"
#include "viewer/issue_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::enter_own_folder();
  const std::uint8_t chunk = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzz::write_file("brl1.dat", bytes);

  // A run of its own: DOS gives the line buffer and takes it back at the end, and the buffer's
  // pointers start empty, as a program's data does.
  test::HeadlessSession s;
  line_text = nullptr;
  line_offsets = nullptr;
  const std::uint16_t count = load_chunk(0, chunk);
  const issue::IssueFile parsed = issue::parse_issue_file(bytes);
  if (chunk >= parsed.chunks.size()) {
    FUZZ_CHECK(count == 0);
  } else {
    const issue::Chunk& c = parsed.chunks[chunk];
    FUZZ_CHECK(count == c.line_count);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      FUZZ_CHECK(issue_line(static_cast<std::uint16_t>(i)) == c.lines[i]);
    if (c.lines.size() < c.line_count) {
      // The text after the last NUL, ended by the buffer's own NUL.
      const std::string_view text = bytes.substr(c.offset + 4, c.text_read);
      std::size_t at = 0;
      for (const std::string& l : c.lines) at += l.size() + 1;
      FUZZ_CHECK(issue_line(static_cast<std::uint16_t>(c.lines.size())) == text.substr(at));
      for (std::size_t i = c.lines.size() + 1; i < c.line_count; ++i)
        FUZZ_CHECK(*issue_line(static_cast<std::uint16_t>(i)) == '\0');
    }
  }
  const std::size_t entries = count > lines_always_indexed ? count : lines_always_indexed;
  for (std::size_t i = count; i < entries; ++i) FUZZ_CHECK(*issue_line(static_cast<std::uint16_t>(i)) == '\0');
  return 0;
}
