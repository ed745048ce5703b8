// The output pacer on a clock of the test's own: a terminal that answers gets at most about a
// window unanswered, the window follows the link's rate, and one that stops answering is no
// longer waited for; frames are cut only between whole sequences, and every part opens with a
// byte no read can cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/output_pacer.h"
#include "hosts/terminal/pictures/kitty_graphics.h"

namespace {

using hosts::terminal::kitty_image;
using hosts::terminal::KittyFormat;
using hosts::terminal::OutputPacer;
using hosts::terminal::part_begin;
using hosts::terminal::part_end;
using hosts::terminal::split_frame;
using hosts::terminal::status_request;

std::vector<std::string> pieces(int count, std::size_t bytes) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(std::string(bytes, static_cast<char>('a' + i % 26)));
  return out;
}

bool bracketed(const std::string& part, bool asks) {
  const std::string tail = std::string(part_end) + (asks ? std::string(status_request) : "");
  return part.rfind(part_begin, 0) == 0 && part.size() >= tail.size() && part.substr(part.size() - tail.size()) == tail;
}

TEST(OutputPacer, WithoutAnswersTheWholeFrameGoesAtOnce) {
  OutputPacer p(false);
  p.start(pieces(10, 700));
  const auto part = p.next(0);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->size(), 7000 + part_begin.size() + part_end.size());
  EXPECT_TRUE(bracketed(*part, false));
  EXPECT_TRUE(p.idle());
  EXPECT_FALSE(p.deadline());
}

TEST(OutputPacer, OnASlowLinkAboutAWindowIsUnansweredAndTheFrameEndsWithItsLastAnswer) {
  OutputPacer p(true);
  p.start(pieces(20, 300));
  std::uint64_t now = 0;
  std::string sent;
  int answers_owed = 0;
  while (!p.idle()) {
    while (auto part = p.next(now)) {
      EXPECT_TRUE(bracketed(*part, true));
      sent += *part;
      ++answers_owed;
      EXPECT_LE(p.bytes_in_flight(), p.window() + 300 + 64) << "more than a window unanswered";
    }
    ASSERT_GT(answers_owed, 0) << "nothing in flight and yet not idle";
    EXPECT_EQ(p.unanswered(), answers_owed);
    // 4096 bytes a second: the oldest part is answered once its bytes have gone through.
    now += 250000;
    p.answered(1, now);
    --answers_owed;
    EXPECT_LE(p.window(), 2048u) << "the window of a 4 KB/s link is about a quarter second of it";
  }
  EXPECT_EQ(answers_owed, 0);
  for (int i = 0; i < 20; ++i) EXPECT_NE(sent.find(std::string(300, static_cast<char>('a' + i))), std::string::npos);
}

TEST(OutputPacer, OnAFastLinkTheWindowGrowsToTakeWholeFrames) {
  OutputPacer p(true);
  std::uint64_t now = 0;
  for (int frame = 0; frame < 4; ++frame) {
    p.start(pieces(40, 500));
    while (!p.idle()) {
      while (p.next(now)) {
      }
      now += 1000;  // answered within a millisecond
      p.answered(100, now);
    }
  }
  EXPECT_GE(p.window(), 20000u);
  p.start(pieces(40, 500));
  int parts = 0;
  while (p.next(now)) ++parts;
  EXPECT_LE(parts, 40);
  EXPECT_GE(p.bytes_in_flight(), 20000u) << "a fast link's frame goes out without waiting";
}

TEST(OutputPacer, AnswersReadLateTogetherNeverOpenTheWindowPastTwiceItsSize) {
  OutputPacer p(true);
  p.start(pieces(40, 300));
  std::uint64_t now = 0;
  for (int round = 0; round < 5; ++round) {
    int sent = 0;
    while (p.next(now)) ++sent;
    ASSERT_GT(sent, 0);
    const std::size_t before = p.window();
    // A loaded machine reads every answer at once, some time after they came (4 KB/s link).
    now += 400000;
    p.answered(sent, now);
    EXPECT_LE(p.window(), 2 * before);
    EXPECT_LE(p.window(), 2048u);
  }
}

// Nothing on its way: the next part goes at once, even one larger than the window, which bounds
// only what waits behind a part not yet answered.
TEST(OutputPacer, TheNextWriteGoesAtOnceWhenNothingIsOnItsWay) {
  OutputPacer p(true);
  p.start(pieces(2, 5000));
  const auto first = p.next(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), part_begin.size() + 5000 + part_end.size() + status_request.size());
  EXPECT_GT(p.bytes_in_flight(), p.window());
  EXPECT_FALSE(p.next(0)) << "the second waits while the first is on its way";
  p.answered(1, 2000000);
  EXPECT_TRUE(p.next(2000000)) << "and goes at once when it is answered";
}

