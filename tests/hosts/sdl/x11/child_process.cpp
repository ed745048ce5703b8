#include "tests/hosts/sdl/x11/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_dir.h"

namespace test {

namespace {

void redirect(const std::string& path, int fd) {
  const int f = ::open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (f >= 0 && f != fd) {
    ::dup2(f, fd);
    ::close(f);
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The test's environment with the additions in place of what they name.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& add : options.env) replaced = replaced || add.rfind(name, 0) == 0;
    if (!replaced) env_strings.push_back(entry);
  }
  env_strings.insert(env_strings.end(), options.env.begin(), options.env.end());
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t test = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0]);
  if (pid_ == 0) {
    // The child: only async-signal-safe work before exec, and _exit on any failure.
    ::setpgid(0, 0);  // a group of its own, so a terminal's Ctrl-C to the tests reaches it only through us
    // It ends with the test however the test ends: ctest's timeout kills the test outright, and
    // no destructor runs then. The kernel sends SIGTERM when the (one) thread that started it is
    // gone; a test already gone before this line is seen by the parent having changed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != test) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    redirect(options.out, 1);
    redirect(options.err, 2);
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != options.keep_fd) ::close(fd);
    if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) ::_exit(126);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  if (!wait_exit(std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    wait_exit(std::chrono::seconds(5));
  }
}

// A child can be reaped only once, so the first result is kept and later calls answer from it; the
// destructor then sends no signal to a process id that may have been reused. SIGTERM gives 128 +
// 15 = 143, a failing waitpid -1.
bool ChildProcess::running() {
  if (status_) return false;
  int st = 0;
  const pid_t r = ::waitpid(pid_, &st, WNOHANG);
  if (r == 0) return true;
  status_ = r < 0 ? -1 : WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return false;
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (running()) {
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

std::string output_of(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      std::chrono::milliseconds limit) {
  TempDir dir;
  const std::string out = (dir.path() / "out").string();
  {
    // The inner scope ends the child, by signal if it outlived the limit, before the file is read.
    ChildProcess p(argv, ChildOptions{env, "", out, "", -1});
    p.wait_exit(limit);
  }
  std::ifstream f(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace test
