// The runner's script parser over any text: a script of sound items or a ScriptError naming its
// line, nothing else; every wait within the clock's range, every key item some bytes.
#include "hosts/headless/script.h"
#include "tests/fuzz/fuzz_support.h"

using namespace hosts::headless;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Script script = parse_script(text);
    int line = 1;
    for (const ScriptItem& item : script) {
      FUZZ_CHECK(item.wait_us <= max_wait_ms * 1000);
      FUZZ_CHECK(item.line >= line);
      line = item.line;
      if (item.kind == ScriptItem::Kind::Key) FUZZ_CHECK(!item.bytes.empty() && item.bytes.size() <= 2);
      if (item.kind == ScriptItem::Kind::Snap) FUZZ_CHECK(item.bytes.empty());
    }
  } catch (const ScriptError& e) {
    FUZZ_CHECK(std::string_view(e.what()).substr(0, 5) == "line ");
  }
  return 0;
}
