// End to end in tmux: the terminal host's programs run from a shell in a tmux pane, driven
// with send-keys and read back with capture-pane. Each test has a tmux server of its own. Waits
// poll the pane with a bounded timeout instead of sleeping.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string run_output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
  }
  return out;
}

class TmuxPane {
 public:
  // A shell in a detached pane of the given size, with a plain prompt and the demo on its PATH.
  // The demo is typed by name: a command line as long as the build's path would wrap at one width
  // and not at another, and tmux's reflow of the main screen behind the alternate one then pushes
  // its top row into the history, wherever the program leaves the cursor.
  TmuxPane(int columns, int rows) {
    static int count = 0;
    socket_ = "brolik-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
    dir_ = std::filesystem::temp_directory_path() / socket_;
    std::filesystem::create_directories(dir_);
    tmux("new-session -d -s t -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
         quoted("env -u COLORTERM -u TMUX PS1='$ ' TERM=tmux-256color PATH=" +
                quoted(std::filesystem::path(TERMINAL_DEMO).parent_path().string()) +
                ":\"$PATH\" bash --norc --noprofile"));
    EXPECT_TRUE(wait_for([](const std::string& s) { return s.find("$") != std::string::npos; })) << "no shell prompt";
  }
  ~TmuxPane() {
    tmux("kill-server");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string tmux(const std::string& args) const {
    // Not nested in a tmux the tests may be run from: a server of its own, no configuration.
    return run_output("env -u TMUX " + std::string(TMUX_EXECUTABLE) + " -L " + socket_ + " -f /dev/null " + args +
                      " 2>&1");
  }
  // Types a command line into the shell.
  void type_line(const std::string& line) const {
    tmux("send-keys -t t -l " + quoted(line));
    tmux("send-keys -t t Enter");
  }
  void keys(const std::string& names) const { tmux("send-keys -t t " + names); }
  std::string screen() const { return tmux("capture-pane -p -t t"); }
  std::string screen_with_colours() const { return tmux("capture-pane -p -e -t t"); }
  std::string format(const std::string& f) const { return tmux("display-message -p -t t " + quoted(f)); }
  std::filesystem::path dir() const { return dir_; }

  bool wait_for(const std::function<bool(const std::string&)>& ok,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (ok(screen())) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool wait_for_text(const std::string& text) const {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

  // After a program's end: back at the shell on the main screen, cursor shown, cooked mode.
  void expect_shell_restored(const std::string& exit_line) const {
    ASSERT_TRUE(wait_for_text(exit_line)) << screen();
    EXPECT_EQ(format("#{alternate_on}"), "0\n");
    EXPECT_EQ(format("#{cursor_flag}"), "1\n");
    const std::string s = screen();
    EXPECT_NE(s.find("BEFORE-MARK"), std::string::npos) << "the main screen is not back:\n" << s;
    EXPECT_EQ(s.find("Brolik terminal test"), std::string::npos) << s;
    type_line(
        "echo \"MODES:$(stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | paste -sd, -)\"");
    EXPECT_TRUE(wait_for_text("MODES:icanon,echo")) << screen();
  }

  // Starts the demo from the shell; unless told not to, the shell prints its exit status when it
  // ends.
  void start_demo(const std::string& env = "COLORTERM=truecolor", const std::string& args = "",
                  bool report_exit = true) const {
    type_line("echo BEFORE-MARK");
    type_line(env + " terminal-demo " + args + (report_exit ? "; echo EXIT=$?" : ""));
  }

 private:
  std::string socket_;
  std::filesystem::path dir_;
};

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= s.size()) {
    std::size_t nl = s.find('\n', at);
    if (nl == std::string::npos) nl = s.size();
    out.push_back(s.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

const std::string title = "Brolik terminal test";

TEST(TerminalInTmux, An80x25PaneShowsTheScreenTakesKeysAndEndsCleanly) {
  TmuxPane pane(80, 25);
  pane.start_demo();
  ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
  const std::vector<std::string> rows = lines(pane.screen());
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[0].find(title), 31u);  // where the kit centres it on column 40
  EXPECT_EQ(rows[2], "  Zażółć gęślą jaźń");
  EXPECT_EQ(rows[4].substr(0, 2), "  ");
  EXPECT_NE(rows[4].find("╔═══"), std::string::npos);
  // 24-bit colours: yellow (255,255,85) on blue (0,0,170) in the title bar, light red blinking.
  const std::string colours = pane.screen_with_colours();
  EXPECT_NE(colours.find("48;2;0;0;170m"), std::string::npos) << colours;
  EXPECT_NE(colours.find("38;2;255;255;85m"), std::string::npos) << colours;
  EXPECT_NE(colours.find("38;2;255;85;85m"), std::string::npos) << colours;

  pane.keys("Up");
  EXPECT_TRUE(pane.wait_for_text("key: 00 48")) << pane.screen();
  pane.keys("C-Left");
  EXPECT_TRUE(pane.wait_for_text("key: 00 73")) << pane.screen();
  pane.keys("F5");
  EXPECT_TRUE(pane.wait_for_text("key: 00 3F")) << pane.screen();
  pane.keys("M-x");
  EXPECT_TRUE(pane.wait_for_text("key: 00 2D")) << pane.screen();
  pane.keys("-l ą");
  EXPECT_TRUE(pane.wait_for_text("key: A5")) << pane.screen();
  pane.keys("Escape");
  pane.expect_shell_restored("EXIT=0");
  // The program's console output, after the screen was given back.
  EXPECT_NE(pane.screen().find("terminal-demo: do widzenia, zażółć gęślą jaźń"), std::string::npos) << pane.screen();
}

TEST(TerminalInTmux, A100x30PaneShowsTheScreenCentred) {
  TmuxPane pane(100, 30);
  pane.start_demo();
  ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
  const std::vector<std::string> rows = lines(pane.screen());
  ASSERT_GE(rows.size(), 30u);
  EXPECT_EQ(rows[2].find(title), 41u);  // (100 - 80) / 2 + 31
  EXPECT_EQ(rows[4], std::string(12, ' ') + "Zażółć gęślą jaźń");
  EXPECT_NE(rows[26].find("Esc: end"), std::string::npos);
  EXPECT_EQ(rows[26].find("Esc: end"), 11u);
  pane.keys("Escape");
  pane.expect_shell_restored("EXIT=0");
}

TEST(TerminalInTmux, WithoutColourTermThe256ColourPalette) {
  TmuxPane pane(80, 25);
  pane.start_demo("");
  ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
  const std::string colours = pane.screen_with_colours();
  EXPECT_NE(colours.find("48;5;19m"), std::string::npos) << colours;
  EXPECT_EQ(colours.find("48;2;"), std::string::npos) << colours;
  pane.keys("Escape");
  pane.expect_shell_restored("EXIT=0");
}

TEST(TerminalInTmux, TrueColourFromTheSettingOrTheTerminfoFlag) {
  // tmux answers no colour query, so without COLORTERM only these two give 24-bit colour.
  const std::filesystem::path terminfo =
      std::filesystem::temp_directory_path() / ("brolik-terminfo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(terminfo);
  std::ofstream(terminfo / "tc.src") << "tmux-256color|tmux with Tc,\n\tuse=tmux-256color, Tc,\n";
  const std::string tic = "tic -x -o '" + terminfo.string() + "' '" + (terminfo / "tc.src").string() + "' 2>/dev/null";
  const bool have_tic = std::system(tic.c_str()) == 0;
  struct Case {
    std::string env;
    bool truecolor;
  };
  std::vector<Case> cases = {{"BROLIK_TRUECOLOR=1", true}, {"COLORTERM=truecolor BROLIK_TRUECOLOR=0", false}};
  if (have_tic) cases.push_back({"TERMINFO='" + terminfo.string() + "'", true});
  for (const Case& c : cases) {
    TmuxPane pane(80, 25);
    pane.start_demo(c.env);
    ASSERT_TRUE(pane.wait_for_text(title)) << c.env << "\n" << pane.screen();
    const std::string colours = pane.screen_with_colours();
    EXPECT_EQ(colours.find("48;2;") != std::string::npos, c.truecolor) << c.env << "\n" << colours;
    EXPECT_EQ(colours.find("48;5;19m") != std::string::npos, !c.truecolor) << c.env << "\n" << colours;
    pane.keys("Escape");
    pane.expect_shell_restored("EXIT=0");
  }
  std::filesystem::remove_all(terminfo);
}

TEST(TerminalInTmux, ASmallPaneShowsTheSizeMessageUntilItGrows) {
  TmuxPane pane(60, 20);
  pane.start_demo();
  ASSERT_TRUE(pane.wait_for_text("Ten terminal ma 60x20.")) << pane.screen();
  EXPECT_TRUE(pane.wait_for_text("potrzebuje 80x25"));
  // The program goes on underneath: a key it reads still shows once there is room.
  pane.keys("Down");
  pane.tmux("resize-window -t t -x 80 -y 25");
  ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
  EXPECT_TRUE(pane.wait_for_text("key: 00 50")) << pane.screen();
  // And back to a size that fits but is larger: the screen moves to the middle.
  pane.tmux("resize-window -t t -x 90 -y 27");
  EXPECT_TRUE(pane.wait_for([](const std::string& s) {
    const auto rows = lines(s);
    return rows.size() > 1 && rows[1].find(title) == 36;
  })) << pane.screen();
  pane.keys("Escape");
  pane.expect_shell_restored("EXIT=0");
}

// A pane resized while the program runs, larger or smaller: once it ends (by Esc or by Ctrl-C),
// the shell's screen is as it was, its lines where they were and nothing of the program's screen
// among them.
TEST(TerminalInTmux, AfterAResizeTheShellsScreenIsAsItWas) {
  struct Case {
    int columns, rows;          // the pane at the start
    int new_columns, new_rows;  // and after the resize
    const char* keys;
    const char* exit_line;
  };
  const Case cases[] = {
      {80, 25, 120, 40, "Escape", "EXIT=0"},
      {80, 25, 120, 40, "C-c", "EXIT=130"},
      {120, 40, 80, 25, "Escape", "EXIT=0"},
      {100, 30, 90, 27, "C-c", "EXIT=130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " to " + std::to_string(c.new_columns) +
                 "x" + std::to_string(c.new_rows) + ", ended by " + c.keys);
    TmuxPane pane(c.columns, c.rows);
    pane.start_demo();
    ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
    pane.tmux("resize-window -t t -x " + std::to_string(c.new_columns) + " -y " + std::to_string(c.new_rows));
    // Redrawn for the new size: the title centred on the pane.
    const int title_row = (c.new_rows - 25) / 2, title_column = (c.new_columns - 80) / 2 + 31;
    ASSERT_TRUE(pane.wait_for([&](const std::string& s) {
      const auto rows = lines(s);
      return static_cast<int>(rows.size()) > title_row &&
             rows[static_cast<std::size_t>(title_row)].find(title) == static_cast<std::size_t>(title_column);
    })) << pane.screen();
    pane.keys(c.keys);
    pane.expect_shell_restored(c.exit_line);
    const std::vector<std::string> rows = lines(pane.screen());
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "$ echo BEFORE-MARK") << pane.screen();
    EXPECT_EQ(rows[1], "BEFORE-MARK") << pane.screen();
    EXPECT_EQ(rows[2], "$ COLORTERM=truecolor terminal-demo ; echo EXIT=$?") << pane.screen();
    for (const char* piece : {"Zażółć gęślą jaźń", "Box of double lines", "Esc: end"})
      EXPECT_EQ(pane.screen().find(piece), std::string::npos) << piece << "\n" << pane.screen();
  }
}

TEST(TerminalInTmux, CtrlCDuringAKeyReadEndsTheProgramAndRestoresTheTerminal) {
  TmuxPane pane(80, 25);
  pane.start_demo();
  ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
  pane.keys("C-c");
  pane.expect_shell_restored("EXIT=130");
  EXPECT_NE(pane.screen().find("terminal-demo: przerwano klawiszami Ctrl-C"), std::string::npos) << pane.screen();
}

int read_pid(const std::filesystem::path& file) {
  int pid = 0;
  for (int i = 0; i < 500 && pid == 0; ++i) {
    std::ifstream in(file);
    in >> pid;
    if (pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pid;
}

TEST(TerminalInTmux, TerminatingSignalsAndCrashesRestoreTheTerminal) {
  struct Case {
    int sig;
    const char* name;
    int status;  // as the shell reports a program ended by the signal
  };
  const Case cases[] = {
      {SIGTERM, "SIGTERM", 143},
      {SIGINT, "SIGINT", 130},
      {SIGHUP, "SIGHUP", 129},
      {SIGQUIT, "SIGQUIT", 131},
      {SIGSEGV, "SIGSEGV, as a crash raises it", 139},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxPane pane(80, 25);
    pane.type_line("ulimit -c 0; cd " + pane.dir().string());
    const auto pid_file = pane.dir() / "pid";
    // bash gives up a command list whose program SIGINT ended: the status is asked for after.
    pane.start_demo("COLORTERM=truecolor", "--pid-file " + pid_file.string(), false);
    ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
    const int pid = read_pid(pid_file);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, c.sig), 0);
    ASSERT_TRUE(pane.wait_for([&](const std::string&) { return pane.format("#{alternate_on}") == "0\n"; }));
    pane.type_line("echo EXIT=$?");
    pane.expect_shell_restored("EXIT=" + std::to_string(c.status));
  }
}

TEST(TerminalInTmux, AStopAndContinueGivesTheTerminalBackAndRedrawsAfter) {
  TmuxPane pane(80, 25);
  const auto pid_file = pane.dir() / "pid";
  // The shell would go on to the next command when the job stops: fg reports the status instead.
  pane.start_demo("COLORTERM=truecolor", "--pid-file " + pid_file.string(), false);
  ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
  const int pid = read_pid(pid_file);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(pane.wait_for_text("Stopped")) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on}"), "0\n");
  EXPECT_NE(pane.screen().find("BEFORE-MARK"), std::string::npos);
  pane.type_line("fg; echo EXIT=$?");
  ASSERT_TRUE(pane.wait_for_text(title)) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on}"), "1\n");
  pane.keys("Right");
  EXPECT_TRUE(pane.wait_for_text("key: 00 4D")) << pane.screen();
  pane.keys("Escape");
  pane.expect_shell_restored("EXIT=0");
}

TEST(TerminalInTmux, NoTerminalIsAOneLineErrorAndStatusOne) {
  TmuxPane pane(80, 25);
  pane.type_line("terminal-demo </dev/null; echo EXIT=$?");
  EXPECT_TRUE(pane.wait_for_text("EXIT=1")) << pane.screen();
  EXPECT_NE(pane.screen().find("terminal-demo: wejście i wyjście standardowe muszą być terminalem"), std::string::npos);
  pane.type_line("terminal-demo | cat; echo PIPE=${PIPESTATUS[0]}");
  EXPECT_TRUE(pane.wait_for_text("PIPE=1")) << pane.screen();
}

TEST(TerminalInTmux, ThePictureQuestionLeavesThePaneAloneAndTextCellsAreChosen) {
  TmuxPane pane(80, 25);
  // Each command ends with a mark of its own, so a wait cannot match the one before it while the
  // next clear is still on its way.
  const std::string pane_title = pane.format("#{pane_title}");
  // As tmux starts programs (TMUX set), and as a program started without it sees tmux (its TERM).
  pane.type_line(std::string("TMUX=/tmp/s,1,0 ") + VIEWER_EXECUTABLE + " --probe; echo FIRST=$?");
  EXPECT_TRUE(pane.wait_for_text("FIRST=0")) << pane.screen();
  EXPECT_NE(pane.screen().find("graphics: text (inside tmux)"), std::string::npos) << pane.screen();
  pane.type_line("clear; " + std::string(VIEWER_EXECUTABLE) + " --probe; echo SECOND=$?");
  EXPECT_TRUE(pane.wait_for_text("SECOND=0")) << pane.screen();
  EXPECT_NE(pane.screen().find("graphics: text (inside tmux)"), std::string::npos) << pane.screen();
  // Without the kitty query, which tmux takes for the pane's title.
  EXPECT_EQ(pane.format("#{pane_title}"), pane_title);
  // Where nothing says tmux, all is asked, and tmux's own answers choose (DA1 ?1;2c, no sixel:
  // text; --probe waits up to 2 s for them).
  pane.type_line("clear; TERM=xterm-256color " + std::string(VIEWER_EXECUTABLE) + " --probe; echo THIRD=$?");
  EXPECT_TRUE(pane.wait_for_text("THIRD=0")) << pane.screen();
  EXPECT_NE(pane.screen().find("graphics: text ("), std::string::npos) << pane.screen();
  EXPECT_NE(pane.format("#{pane_title}").find("Gi=31"), std::string::npos)
      << "as a terminal, not a multiplexer, it was asked the kitty query, and tmux took it for a title";
}

TEST(TerminalInTmux, TheViewerRunsFromTheIssueFolderAndEndsCleanly) {
  TmuxPane pane(80, 25);
  pane.type_line("echo BEFORE-MARK");
  pane.type_line(std::string("cd ") + ISSUE_DIR + " && " + VIEWER_EXECUTABLE + "; echo EXIT=$?");
  // The title's prompt, any key, the table of contents with its Polish letters from brolik.fnt.
  ASSERT_TRUE(pane.wait_for_text("Naciśnij dowolny klawisz")) << pane.screen();
  pane.keys("x");
  ASSERT_TRUE(pane.wait_for_text("WSTĘPNIAKI:")) << pane.screen();
  ASSERT_TRUE(pane.wait_for_text("F1 - Pomoc")) << pane.screen();
  // An article and back, then leave with the yes of the exit question.
  pane.keys("Enter");
  ASSERT_TRUE(pane.wait_for_text("Przeglądanie atrykułu")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.wait_for_text("Przejrzenie arta")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.wait_for_text("Na pewno?")) << pane.screen();
  pane.keys("Enter");
  pane.expect_shell_restored("EXIT=0");
}

TEST(TerminalInTmux, TheViewerStartedAtAnArticleOpensItAndLeadsBackToItsMenu) {
  TmuxPane pane(80, 25);
  pane.type_line("echo BEFORE-MARK");
  pane.type_line(std::string("cd ") + ISSUE_DIR + " && " + VIEWER_EXECUTABLE + " --article 3.2; echo EXIT=$?");
  // Article 2 of section 3, its title in the frame's top row, with no key of the person's.
  ASSERT_TRUE(pane.wait_for_text("Przeglądanie atrykułu")) << pane.screen();
  ASSERT_TRUE(pane.wait_for_text("Ogień w trybie 13h")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.wait_for_text("Przejrzenie arta")) << pane.screen();
  // The menu at the article's section: its first article's title in the list.
  EXPECT_TRUE(pane.wait_for_text("Śnieżyca '99 - relacja")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.wait_for_text("Na pewno?")) << pane.screen();
  pane.keys("Enter");
  pane.expect_shell_restored("EXIT=0");
}

TEST(TerminalInTmux, TheViewerFindsItsIssueFromAnEmptyFolderAndNamesWhatAFolderLacks) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("brolik-empty-" + std::to_string(::getpid()));
  const std::filesystem::path part = empty / "part";
  std::filesystem::create_directories(part);
  for (const char* f : {"brolik.fnt", "brl1.dat", "brl2.dat", "brl3.dat", "brl4.dat", "brl5.dat", "brl6.dat"})
    std::filesystem::copy_file(std::filesystem::path(ISSUE_DIR) / f, part / f);
  TmuxPane pane(80, 25);
  pane.type_line("echo BEFORE-MARK");
  // No argument, in a folder without the issue: the build tree's issue beside the executable.
  pane.type_line("cd " + empty.string() + " && " + VIEWER_EXECUTABLE + "; echo EXIT=$?");
  ASSERT_TRUE(pane.wait_for_text("Naciśnij dowolny klawisz")) << pane.screen();
  pane.keys("x");
  ASSERT_TRUE(pane.wait_for_text("WSTĘPNIAKI:")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.wait_for_text("Na pewno?")) << pane.screen();
  pane.keys("Enter");
  pane.expect_shell_restored("EXIT=0");
  // A folder that lacks two files: each named before the screen opens, and the magazine runs.
  pane.type_line("clear; " + std::string(VIEWER_EXECUTABLE) + " part; echo EXIT=$?");
  ASSERT_TRUE(pane.wait_for_text("Naciśnij dowolny klawisz")) << pane.screen();
  pane.keys("x");
  ASSERT_TRUE(pane.wait_for_text("WSTĘPNIAKI:")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.wait_for_text("Na pewno?")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.wait_for_text("EXIT=0")) << pane.screen();
  const std::string after = pane.screen();
  EXPECT_NE(after.find("viewer: brak pliku brl7.dat w folderze " + part.string()), std::string::npos) << after;
  EXPECT_NE(after.find("viewer: brak pliku brl8.dat w folderze " + part.string()), std::string::npos) << after;
  EXPECT_EQ(after.find("brl6.dat"), std::string::npos) << after;
  std::filesystem::remove_all(empty);
}