// A part takes whole pieces until it holds part_bytes; the last part of a frame may be smaller.
TEST(OutputPacer, EachWriteTakesWholePiecesUntilItHolds512Bytes) {
  OutputPacer p(true);
  p.start(pieces(20, 100));
  std::vector<std::size_t> pieces_a_part;
  std::uint64_t now = 0;
  while (auto part = p.next(now)) {
    const std::size_t text = part->size() - part_begin.size() - part_end.size() - status_request.size();
    EXPECT_EQ(text % 100, 0u);
    pieces_a_part.push_back(text / 100);
    now += 1000;
    p.answered(1, now);  // answered before the next, so that the window never holds one back
  }
  // 9 bytes of opening and five pieces make 509, short of 512: a sixth piece goes in.
  EXPECT_EQ(pieces_a_part, (std::vector<std::size_t>{6, 6, 6, 2}));
}

// The window is a quarter second of the rate an answer measures (the part's bytes over the time
// from its sending to its answer), at least window_floor_bytes, and at most twice what it was.
TEST(OutputPacer, TheWindowIsAQuarterSecondOfTheMeasuredRate) {
  struct Case {
    std::uint64_t answered_after_us;
    std::size_t window;
  };
  const Case cases[] = {
      {1000000, 1024},  // 1000 bytes a second: 250, up to the floor
      {200000, 1250},   // 5000 bytes a second
      {125000, 2000},   // 8000 bytes a second
      {100000, 2048},   // 10 000 bytes a second would be 2500: twice the window at most
  };
  for (const Case& c : cases) {
    OutputPacer p(true);
    // One piece of 979 bytes: a part of 1000 with its brackets and its request.
    p.start(pieces(1, 1000 - part_begin.size() - part_end.size() - status_request.size()));
    const auto part = p.next(0);
    ASSERT_TRUE(part);
    ASSERT_EQ(part->size(), 1000u);
    p.answered(1, c.answered_after_us);
    EXPECT_EQ(p.window(), c.window) << "answered after " << c.answered_after_us << " us";
  }
}

TEST(OutputPacer, ATerminalThatStopsAnsweringIsNoLongerWaitedFor) {
  OutputPacer p(true);
  p.start(pieces(20, 500));
  ASSERT_TRUE(p.next(0));
  EXPECT_FALSE(p.next(0)) << "waits for the answer";
  ASSERT_TRUE(p.deadline());
  p.expire(*p.deadline() - 1);
  EXPECT_FALSE(p.next(1)) << "still waits before the deadline";
  p.expire(*p.deadline());
  EXPECT_FALSE(p.asks());
  const auto rest = p.next(OutputPacer::answer_timeout_us);
  ASSERT_TRUE(rest);
  EXPECT_TRUE(bracketed(*rest, false));
  EXPECT_TRUE(p.idle());
}

// A terminal whose answer to the start-up question came late: its frames go unpaced until then,
// and from the next part on each part asks.
TEST(OutputPacer, ATerminalFoundToAnswerIsPacedFromTheNextPart) {
  OutputPacer p(false);
  p.start(pieces(4, 700));
  const auto before = p.next(0);
  ASSERT_TRUE(before);
  EXPECT_TRUE(bracketed(*before, false));
  p.start_asking();
  EXPECT_TRUE(p.asks());
  p.start(pieces(4, 700));
  const auto after = p.next(10);
  ASSERT_TRUE(after);
  EXPECT_TRUE(bracketed(*after, true));
  EXPECT_EQ(p.unanswered(), 1);
}

// How long an unanswered request holds the frame: a terminal that has never answered one is
// given up on after a second (it answered the start-up question but does not answer these), one
// that has answered before after five (a link that stalls). An answer that comes after that,
// however late, shows the terminal answers: its frames are paced again.
TEST(OutputPacer, AnUnansweredRequestHoldsTheFrameShortlyUntilTheTerminalHasAnsweredOne) {
  for (const bool answered_before : {false, true}) {
    SCOPED_TRACE(answered_before ? "answered before" : "never answered");
    OutputPacer p(true);
    std::uint64_t now = 0;
    if (answered_before) {
      p.start(pieces(1, 10));
      ASSERT_TRUE(p.next(now));
      p.answered(1, now += 1000);
    }
    p.start(pieces(4, 5000));  // each larger than the window: one at a time
    ASSERT_TRUE(p.next(now));
    EXPECT_FALSE(p.next(now)) << "waits for the answer";
    ASSERT_TRUE(p.deadline());
    EXPECT_EQ(*p.deadline() - now,
              answered_before ? OutputPacer::answer_timeout_us : OutputPacer::first_answer_timeout_us);
    p.expire(*p.deadline());
    EXPECT_FALSE(p.asks());
    const auto rest = p.next(now += OutputPacer::answer_timeout_us);
    ASSERT_TRUE(rest);
    EXPECT_TRUE(bracketed(*rest, false));
    // The answer, late.
    p.answered(1, now += 1000);
    EXPECT_TRUE(p.asks());
    p.start(pieces(1, 10));
    const auto paced = p.next(now);
    ASSERT_TRUE(paced);
    EXPECT_TRUE(bracketed(*paced, true));
    EXPECT_EQ(*p.deadline() - now, OutputPacer::answer_timeout_us);
  }
}

