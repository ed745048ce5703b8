// The screens' animations step by step on the virtual clock: every delay in order, its length, the
// DAC register the step has just written, and which steps begin with a wait for retrace.
#include <functional>
#include <optional>

#include "kit/cells.h"
#include "tests/viewer/screen_fixture.h"
#include "tests/viewer/wait_log.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

namespace {

using machine::Rgb;

struct Check {
  std::uint8_t reg;
  Rgb rgb;
};
struct Step {
  std::uint64_t for_us;
  bool after_retrace;
  std::vector<Check> checks;
};
using Steps = std::vector<Step>;

Rgb grey(int v) { return Rgb{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}; }

void repeat(Steps& s, int n, std::uint64_t us, bool after_retrace) {
  for (int i = 0; i < n; ++i) s.push_back({us, after_retrace, {}});
}
// One step for each v from `from` to `to` (either way), each checking what `checks` gives for v.
void fade(Steps& s, int from, int to, std::uint64_t us, const std::function<std::vector<Check>(int)>& checks) {
  for (int v = from;; v += from < to ? 1 : -1) {
    s.push_back({us, false, checks(v)});
    if (v == to) break;
  }
}

// The authors' pages' grey fades of colour 12 (DAC register 60).
void grey_out(Steps& s) {
  fade(s, 48, 1, 5000, [](int v) { return std::vector<Check>{{60, grey(v)}}; });
}
void grey_in(Steps& s) {
  fade(s, 0, 47, 5000, [](int v) { return std::vector<Check>{{60, grey(v)}}; });
}

Steps help_steps() {
  Steps s;
  repeat(s, 22, 20000, true);  // the frame grows a row a frame
  fade(s, 0, 55, 5000, [](int g) { return std::vector<Check>{{5, Rgb{0, std::uint8_t(g), 0}}}; });
  return s;
}

Steps reader_steps() {
  Steps s;
  repeat(s, 22, 20000, true);
  fade(s, 0, 47, 5000, [](int v) { return std::vector<Check>{{5, grey(v)}}; });
  return s;
}

Steps authors_steps() {
  Steps s;
  fade(s, 63, 1, 5000, [](int v) { return std::vector<Check>{{60, Rgb{std::uint8_t(v), 0, 0}}}; });
  grey_out(s);  // the first page: last starts apart from top
  grey_in(s);
  grey_out(s);  // PgDn
  grey_in(s);
  // Down on page 1 moves nothing and fades nothing.
  grey_out(s);  // Esc
  return s;
}

Steps title_steps() {
  Steps s;
  fade(s, 0, 62, 10000, [](int v) { return std::vector<Check>{{62, Rgb{std::uint8_t(v), 0, 0}}, {60, Rgb{0, 0, 0}}}; });
  fade(s, 0, 62, 10000, [](int v) {
    return std::vector<Check>{{60, Rgb{0, std::uint8_t(v), 0}}, {62, Rgb{62, 0, 0}}};
  });
  repeat(s, 1, 200000, false);
  // The key comes at 2000 ms; the pulse began at 1460 ms and polls every 8 ms, so the 69th poll
  // takes it: 68 writes, up to white and four steps back.
  std::vector<int> pulse;
  for (int v = 0; v <= 63; ++v) pulse.push_back(v);
  for (int v = 62; v >= 59; --v) pulse.push_back(v);
  for (int v : pulse) s.push_back({8000, false, {{63, grey(v)}}});
  fade(s, 63, 1, 10000, [](int v) {
    return std::vector<Check>{{62, Rgb{std::uint8_t(v), 0, 0}}, {60, Rgb{0, std::uint8_t(v), 0}}, {63, grey(0)}};
  });
  for (int i = 0; i < 52; ++i) s.push_back({1000, true, {{60, Rgb{63, 0, 0}}, {62, Rgb{63, 63, 0}}, {63, grey(63)}}});
  return s;
}

Steps wipe_steps() {
  Steps s;
  repeat(s, 52, 1000, true);
  return s;
}

Steps closing_steps() {
  Steps s;
  repeat(s, 88 * 8, 2000, false);
  repeat(s, 1, 300000, false);
  return s;
}

class ScreenSteps : public test::ViewerScreens {
 protected:
  void TearDown() override {
    if (logged) {
      after_main();
      logged.reset();
    }
    ViewerScreens::TearDown();
  }
  test::WaitLog& run(std::string_view script, const std::function<void()>& screen) {
    logged.emplace(script);
    before_main();
    text_attr = 0x07;
    screen();
    return logged->host;
  }
  std::optional<test::LoggedSession> logged;
};

TEST_F(ScreenSteps, EveryDelayInItsOrderWithItsRegisterValue) {
  const struct {
    const char* name;
    const char* script;
    std::function<void()> screen;
    Steps want;
  } cases[] = {
      {"help page", "Esc", [] { show_help(); }, help_steps()},
      {"article", "Esc", [] { read_article(0, 3, 0); }, reader_steps()},
      {"authors' pages", "PgDn Down Esc", [] { show_authors(); }, authors_steps()},
      {"title", "wait 2000 \"x\"",
       [] {
         clear_screen();
         title_screen();
       },
       title_steps()},
      {"wipe", "", [] { wipe_in(); }, wipe_steps()},
      {"closing", "Esc Enter",
       [] {
         fill_background(0x0C);
         main_menu();
       },
       closing_steps()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<test::Wait> got = run(c.script, c.screen).delays();
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const Step& want = c.want[i];
      ASSERT_EQ(got[i].for_us, want.for_us) << "step " << i;
      if (want.after_retrace) {
        ASSERT_TRUE(got[i].begins_in_retrace()) << "step " << i;
      }
      for (const Check& k : want.checks)
        ASSERT_EQ(got[i].dac[k.reg], k.rgb) << "step " << i << ", register " << int(k.reg);
    }
    after_main();
    logged.reset();
  }
}

TEST_F(ScreenSteps, TheReaderRedrawsAtRetraceAndOnlyWhenSomethingChanged) {
  // The first key comes at 1500 ms, long after the opening, the others 21 ms apart, more than a
  // frame: a key that redraws rests at the next retrace after it came, one that changes nothing
  // rests the moment it came.
  const struct {
    const char* key;
    bool redraws;
  } keys[] = {{"\"x\"", false}, {"Down", true}, {"Home", true},  {"Home", false}, {"Up", false},
              {"Tab", true},    {"End", true},  {"PgDn", false}, {"Down", false}, {"PgUp", true}};
  std::string script = "wait 1500";
  for (const auto& k : keys) script += std::string(" ") + k.key + " wait 21";
  run(script + " Esc", [] { read_article(0, 3, 0); });
  const auto& snaps = logged->host.snapshots();
  ASSERT_EQ(snaps.size(), std::size(keys) + 1);
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + keys[i].key);
    std::uint64_t came = 1500000 + 21000 * i, rested = snaps[i + 1].t_us;
    if (keys[i].redraws) {
      EXPECT_GE(rested, machine::crt::next_retrace_us(came));
      EXPECT_TRUE(machine::crt::status_at(rested) & machine::crt::status_retrace);
      EXPECT_LT(rested, came + machine::crt::frame_ns / 1000);
    } else {
      EXPECT_EQ(rested, came);
    }
  }
}

}  // namespace
