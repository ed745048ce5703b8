/*
 * Passes a program's console output to a host stream and lets its waits take host time. Text is
 * converted to UTF-8 byte by byte, and a CR is held, across calls if need be, until the next byte
 * shows whether it begins a line end.
 */
#include "hosts/console/console.h"

#include <ostream>
#include <string>
#include <thread>

#include "base/codepage.h"
#include "machine/machine.h"

namespace hosts::console {

using machine::Machine;

Console::Console(std::ostream& out, Sleep sleep) : out_(out), sleep_(std::move(sleep)) {
  if (!sleep_) sleep_ = [](std::chrono::microseconds us) { std::this_thread::sleep_for(us); };
}

Console::~Console() {
  if (cr_pending_) out_ << '\r';
  out_.flush();
}

void Console::wait_until(Machine& m, std::uint64_t until_us) {
  // Both times are unsigned: without the test, a moment already past would become an enormous
  // sleep.
  if (until_us > m.now_us()) sleep_(std::chrono::microseconds(until_us - m.now_us()));
  m.advance_to(until_us);
}

void Console::key_check(Machine&) {}

void Console::wait_for_key(Machine&) { throw machine::RunStopped{1}; }

void Console::console_output(Machine&, std::string_view bytes) {
  if (raw_) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out_.flush();
    return;
  }
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // "A\r" followed by "\nB" in the next call gives "A\nB"; before any other byte the held CR is
    // written itself.
    if (cr_pending_) {
      cr_pending_ = false;
      if (byte == '\n') {
        text += '\n';
        continue;
      }
      text += '\r';
    }
    switch (byte) {
      case '\r': cr_pending_ = true; break;
      // The bytes the DOS console acts on rather than draws: bell, backspace, tab, line feed.
      case '\a':
      case '\b':
      case '\t':
      case '\n': text += static_cast<char>(byte); break;
      default: utf8::append(text, codepage::cp852[byte]); break;
    }
  }
  out_ << text;
  out_.flush();
}

}  // namespace hosts::console