TEST(OutputPacer, AnswersNobodyWaitsForAreIgnored) {
  OutputPacer p(true);
  p.answered(3, 10);
  EXPECT_TRUE(p.idle());
  p.start(pieces(1, 10));
  ASSERT_TRUE(p.next(20));
  EXPECT_FALSE(p.idle());
  p.answered(1, 30);
  EXPECT_TRUE(p.idle());
}

// What the terminal will still answer when it is given back: the requests of a frame dropped
// for a redraw too, none once it has stopped answering.
TEST(OutputPacer, RequestsStillOwedCountThoseOfADroppedFrame) {
  OutputPacer p(true);
  p.start(pieces(1, 10));
  ASSERT_TRUE(p.next(0));
  p.drop();
  EXPECT_EQ(p.unanswered(), 1);
  p.start(pieces(1, 10));
  ASSERT_TRUE(p.next(10));
  EXPECT_EQ(p.unanswered(), 2);
  p.answered(1, 20);
  EXPECT_EQ(p.unanswered(), 1);
  p.answered(5, 30);
  EXPECT_EQ(p.unanswered(), 0);
  p.start(pieces(1, 10));
  ASSERT_TRUE(p.next(40));
  p.expire(*p.deadline());
  EXPECT_EQ(p.unanswered(), 0);
}

// A terminal that holds a part back (synchronized output) may read it in any pieces, and kitty
// (0.26) mangles the first sequence it holds when one of its reads ends inside that sequence: an
// image chunk cut there fails ("Unrecognized APC code: 0x9f") and the chunks after it join the
// wrong image, so a band of the picture stays blank and the next one stale. What follows the
// start of every part is therefore one byte that terminals ignore (NUL), which no read can cut:
// for text, for picture bands whose later parts open with a chunk, for sixel, answered or not.
TEST(OutputPacer, EveryPartOpensWithAByteNoReadCanCut) {
  constexpr std::string_view opener = "\x1b[?2026h";
  // A band of noise, so that its payload takes many chunks and parts of its own.
  std::vector<std::uint8_t> noise(64 * 48 * 4);
  std::uint32_t seed = 1;
  for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  std::vector<std::string> band = kitty_image(noise.data(), 64, 48, {0x7B000}, KittyFormat::zlib_rgb, 1024);
  band.front().insert(0, "\x1b[3;5H");
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"text",
       split_frame("\x1b[1;1H\x1b[38;2;1;2;3mabc" + std::string(700, 'x') + "\x1b[2;1Hdef" + std::string(700, 'y'),
                   OutputPacer::part_bytes)},
      {"kitty band", band},
      {"sixel row", {"\x1b[3;1H\x1bPq#0;2;0;0;0!40~\x1b\\"}},
  };
  for (const Case& c : cases)
    for (const bool asks : {true, false}) {
      OutputPacer p(asks);
      p.start(c.pieces);
      std::uint64_t now = 0;
      int parts = 0, opened_by_a_chunk = 0;
      while (!p.idle()) {
        while (auto part = p.next(now)) {
          ++parts;
          ASSERT_TRUE(part->starts_with(opener)) << c.what;
          EXPECT_EQ(part->substr(opener.size(), 1), std::string(1, '\0'))
              << c.what << (asks ? " (answered)" : "") << ", part " << parts << " opens with "
              << part->substr(opener.size(), 16);
          std::string_view first = std::string_view(*part).substr(opener.size());
          if (first.starts_with('\0')) first.remove_prefix(1);
          opened_by_a_chunk += first.starts_with("\x1b_G");
        }
        now += 1000;
        p.answered(p.unanswered(), now);
      }
      if (asks && std::string_view(c.what) == "kitty band") {
        EXPECT_GT(opened_by_a_chunk, 0) << "no part went out opening with one of the band's chunks";
      }
    }
}

TEST(SplitFrame, CutsOnlyBeforeSequencesOutsideStrings) {
  const std::string frame = std::string("\x1b[1;1Habc\x1b[2;1Hdef") + "\x1bPq#0;2;0;0;0!40~\x1b[x\x1b\\" +
                            "\x1b[3;1Hghi" + "\x1b_Ga=T;AAAA\x1b[5n\x1b\\" + "\x1b[38;2;1;2;3mjkl";
  const std::vector<std::string> parts = split_frame(frame, 1);
  std::string joined;
  for (const std::string& p : parts) {
    joined += p;
    EXPECT_EQ(p[0], '\x1b') << p;
  }
  EXPECT_EQ(joined, frame);
  const std::vector<std::string> want{"\x1b[1;1Habc",
                                      "\x1b[2;1Hdef",
                                      "\x1bPq#0;2;0;0;0!40~\x1b[x\x1b\\",
                                      "\x1b[3;1Hghi",
                                      "\x1b_Ga=T;AAAA\x1b[5n\x1b\\",
                                      "\x1b[38;2;1;2;3mjkl"};
  EXPECT_EQ(parts, want);
  EXPECT_EQ(split_frame(frame, 1 << 20), std::vector<std::string>{frame});
}

}  // namespace
