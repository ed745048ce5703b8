// How 24-bit colour is found: the forcing setting, terminfo entries compiled by tic, the
// terminal's answer to the question, and the question asked over a pty of a libvterm terminal.
#include "hosts/terminal/protocol/colour_detect.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "hosts/terminal/protocol/terminal_question.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using hosts::terminal::read_truecolor_answer;
using test::ScopedEnv;

// The colour question asked and waited for, as --probe asks the start-up question: whether the
// colour came back.
bool asked_truecolor(int in_fd, int out_fd, std::chrono::milliseconds wait) {
  const std::string reply = hosts::terminal::ask_terminal(in_fd, out_fd, hosts::terminal::truecolor_question, wait);
  return read_truecolor_answer(reply).value_or(false);
}

TEST(ColourDetect, TheAnswerToTheQuestion) {
  struct Case {
    const char* what;
    std::string reply;
    std::optional<bool> truecolor;
  };
  const Case cases[] = {
      {"xterm 379, as it answers", "\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true},
      {"SGR with semicolons, then DA1", "\x1bP1$r0;48;2;1;2;3m\x1b\\\x1b[?64;1;2c", true},
      {"colons with an empty colour space", "\x1bP1$r48:2::1:2:3m\x1b\\", true},
      {"colons without it", "\x1bP1$r48:2:1:2:3m\x1b\\", true},
      {"the colour turned into a 256-colour index", "\x1bP1$r0;48;5;16m\x1b\\\x1b[?1;2c", false},
      {"another colour given back", "\x1bP1$r48;2;0;0;0m\x1b\\", false},
      {"DECRQSS refused", "\x1bP0$r\x1b\\\x1b[?1;2c", false},
      {"only the device attributes (tmux)", "\x1b[?1;2c", false},
      {"nothing yet", "", std::nullopt},
      {"the status string cut short", "\x1bP1$r0;48;2;1", std::nullopt},
      {"the device attributes cut short", "\x1b[?1;2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_truecolor_answer(c.reply), c.truecolor) << c.what;
}

TEST(ColourDetect, TheSettingForcesEitherWay) {
  ScopedEnv colorterm("COLORTERM", "truecolor");
  {
    ScopedEnv forced("BROLIK_TRUECOLOR", "0");
    EXPECT_EQ(hosts::terminal::forced_truecolor(), false);
    EXPECT_EQ(hosts::terminal::truecolor_without_asking(), false);
  }
  {
    ScopedEnv plain("COLORTERM", nullptr);
    ScopedEnv forced("BROLIK_TRUECOLOR", "1");
    EXPECT_EQ(hosts::terminal::truecolor_without_asking(), true);
  }
  ScopedEnv other("BROLIK_TRUECOLOR", "yes");
  EXPECT_EQ(hosts::terminal::forced_truecolor(), std::nullopt);
  EXPECT_EQ(hosts::terminal::truecolor_without_asking(), true);  // COLORTERM decides
}

// Compiles a terminfo source with tic into `dir`; false where tic is not there.
bool compile_terminfo(const test::TempDir& dir, const std::string& source) {
  const std::string file = dir.write("entry.src", source);
  const std::string command = "tic -x -o '" + dir.path().string() + "' '" + file + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST(ColourDetect, TerminfoFlagsFromCompiledEntries) {
  struct Case {
    const char* name;
    const char* caps;
    bool truecolor;
  };
  const Case cases[] = {
      {"t-tc", "Tc,", true},
      {"t-rgb-flag", "RGB,", true},
      {"t-rgb-number", "RGB#8,", true},
      {"t-rgb-string", "RGB=8/8/8,", true},
      {"t-other-ext", "XT, Ms=\\E]52;%p1%s;%p2%s\\007,", false},
      // A cancelled extended string has no place in the table: the names still follow the rest.
      {"t-tc-cancelled-string", "Tc, XM@, Ms=\\E]52;%p1%s;%p2%s\\007,", true},
      {"t-rgb-after-cancelled", "XM@, Ms=\\E]52;%p1%s;%p2%s\\007, RGB,", true},
      {"t-plain", "", false},
  };
  test::TempDir dir;
  std::string source;
  for (const Case& c : cases)
    source += std::string(c.name) + "|test entry,\n\tam, cols#80, lines#25, colors#256, bold=\\E[1m, " + c.caps + "\n";
  if (!compile_terminfo(dir, source)) GTEST_SKIP() << "tic is not installed";
  for (const Case& c : cases) {
    const std::optional<std::string> entry = hosts::terminal::read_terminfo_entry(c.name, {dir.path()});
    ASSERT_TRUE(entry) << c.name;
    EXPECT_EQ(hosts::terminal::terminfo_has_truecolor(*entry), c.truecolor) << c.name;
  }
}

TEST(ColourDetect, TerminfoEntriesAreFoundAsTheLibrariesFindThem) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "78");
  dir.write("78/xt-hex", std::string("\x1a\x01", 2));
  EXPECT_TRUE(hosts::terminal::read_terminfo_entry("xt-hex", {dir.path() / "none", dir.path()}));
  EXPECT_FALSE(hosts::terminal::read_terminfo_entry("../78/xt-hex", {dir.path() / "78"}));
  EXPECT_FALSE(hosts::terminal::read_terminfo_entry("", {dir.path()}));
  // Neither damaged nor foreign bytes count as the flag.
  EXPECT_FALSE(hosts::terminal::terminfo_has_truecolor(""));
  EXPECT_FALSE(hosts::terminal::terminfo_has_truecolor(std::string("\x1a\x01\xff\x7f", 4)));
  EXPECT_FALSE(hosts::terminal::terminfo_has_truecolor("not a terminfo entry at all"));

  // Whatever is not a regular file is passed over at once, as a file too large to be an entry is:
  // a pipe would block, /dev/zero would never end, a folder would throw.
  alarm(20);
  std::filesystem::create_directories(dir.path() / "x");
  ASSERT_EQ(::mkfifo((dir.path() / "x" / "x-pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "x" / "x-zero");
  std::filesystem::create_directories(dir.path() / "x" / "x-folder");
  dir.write("x/x-huge", std::string(40000, '\x1a'));
  for (const char* name : {"x-pipe", "x-zero", "x-folder", "x-huge"})
    EXPECT_EQ(hosts::terminal::read_terminfo_entry(name, {dir.path()}), std::nullopt) << name;
  alarm(0);

  ScopedEnv terminfo("TERMINFO", "/a");
  ScopedEnv dirs("TERMINFO_DIRS", "/b::/c");
  ScopedEnv home("HOME", "/h");
  const std::vector<std::filesystem::path> folders = hosts::terminal::terminfo_folders();
  ASSERT_GE(folders.size(), 4u);
  EXPECT_EQ(folders[0], "/a");
  EXPECT_EQ(folders[1], "/h/.terminfo");
  EXPECT_EQ(folders[2], "/b");
  EXPECT_EQ(folders[3], "/etc/terminfo");  // the empty part: the system's folders
  EXPECT_EQ(folders.back(), "/usr/share/terminfo");
}

// A libvterm terminal on the far side of a pty, answering what it is sent.
class VtermOnPty {
 public:
  explicit VtermOnPty(bool answers) : vt_(vterm_new(25, 80), vterm_free) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("no pty");
    vterm_set_utf8(vt_.get(), 1);
    vterm_obtain_screen(vt_.get());
    vterm_screen_reset(vterm_obtain_screen(vt_.get()), 1);
    vterm_output_set_callback(
        vt_.get(),
        [](const char* s, size_t len, void* self) {
          auto* me = static_cast<VtermOnPty*>(self);
          if (me->answers_) (void)!::write(me->master_, s, len);
        },
        this);
    answers_ = answers;
    thread_ = std::thread([this] {
      char buf[256];
      while (!stop_) {
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, 10) <= 0) continue;
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        vterm_input_write(vt_.get(), buf, static_cast<size_t>(n));
      }
    });
  }
  ~VtermOnPty() {
    stop_ = true;
    thread_.join();
    ::close(slave_);
    ::close(master_);
  }
  int slave() const { return slave_; }

 private:
  std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
  int master_ = -1, slave_ = -1;
  bool answers_ = true;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(ColourDetect, AskingATerminalThatKeepsTheColour) {
  VtermOnPty terminal(true);
  // libvterm answers DECRQSS with the pen's colour and DA1; a loaded machine may be slow.
  EXPECT_TRUE(asked_truecolor(terminal.slave(), terminal.slave(), std::chrono::milliseconds(2000)));
}

TEST(ColourDetect, ATerminalThatDoesNotAnswerMeansNoTrueColour) {
  VtermOnPty terminal(false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(asked_truecolor(terminal.slave(), terminal.slave(), std::chrono::milliseconds(30)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // it gave up rather than hang
}

// The question asked by a child on its own controlling pty, which is ended (a signal, or the
// Ctrl-C byte as a terminal might put it in its answer) while the modes are changed: the child
// ends by that signal, and the terminal has its echo and line editing back.
TEST(ColourDetect, EveryWayOutOfTheQuestionGivesTheModesBack) {
  struct Case {
    const char* what;
    int signal;          // sent to the child; 0: the byte is typed
    std::string answer;  // written once the question is seen
  };
  const Case cases[] = {
      {"SIGINT", SIGINT, "\x1b[?1;2c"},
      {"SIGTERM", SIGTERM, "\x1b[?1;2c"},
      {"SIGHUP", SIGHUP, "\x1b[?1;2c"},
      {"SIGQUIT", SIGQUIT, "\x1b[?1;2c"},
      {"Ctrl-C in the answer", 0, "\x1bP1$r0\x03m\x1b\\\x1b[?1;2c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::alarm(30);
      hosts::terminal::ask_terminal(0, 1, hosts::terminal::truecolor_question, std::chrono::milliseconds(3000));
      ::_exit(0);
    }
    // The question is written after the modes are changed: once it is read, the child is inside.
    std::string seen;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find("\x1b[c") == std::string::npos && std::chrono::steady_clock::now() < give_up) {
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, static_cast<std::size_t>(n));
    }
    ASSERT_NE(seen.find("\x1b[c"), std::string::npos);
    termios during{};
    ASSERT_EQ(::tcgetattr(slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0u);
    if (c.signal) ::kill(child, c.signal);
    ASSERT_EQ(::write(master, c.answer.data(), c.answer.size()), static_cast<ssize_t>(c.answer.size()));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), c.signal ? c.signal : SIGINT);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON), static_cast<tcflag_t>(ECHO | ICANON));
    ::close(slave);
    ::close(master);
  }
}

}  // namespace
