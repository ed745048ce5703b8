// The console host glipar runs on: code page 852 console output as UTF-8 lines on the host.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/console/console.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"
#include "tests/glipar/run_glipar.h"

namespace {

using std::chrono::microseconds;

// What the host stream receives for the program's console writes, once the host is gone.
std::string host_text(const std::vector<std::string>& writes) {
  std::ostringstream out;
  {
    hosts::console::Console host(out);
    machine::Machine m(host);
    for (const std::string& w : writes) m.console_output(w);
  }
  return out.str();
}

TEST(ConsoleHost, ShowsCodePage852AsUtf8WithHostLineEnds) {
  struct Case {
    std::vector<std::string> writes;
    std::string host;
  };
  const Case cases[] = {
      {{"Zamiana kod\xA2w na Latin 2.\r\n"}, "Zamiana kodów na Latin 2.\n"},
      {{"\xA4\x8F\xA8\x9D\xE3\xE0\x97\xBD\x8D\xA5\x86\xA9\x88\xE4\xA2\x98\xBE\xAB"}, "ĄĆĘŁŃÓŚŻŹąćęłńóśżź"},
      {{"jeden\r\ndwa\r\n"}, "jeden\ndwa\n"},
      // A CR LF split over two writes is still one line end.
      {{"DHN zainstalowane.\r", "\n"}, "DHN zainstalowane.\n"},
      // A CR not followed by LF stays a carriage return, also at the very end.
      {{"abc\rdef"}, "abc\rdef"},
      {{"abc\r"}, "abc\r"},
      {{"a\r\r\n"}, "a\r\n"},
      {{"a\nb"}, "a\nb"},
      // Bell, backspace and tab are acted on, other control bytes drawn as the PC draws them.
      {{"\a\b\t"}, "\a\b\t"},
      {{"\x01\x1F\x7F"}, "☺▼⌂"},
  };
  for (const Case& c : cases) {
    std::string writes;
    for (const std::string& w : c.writes) writes += "[" + w + "]";
    SCOPED_TRACE(writes);
    EXPECT_EQ(host_text(c.writes), c.host);
  }
}

TEST(ConsoleHost, WaitsSleepUntilTheMachinesClockGetsThere) {
  std::ostringstream out;
  std::vector<microseconds> slept;
  hosts::console::Console host(out, [&](microseconds us) { slept.push_back(us); });
  machine::Machine m(host);
  host.wait_until(m, 1500);
  EXPECT_EQ(m.now_us(), 1500u);
  host.wait_until(m, 1000);  // already past: no sleep, the clock does not go back
  EXPECT_EQ(m.now_us(), 1500u);
  host.wait_until(m, 4000);
  EXPECT_EQ(slept, (std::vector<microseconds>{microseconds(1500), microseconds(2500)}));
}

TEST(ConsoleHost, HasNoKeyboard) {
  std::ostringstream out;
  hosts::console::Console host(out);
  machine::Machine m(host);
  pc::Session session(m);
  EXPECT_EQ(pc::dos_key_status(), 0);
  try {
    pc::dos_read_key();
    ADD_FAILURE() << "a key read returned";
  } catch (const machine::RunStopped& stop) {
    EXPECT_EQ(stop.status, 1);
  }
}

TEST(ConsoleHost, GliparsLinesOnTheHost) {
  struct Case {
    std::vector<std::string> args;
    std::string host;
  };
  const Case cases[] = {
      {{},
       "GLIPAR - instaluje polskie litery w generatorze znaków VGA.\n"
       "Zamiana kodów na Latin 2.\n"
       "Parametry dla innych kodów:\n"
       "  L - Latin 2\n"
       "  M - Mazovia\n"
       "  D - DHN\n"
       "  W - Windows\n"},
      {{"mazovia"},
       "GLIPAR - instaluje polskie litery w generatorze znaków VGA.\n"
       "Mazowia zainstalowana.\n"},
      {{"/l"}, "GLIPAR - instaluje polskie litery w generatorze znaków VGA.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no argument" : c.args[0]);
    std::ostringstream out;
    {
      hosts::console::Console host(out);
      machine::Machine m(host);
      pc::Session session(m);
      EXPECT_EQ(test::run_glipar(c.args), 0);
    }
    EXPECT_EQ(out.str(), c.host);
  }
}

}  // namespace
