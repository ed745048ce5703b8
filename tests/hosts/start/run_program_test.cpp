// A program's run gives back to DOS what it held however it ends: it returns, DOS's break
// handling ends it, the host stops it, or it fails.
#include "hosts/start/run_program.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "hosts/headless/headless.h"
#include "hosts/start/host_files.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "tests/support/temp_dir.h"

namespace {

struct WayOut {
  const char* name;
  void (*end)();
  int status;
};

TEST(RunProgram, EveryWayOutLeavesNothingHeld) {
  const WayOut ways[] = {
      {"returns", [] {}, 0},
      {"broken", [] { throw machine::ProgramBreak{}; }, 130},
      {"stopped", [] { throw machine::RunStopped{3}; }, 3},
      {"failed", [] { throw std::runtime_error("zepsuty"); }, 1},
  };
  test::TempDir dir(true);
  dir.write("dane.dat", std::string("abc"));
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    hosts::headless::Headless host(hosts::headless::parse_script(""), 1000);
    machine::Machine m(host, hosts::start::host_files());
    std::size_t blocks_in_the_run = 0, files_in_the_run = 0;
    std::string failure;
    const int status = hosts::start::run_program(
        m, "test",
        [&] {
          pc::mem_alloc(100);
          pc::open_file("dane.dat");
          blocks_in_the_run = m.dos_process().blocks_held();
          files_in_the_run = m.dos_process().files_open();
          way.end();
          return 0;
        },
        [&](int, const std::string* what) {
          if (what) failure = *what;
          // The host hears of the end once DOS has taken everything back.
          EXPECT_EQ(m.dos_process().blocks_held(), 0u);
          EXPECT_EQ(m.dos_process().files_open(), 0u);
        });
    EXPECT_EQ(status, way.status);
    EXPECT_EQ(blocks_in_the_run, 1u);
    EXPECT_EQ(files_in_the_run, 1u);
    EXPECT_EQ(m.dos_process().blocks_held(), 0u);
    EXPECT_EQ(m.dos_process().files_open(), 0u);
    EXPECT_EQ(failure, way.status == 1 ? "zepsuty" : "");
  }
}

}  // namespace
