// A program started on a pseudo-terminal of its own (its controlling terminal, standard input and
// output; standard error into a file), as a terminal would start it, and the terminal's side of
// it: the master, read by a thread that answers the start-up question's device attributes and
// cell size and the status requests as a terminal does (as TerminalAnswers says: what, and how
// late), until told to stop answering or to stop reading altogether. The program is ended by its process id
// on every way out of the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test {

// How the terminal answers.
struct TerminalAnswers {
  // To the device attributes request (ESC [ c) that ends the start-up question: all it answers
  // to that question. Empty: nothing.
  std::string startup = "\x1b[?62;22c";
  // To the cell size request (ESC [ 1 6 t) within the start-up question. Empty: nothing.
  std::string cell_size;
  bool status = true;  // ESC [ 0 n to each ESC [ 5 n
  // Each answer this long after its question was read, as over a far link.
  std::chrono::milliseconds delay{0};
  // The start-up answer, when late, not before the program's first frame (synchronized output
  // opened after the question) has come: it is later than the program's start whatever the load.
  bool after_first_frame = false;
};

class PtyChild {
 public:
  // `env`: NAME=value entries the child gets in place of the test's own of that name, or "NAME"
  // alone to leave it out.
  PtyChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& err_file,
           TerminalAnswers answers = {})
      : answers_(std::move(answers)) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const std::string& add : env) replaced = replaced || add.substr(0, add.find('=')) == name;
      if (!replaced) env_strings.push_back(entry);
    }
    for (const std::string& add : env)
      if (add.find('=') != std::string::npos) env_strings.push_back(add);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      // The child: only async-signal-safe work before exec.
      const int f = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (f >= 0) ::dup2(f, 2);
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      ::execve(args[0], args.data(), envp.data());
      ::_exit(127);
    }
    if (pid_ > 0) {
      ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
      thread_ = std::thread([this] { run(); });
    }
  }
  ~PtyChild() {
    if (running()) {
      ::kill(pid_, SIGKILL);
      wait_exit(std::chrono::seconds(10));
    }
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  bool started() const { return pid_ > 0; }
  int master() const { return master_; }
  pid_t pid() const { return pid_; }
  std::string all() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_;
  }
  int status_answers() const { return status_answers_; }
  // Where the output stood when the start-up answer was written; none before that.
  std::optional<std::size_t> startup_answered_at() {
    std::lock_guard<std::mutex> lock(mutex_);
    return startup_answered_at_;
  }
  // Whether the program's first frame came before the start-up answer was written.
  bool first_frame_before_answer() const { return first_frame_before_answer_; }
  // The terminal goes on reading but answers nothing more; or takes nothing more at all, as a
  // client stopped by SIGSTOP. When it last answered, on the steady clock.
  std::chrono::steady_clock::time_point stop_answering(bool and_reading) {
    std::lock_guard<std::mutex> lock(mutex_);
    answering_ = false;
    reading_ = !and_reading;
    return last_answer_;
  }
  void start_reading_again() { reading_ = true; }

  bool running() {
    if (status_) return false;
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == 0) return true;
    status_ = st;
    return false;
  }
  // The wait status once it ended within `limit`; none while it still runs.
  std::optional<int> wait_exit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (running()) {
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
  }

 private:
  void run() {
    using std::chrono::steady_clock;
    char buf[65536];
    std::size_t scanned = 0;
    std::optional<std::size_t> question_end;  // where the start-up question's DA1 request ended
    bool first_frame = false;
    while (!stop_) {
      if (!reading_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      pollfd p{master_, POLLIN, 0};
      ::poll(&p, 1, 10);
      const ssize_t n = ::read(master_, buf, sizeof buf);
      std::lock_guard<std::mutex> lock(mutex_);
      if (n > 0) got_.append(buf, static_cast<std::size_t>(n));
      // Questions whole in what has come (one may straddle two reads): ESC [ c, ESC [ 5 n and
      // ESC [ 1 6 t.
      for (std::size_t at = scanned; (at = got_.find("\x1b[", at)) != std::string::npos; ++at) {
        if (at + 3 > got_.size() || (got_[at + 2] == '5' && at + 4 > got_.size()) ||
            (got_[at + 2] == '1' && at + 5 > got_.size()))
          break;
        scanned = at + 1;
        const auto due = steady_clock::now() + answers_.delay;
        if (got_[at + 2] == 'c') {
          if (!question_end) question_end = at + 3;
          if (answering_ && !answers_.startup.empty()) owed_.push_back({due, answers_.startup, Answer::startup});
        }
        if (got_.compare(at + 2, 3, "16t") == 0 && answering_ && !answers_.cell_size.empty())
          owed_.push_back({due, answers_.cell_size, Answer::cell_size});
        if (got_.compare(at + 2, 2, "5n") == 0 && answering_ && answers_.status)
          owed_.push_back({due, "\x1b[0n", Answer::status});
      }
      if (question_end && !first_frame) first_frame = got_.find("\x1b[?2026h", *question_end) != std::string::npos;
      // The answers due, in the order asked.
      while (!owed_.empty() && answering_ && owed_.front().due <= steady_clock::now()) {
        const Owed& o = owed_.front();
        // The cell size is answered with the start-up question's other answers, and as late.
        const bool to_startup = o.kind != Answer::status;
        if (to_startup && answers_.delay.count() > 0 && answers_.after_first_frame && !first_frame) break;
        if (::write(master_, o.bytes.data(), o.bytes.size()) != static_cast<ssize_t>(o.bytes.size())) break;
        last_answer_ = steady_clock::now();
        if (o.kind == Answer::startup && !startup_answered_at_) {
          startup_answered_at_ = got_.size();
          first_frame_before_answer_ = first_frame;
        }
        if (o.kind == Answer::status) ++status_answers_;
        owed_.pop_front();
      }
    }
  }

  enum class Answer { startup, cell_size, status };
  struct Owed {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
    Answer kind;
  };

  TerminalAnswers answers_;
  std::deque<Owed> owed_;
  std::optional<std::size_t> startup_answered_at_;
  std::atomic<bool> first_frame_before_answer_{false};
  pid_t pid_ = -1;
  int master_ = -1;
  std::optional<int> status_;
  std::atomic<bool> stop_{false}, answering_{true}, reading_{true};
  std::atomic<int> status_answers_{0};
  std::mutex mutex_;
  std::string got_;
  std::chrono::steady_clock::time_point last_answer_ = std::chrono::steady_clock::now();
  std::thread thread_;
};

// A program that asks the terminal's status requests, once `answers` of them are answered (within
// 60 s); none when it ended or asked too few by then. `terminal`: how the terminal answers.
inline std::unique_ptr<PtyChild> start_paced(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                             const std::string& err_file, int answers = 20,
                                             TerminalAnswers terminal = {}) {
  using namespace std::chrono;
  auto child = std::make_unique<PtyChild>(argv, env, err_file, std::move(terminal));
  if (!child->started()) return nullptr;
  const auto start = steady_clock::now();
  while (child->running() && steady_clock::now() - start < seconds(60)) {
    if (child->status_answers() >= answers) return child;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return nullptr;
}

}  // namespace test