TEST(TerminalInTmux, TheKitDemoRunsEveryDemonstrationAndEndsCleanly) {
  TmuxPane pane(80, 25);
  pane.type_line("echo BEFORE-MARK");
  pane.type_line(std::string("cd ") + ISSUE_DIR + " && COLORTERM=truecolor " + KIT_DEMO_EXECUTABLE + "; echo EXIT=$?");
  ASSERT_TRUE(pane.wait_for_text("Brolik 7 - zestaw ekranowy w akcji")) << pane.screen();
  // Each demonstration from the list in turn: Enter on it, a look, the keys it takes, Esc.
  struct Step {
    int downs;
    const char* keys;  // send-keys arguments, one call each
    const char* shows;
  };
  const Step steps[] = {
      {0, "", "╘═════════════ż"},                         // frames: style 3 ends in a Polish letter
      {1, "Insert Right Down", "kolumna 16, wiersz 07"},  // windows
      {2, "Right Enter", "Odpowiedź: NIE"},               // confirm
      {3, "Space", "═ Do środka ═"},                      // message boxes
      {4, "PageDown", "pion: 10 z 99"},                   // scroll bars
      {5, "-l żółw|Enter", "Przyjęto: «żółw»"},           // line editor
      {6, "", "═ Indeks numeru ═"},                       // progress bar, to its end
      // Palette fade: its own note, not its name, which the list shows too. Seen in the list, the
      // Esc went out at once and reached the terminal together with the next step's first Down:
      // Esc before a key's sequence, in one read, is that key with Alt, and the Down was lost.
      {7, "Enter", "fade od poziomu 64 do 0"},
      {8, "", "▀▀▀▀▀▀▀▀▀▀"},  // the picture, as half blocks
  };
  ASSERT_TRUE(pane.wait_for_text("Każdy pokaz")) << pane.screen();
  const std::string list = pane.screen();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shows);
    // What tells the demonstration opened must not be on the list's screen already.
    ASSERT_EQ(list.find(step.shows), std::string::npos) << list;
    for (int i = 0; i < step.downs; ++i) pane.keys("Down");
    pane.keys("Enter");
    std::string keys = step.keys;
    for (std::size_t at = 0; !keys.empty() && at != std::string::npos;) {
      std::size_t bar = keys.find('|', at);
      pane.keys(keys.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
      at = bar == std::string::npos ? bar : bar + 1;
    }
    ASSERT_TRUE(pane.wait_for_text(step.shows)) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.wait_for([](const std::string& s) {
      return s.find("Brolik 7 - zestaw ekranowy w akcji") != std::string::npos &&
             s.find("Każdy pokaz") != std::string::npos;
    })) << pane.screen();
  }
  pane.keys("Escape");
  pane.expect_shell_restored("EXIT=0");
}

}  // namespace
