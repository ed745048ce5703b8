// A program started on a pseudo-terminal of its own (its controlling terminal, standard input and
// output; standard error into a file), as a terminal would start it, and the terminal's side of
// it: the master, read by a thread that answers the device attributes and status requests as a
// terminal does (and the cell size question, CSI 16 t, with what it is given), until told to
// stop answering or to stop reading altogether. The program is ended by its process id on every
// way out of the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

class PtyChild {
 public:
  // `env`: NAME=value entries the child gets in place of the test's own of that name, or "NAME"
  // alone to leave it out. `cell_size_answer`: what CSI 16 t is answered with ("": nothing).
  PtyChild(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& err_file,
           const std::string& cell_size_answer = "")
      : cell_size_answer_(cell_size_answer) {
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
  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  std::string all() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_;
  }
  int status_answers() const { return status_answers_; }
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
    char buf[65536];
    std::size_t scanned = 0;
    while (!stop_) {
      if (!reading_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      pollfd p{master_, POLLIN, 0};
      ::poll(&p, 1, 10);
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      got_.append(buf, static_cast<std::size_t>(n));
      // Questions whole in what has come (one may straddle two reads): ESC [ c, ESC [ 5 n and
      // ESC [ 1 6 t.
      std::string answers;
      for (std::size_t at = scanned; (at = got_.find("\x1b[", at)) != std::string::npos; ++at) {
        if (at + 3 > got_.size() || (got_[at + 2] == '5' && at + 4 > got_.size()) ||
            (got_[at + 2] == '1' && at + 5 > got_.size()))
          break;
        scanned = at + 1;
        if (!answering_) continue;
        if (got_[at + 2] == 'c') answers += "\x1b[?62;22c";
        if (got_.compare(at + 2, 3, "16t") == 0) answers += cell_size_answer_;
        if (got_.compare(at + 2, 2, "5n") == 0) {
          answers += "\x1b[0n";
          ++status_answers_;
        }
      }
      if (!answers.empty() && ::write(master_, answers.data(), answers.size()) > 0)
        last_answer_ = std::chrono::steady_clock::now();
    }
  }

  const std::string cell_size_answer_;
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

// A program that asks the terminal's status requests, started again (at most `attempts` times)
// when it asked none within 10 s of its first output: on a loaded machine the answer to its
// start-up question may come after the question's 60 ms, and a program that found its terminal
// silent never asks. Once `answers` of them are answered; none when no start got so far.
inline std::unique_ptr<PtyChild> start_paced(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                             const std::string& err_file, int answers = 20, int attempts = 3,
                                             const std::string& cell_size_answer = "") {
  using namespace std::chrono;
  for (int i = 0; i < attempts; ++i) {
    auto child = std::make_unique<PtyChild>(argv, env, err_file, cell_size_answer);
    if (!child->started()) return nullptr;
    const auto start = steady_clock::now();
    while (child->running() && steady_clock::now() - start < seconds(60)) {
      if (child->status_answers() >= answers) return child;
      if (child->status_answers() == 0 && !child->all().empty() && steady_clock::now() - start > seconds(10)) break;
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
  return nullptr;
}

}  // namespace test
