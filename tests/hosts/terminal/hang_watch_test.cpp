// The hang watch on a clock of the test's own: only a terminal that answered before and then
// owes an answer past the limit is taken to be gone; answers that keep coming, however late, a
// terminal that never answered, one that owes nothing and a stop and continue are not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/hang_watch.h"

namespace {

using hosts::terminal::default_hang_limit_us;
using hosts::terminal::environment_hang_limit_us;
using hosts::terminal::HangWatch;

constexpr std::uint64_t s = 1'000'000;
constexpr std::uint64_t limit = 3 * s;

// What the terminal does, at a time: a request handed to it, answers from it, a stop and continue.
struct Step {
  enum { request, answer, forget } what;
  std::uint64_t at_us;
  int count = 1;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::uint64_t looked_at_us;
  bool hung;
};

TEST(HangWatch, OnlyAnAnswerOwedPastTheLimitByATerminalThatAnsweredEndsIt) {
  const Case cases[] = {
      {"answered, then owes one for the limit",
       {{Step::request, 0}, {Step::answer, s}, {Step::request, 2 * s}},
       2 * s + limit,
       true},
      {"answered, then owes one for a moment less",
       {{Step::request, 0}, {Step::answer, s}, {Step::request, 2 * s}},
       2 * s + limit - 1,
       false},
      {"never answered: the pacer's terminals without answers",
       {{Step::request, 0}, {Step::request, s}},
       100 * s,
       false},
      {"everything answered: waiting for a key", {{Step::request, 0}, {Step::answer, s}}, 100 * s, false},
      {"late answers keep coming, each within the limit",
       {{Step::request, 0},
        {Step::answer, s},
        {Step::request, s},
        {Step::request, s},
        {Step::request, s},
        {Step::answer, 3 * s},
        {Step::answer, 5 * s}},
       5 * s + limit - 1,
       false},
      {"late answers stop coming",
       {{Step::request, 0}, {Step::answer, s}, {Step::request, s}, {Step::request, s}, {Step::answer, 3 * s}},
       3 * s + limit,
       true},
      {"two answers in one read take two requests",
       {{Step::request, 0}, {Step::request, 0}, {Step::answer, s, 2}},
       100 * s,
       false},
      {"stopped and continued: the old request's answer went to the shell",
       {{Step::request, 0}, {Step::answer, s}, {Step::request, 2 * s}, {Step::forget, 60 * s}},
       100 * s,
       false},
      {"after a continue, a new request owed past the limit",
       {{Step::request, 0}, {Step::answer, s}, {Step::request, 2 * s}, {Step::forget, 60 * s}, {Step::request, 61 * s}},
       61 * s + limit,
       true},
  };
  for (const Case& c : cases) {
    HangWatch w(limit);
    for (const Step& step : c.steps) {
      if (step.what == Step::request) w.requested(step.at_us);
      if (step.what == Step::answer) w.answered(step.count, step.at_us);
      if (step.what == Step::forget) w.forget();
    }
    EXPECT_EQ(w.hung(c.looked_at_us), c.hung) << c.name;
    // The host wakes at the deadline: it is exactly where hung() begins to hold.
    if (c.hung) {
      ASSERT_TRUE(w.deadline()) << c.name;
      EXPECT_FALSE(w.hung(*w.deadline() - 1)) << c.name;
      EXPECT_TRUE(w.hung(*w.deadline())) << c.name;
    }
  }
}

TEST(HangWatch, NoLimitNeverEndsIt) {
  HangWatch w(std::nullopt);
  w.requested(0);
  w.answered(1, s);
  w.requested(s);
  EXPECT_FALSE(w.deadline());
  EXPECT_FALSE(w.hung(1000 * s));
}

TEST(HangWatch, TheLimitComesFromTheEnvironment) {
  const struct {
    const char* value;  // none: unset
    std::optional<std::uint64_t> limit_us;
  } cases[] = {
      {nullptr, default_hang_limit_us},
      {"", default_hang_limit_us},
      {"2", 2 * s},
      {"86400", 86400 * s},
      {"0", std::nullopt},
      {"86401", default_hang_limit_us},
      {"-1", default_hang_limit_us},
      {"2.5", default_hang_limit_us},
      {"99999999999", default_hang_limit_us},
      {"ten", default_hang_limit_us},
  };
  for (const auto& c : cases) {
    if (c.value)
      ::setenv("BROLIK_HANG_SECONDS", c.value, 1);
    else
      ::unsetenv("BROLIK_HANG_SECONDS");
    EXPECT_EQ(environment_hang_limit_us(), c.limit_us) << (c.value ? c.value : "(unset)");
  }
  ::unsetenv("BROLIK_HANG_SECONDS");
}

}  // namespace
