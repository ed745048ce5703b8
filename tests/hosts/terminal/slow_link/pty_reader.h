// The master side of a pseudo-terminal, read by a thread as a slow link would: at most
// `bytes_per_second` (41 bytes every 10 ms for 4096; 0: as fast as it comes), and, when asked
// to, answering each status request ESC [ 5 n with ESC [ 0 n once it has read it, as a terminal
// does, or `answer_delay_ms` after that, as the answers of a far or busy one come; and, when
// given a start-up answer, that to the device attributes request (ESC [ c) ending the start-up
// question, `startup_delay_ms` after it read the request.
#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class PtyReader {
 public:
  PtyReader(int master, std::size_t bytes_per_second, bool answers_status = false, int answer_delay_ms = 0,
            std::string startup_answer = {}, int startup_delay_ms = 0)
      : master_(master),
        rate_(bytes_per_second),
        answers_(answers_status),
        delay_(answer_delay_ms),
        startup_answer_(std::move(startup_answer)),
        startup_delay_(startup_delay_ms) {
    thread_ = std::thread([this] { run(); });
  }
  ~PtyReader() { stop(); }
  PtyReader(const PtyReader&) = delete;
  PtyReader& operator=(const PtyReader&) = delete;

  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::size_t bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_.size();
  }
  std::string all() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_;
  }
  // Where what it read stood when it wrote the start-up answer; npos before that.
  std::size_t startup_answered_at() {
    std::lock_guard<std::mutex> lock(mutex_);
    return startup_answered_at_;
  }
  // Answers read and not yet written back.
  bool owes_answers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !owed_.empty();
  }
  // Whether the pty holds bytes the reader has not taken yet.
  bool unread() const {
    int n = 0;
    return ::ioctl(master_, FIONREAD, &n) == 0 && n > 0;
  }
  // Until `bytes` has come (a generous bound for a loaded machine: `limit_ms`).
  bool wait_for(const std::string& bytes, int limit_ms) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (std::chrono::steady_clock::now() < limit) {
      if (all().find(bytes) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return all().find(bytes) != std::string::npos;
  }

 private:
  void run() {
    std::vector<char> buf(65536);
    const std::size_t room = rate_ ? (rate_ + 99) / 100 : buf.size();
    std::size_t scanned = 0;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      ::poll(&p, 1, 10);
      const ssize_t n = ::read(master_, buf.data(), room);
      if (n > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        got_.append(buf.data(), static_cast<std::size_t>(n));
        // Requests whole in what has come (one may straddle two reads).
        for (std::size_t at; answers_ && (at = got_.find("\x1b[5n", scanned)) != std::string::npos;) {
          owed_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_), "\x1b[0n"});
          scanned = at + 4;
        }
        if (got_.size() > scanned + 3) scanned = got_.size() - 3;
        if (!startup_answer_.empty() && !startup_asked_ && got_.find("\x1b[c") != std::string::npos) {
          startup_asked_ = true;
          owed_.push_back(
              {std::chrono::steady_clock::now() + std::chrono::milliseconds(startup_delay_), startup_answer_});
        }
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!owed_.empty() && owed_.front().due <= std::chrono::steady_clock::now() &&
               ::write(master_, owed_.front().bytes.data(), owed_.front().bytes.size()) ==
                   static_cast<ssize_t>(owed_.front().bytes.size())) {
          if (owed_.front().bytes == startup_answer_) startup_answered_at_ = got_.size();
          owed_.pop_front();
        }
      }
      if (rate_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  int master_;
  std::size_t rate_;
  bool answers_;
  int delay_;
  std::string startup_answer_;
  int startup_delay_;
  bool startup_asked_ = false;
  std::size_t startup_answered_at_ = std::string::npos;
  struct Owed {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
  };
  std::deque<Owed> owed_;  // each answer and when it is due
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string got_;
  std::thread thread_;
};

}  // namespace test
