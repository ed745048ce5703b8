// A program on the console host that hooks interrupt vector 9, as a DOS program with its own
// keyboard handler did, and keeps every byte its handler reads from port 0x60 until Esc is
// released; then it writes them, in hex, on its standard output. The test types keys with the
// monitor's sendkey and holds the bytes against those the window's keys send.
#include <cstdio>
#include <string>

#include "hosts/vt/run.h"
#include "machine/pc.h"

namespace {

std::string seen;
bool esc_released = false;

void keyboard_handler() {
  const std::uint8_t b = pc::inp(0x60);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02x ", b);
  seen += hex;
  if (b == 0x81) esc_released = true;
  pc::outp(0x20, 0x20);  // end of interrupt
}

int key_echo(int, char**) {
  seen.clear();
  esc_released = false;
  const pc::InterruptHandler old = pc::get_vector(9);
  pc::set_vector(9, keyboard_handler);
  pc::text_memory()[0] = 'K';  // something on the screen: the test waits for it before typing
  while (!esc_released) pc::delay(10);
  pc::set_vector(9, old);
  pc::write_stdout((seen + "\n").c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return hosts::vt::run_on_console("vt-key-echo", key_echo, argc, argv); }
