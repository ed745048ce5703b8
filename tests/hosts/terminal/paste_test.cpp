// Pasting into the terminal host on a pseudo-terminal, with libvterm as the terminal: the
// host asks for bracketed paste, so libvterm brackets what is pasted, and a pasted line end
// is Enter (0D) rather than Ctrl+J (0A); typed Polish text keeps the spaces between its letters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_host.h"
#include "machine/machine.h"
#include "tests/support/poll_until.h"

namespace {

void append_output(const char* bytes, std::size_t len, void* user) {
  static_cast<std::string*>(user)->append(bytes, len);
}

class PasteTest : public ::testing::Test {
 protected:
  PasteTest() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("no pty");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    vterm_set_utf8(vt_.get(), 1);
    vterm_screen_reset(vterm_obtain_screen(vt_.get()), 1);
    vterm_output_set_callback(vt_.get(), append_output, &to_program_);
  }
  ~PasteTest() override {
    ::close(master_);
    ::close(slave_);
  }

  // What the program has sent reaches the terminal, and what the terminal answers goes back.
  void exchange() {
    const std::string sent = test::available_bytes(master_);
    seen_ += sent;
    vterm_input_write(vt_.get(), sent.data(), sent.size());
    if (!to_program_.empty()) {
      ASSERT_EQ(::write(master_, to_program_.data(), to_program_.size()), static_cast<ssize_t>(to_program_.size()));
      to_program_.clear();
    }
  }
  // The DOS bytes of the next `count` keys, waiting on the machine's clock at most 3 s for them.
  std::vector<int> keys(machine::Machine& m, std::size_t count) {
    for (int i = 0; i < 300 && m.keyboard().queued() < count; ++i) m.delay_ms(10);
    std::vector<int> out;
    while (m.keyboard().has_byte()) out.push_back(m.keyboard().pop());
    return out;
  }

  int master_ = -1, slave_ = -1;
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_{vterm_new(25, 80), vterm_free};
  std::string to_program_;
  std::string seen_;
};

TEST_F(PasteTest, APastedLineEndArrivesAsEnter) {
  hosts::terminal::TerminalHost host(hosts::terminal::TerminalSetup{}, slave_, slave_);
  machine::Machine m(host);
  m.delay_ms(20);
  exchange();
  EXPECT_NE(seen_.find("\x1b[?2004h"), std::string::npos) << "bracketed paste is not asked for";
  vterm_keyboard_start_paste(vt_.get());
  to_program_ += "a\nb";
  vterm_keyboard_end_paste(vt_.get());
  exchange();
  EXPECT_EQ(keys(m, 3), (std::vector<int>{0x61, 0x0D, 0x62}));
}

TEST_F(PasteTest, TypedPolishTextKeepsItsSpaces) {
  hosts::terminal::TerminalHost host(hosts::terminal::TerminalSetup{}, slave_, slave_);
  machine::Machine m(host);
  m.delay_ms(20);
  exchange();
  to_program_ += "ż ó";
  exchange();
  EXPECT_EQ(keys(m, 3), (std::vector<int>{0xBE, 0x20, 0xA2}));
}

}  // namespace
