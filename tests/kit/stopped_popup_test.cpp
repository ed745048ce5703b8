// A pop-up whose key read is where the run ends (the script used up, Ctrl-C) frees its window and
// the window's cell image on the way out, and leaves the screen showing it, as DOS left the
// screen of a program it ended. The sanitizer build fails the test on a leak.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/widgets.h"
#include "tests/support/headless_session.h"

namespace {

struct Popup {
  const char* name;
  std::function<void()> open;
};

void expect_ended_showing_it(const Popup& p, const char* script, bool broken) {
  SCOPED_TRACE(std::string(p.name) + (broken ? ", broken" : ", stopped"));
  test::HeadlessSession s(script);
  clear_screen();
  bool ended = false;
  try {
    p.open();
  } catch (const machine::RunStopped& stop) {
    ended = !broken && stop.status == 0;
  } catch (const machine::ProgramBreak&) {
    ended = broken;
  }
  EXPECT_TRUE(ended);
  // The window's frame is still on the screen: nothing put the cells back.
  int frame = 0;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) frame += s.ch(c, r) == 0xC9;  // ╔
  EXPECT_EQ(frame, 1);
}

TEST(StoppedPopup, FreesItsWindowAndLeavesItShown) {
  const Popup popups[] = {
      {"confirm", [] { confirm("Wyjście"_cp); }},
      {"message box", [] { message_box(0x1F, 'c', "Uwaga"_cp, "Plik nie istnieje."_cp, ""); }},
      {"pick list",
       [] {
         PickList list;
         list.add("jeden");
         list.add("dwa");
         list.choose(10, 5);
       }},
  };
  for (const Popup& p : popups) {
    expect_ended_showing_it(p, "", false);
    expect_ended_showing_it(p, "Ctrl+C", true);
  }
}

}  // namespace
