// The viewer started on a pseudo-terminal under the TERM of terminals as readers have them: one
// that cannot place the cursor is sent not a byte (no question, no alternate screen) and is told
// why on standard error; the Linux console is sent only the characters its font draws.
#include <gtest/gtest.h>

#include <set>

#include "base/utf8.h"
#include "formats/psf.h"
#include "tests/hosts/terminal/on_a_pty/pty_child.h"
#include "tests/support/poll_until.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono;

void put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

// A compiled terminfo entry "nocup" with a bell and a carriage return but no cursor_address.
std::string entry_without_cup() {
  std::string b;
  const std::string names = "nocup|a terminal without cursor addressing";
  put16(b, 0432);
  put16(b, static_cast<int>(names.size() + 1));
  put16(b, 0);
  put16(b, 0);
  put16(b, 3);  // back_tab, bell, carriage_return
  put16(b, 4);
  b += names + '\0';
  if (b.size() % 2) b += '\0';
  put16(b, -1);
  put16(b, 0);
  put16(b, 2);
  b += std::string("\a\0\r\0", 4);
  return b;
}

TEST(ViewerOnAPty, ATerminalThatCannotPlaceTheCursorIsSentNothing) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "n");
  dir.write("n/nocup", entry_without_cup());
  for (const std::string term : {"dumb", "nocup"}) {
    SCOPED_TRACE("TERM=" + term);
    const std::string err = dir.file("stderr");
    test::PtyChild viewer({VIEWER_EXECUTABLE, ISSUE_DIR}, {"TERM=" + term, "TERMINFO=" + dir.path().string()}, err);
    ASSERT_TRUE(viewer.started());
    const std::optional<int> status = viewer.wait_exit(seconds(30));
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
    // All the viewer wrote has reached the master once it has ended.
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(viewer.all().size() + test::available_bytes(viewer.master()).size(), 0u) << viewer.all();
    const std::string line = test::file_text(err);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find("TERM=" + term + " nie umie ustawiać kursora"), std::string::npos) << line;
  }
}

// The characters of what came, escape sequences passed over.
std::set<char32_t> characters_sent(const std::string& bytes) {
  std::set<char32_t> out;
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '\x1b') {
      // CSI: to its final byte; anything else the host sends here is two bytes (ESC and one).
      std::size_t j = i + 1;
      if (j < bytes.size() && bytes[j] == '[') {
        ++j;
        while (j < bytes.size() && (static_cast<unsigned char>(bytes[j]) < 0x40 || bytes[j] == '[')) ++j;
      }
      i = j + 1;
      continue;
    }
    const char32_t c = utf8::next_lenient(bytes, i);
    if (c >= 0x20) out.insert(c);
  }
  return out;
}

TEST(ViewerOnAPty, TheLinuxConsoleIsSentOnlyWhatItsFontDraws) {
  const tools::PsfFont font = tools::read_psf(LINUX_CONSOLE_FONT);
  std::set<char32_t> drawn;
  for (const auto& g : font.unicode) drawn.insert(g.begin(), g.end());
  for (const std::string term : {"xterm-256color", "linux"}) {
    SCOPED_TRACE("TERM=" + term);
    test::TempDir dir;
    // The title with its pulsing prompt, then a key, then the menu with its status line.
    const auto started = test::start_paced({VIEWER_EXECUTABLE, ISSUE_DIR},
                                           {"TERM=" + term, "BROLIK_GRAPHICS", "COLORTERM", "BROLIK_TRUECOLOR", "TMUX"},
                                           dir.file("stderr"));
    ASSERT_TRUE(started) << "the viewer asked no status requests";
    test::PtyChild& viewer = *started;
    ASSERT_EQ(::write(viewer.master(), " ", 1), 1);
    EXPECT_TRUE(test::poll_until([&] { return viewer.all().find("Pomoc") != std::string::npos || !viewer.running(); },
                                 seconds(60), milliseconds(20)))
        << "the menu never came";
    const std::set<char32_t> sent = characters_sent(viewer.all());
    std::set<char32_t> outside;
    for (const char32_t c : sent)
      if (!drawn.contains(c)) outside.insert(c);
    if (term == "linux") {
      std::string named;
      for (const char32_t c : outside) named += " U+" + std::to_string(static_cast<std::uint32_t>(c));
      EXPECT_TRUE(outside.empty()) << "not in " << LINUX_CONSOLE_FONT << ":" << named;
      // The title's pieces as half blocks, the menu's frames as they are.
      EXPECT_TRUE(sent.contains(U'▄') && sent.contains(U'▀') && sent.contains(U'═'));
    } else {
      // Elsewhere the title's quadrants and the Polish letters are sent as they are.
      EXPECT_FALSE(outside.empty());
      EXPECT_TRUE(sent.contains(U'▟') || sent.contains(U'▙')) << "no quadrant";
      EXPECT_TRUE(sent.contains(U'Ę') && sent.contains(U'ł')) << "no Polish letters";
    }
  }
}

}  // namespace
