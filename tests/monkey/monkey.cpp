// monkey SEED KEYS: the viewer in the current directory on the headless machine, fed KEYS seeded
// random keys (every key the magazine answers, Esc's question answered either way, the game, Tab
// through the colours, with random pauses between them). After every snapshot it checks that the
// screen holds only what the program could have drawn: no byte of the text segment past the
// 80x25 page and no byte of the frame-buffer segment past the 320x200 picture changed, the DAC
// in 6 bits, the mode 3 or 0x13. A run that the viewer ends (Esc, yes) goes on with a fresh
// viewer until the keys are used up. Prints "keys K runs R snapshots S" and exits 0, or says
// what broke and exits 1 (a crash or a leak the sanitizers see ends it too).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "hosts/headless/headless.h"
#include "hosts/start/host_files.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"
#include "viewer/viewer.h"

namespace {

// Keys and their weights: mostly moving around, sometimes a screen, now and then the exit dialog.
struct Key {
  const char* item;
  int weight;
};
const Key keys[] = {
    {"Up", 8},    {"Down", 10},    {"Left", 5},   {"Right", 5},  {"PgUp", 5},      {"PgDn", 5},
    {"Home", 3},  {"End", 3},      {"Enter", 8},  {"Esc", 7},    {"Tab", 3},       {"Space", 4},
    {"F1", 2},    {"F5", 2},       {"\"t\"", 1},  {"\"n\"", 2},  {"\"T\"", 1},     {"\"N\"", 2},
    {"\"x\"", 1}, {"Shift+F1", 1}, {"ext 27", 1}, {"byte 0", 1}, {"Backspace", 1}, {"\"ą\"", 1},
};

std::string random_script(std::mt19937& rng, int count) {
  int total = 0;
  for (const Key& k : keys) total += k.weight;
  std::uniform_int_distribution<int> pick(0, total - 1), pause(0, 9), wait_ms(1, 400);
  std::string script;
  for (int i = 0; i < count; ++i) {
    int p = pick(rng);
    const Key* k = keys;
    while (p >= k->weight) p -= (k++)->weight;
    // A pause now and then lets an animation run to some point before the next key.
    if (pause(rng) < 3) script += "wait " + std::to_string(wait_ms(rng)) + " ";
    if (pause(rng) == 0) script += "snap ";
    script += k->item;
    script += '\n';
  }
  return script;
}

std::string check(const machine::Machine& m) {
  const std::uint8_t* text = m.video().text_memory();
  for (int i = 4000; i < 0x10000; ++i)
    if (text[i] != 0) return "text segment byte " + std::to_string(i) + " past the page changed";
  const std::uint8_t* frame = m.video().frame_buffer();
  for (int i = 64000; i < 0x10000; ++i)
    if (frame[i] != 0) return "frame-buffer byte " + std::to_string(i) + " past the picture changed";
  for (int r = 0; r < 256; ++r) {
    machine::Rgb c = m.video().dac().reg(static_cast<std::uint8_t>(r));
    if (c.r > 63 || c.g > 63 || c.b > 63) return "DAC register " + std::to_string(r) + " past 6 bits";
  }
  if (m.video().mode() != 3 && m.video().mode() != 0x13) return "mode " + std::to_string(m.video().mode());
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: monkey SEED KEYS\n");
    return 2;
  }
  const unsigned long seed = std::strtoul(argv[1], nullptr, 10);
  const long wanted = std::strtol(argv[2], nullptr, 10);
  std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
  long keys_read = 0, snapshots = 0;
  int runs = 0;
  std::string failure;
  while (keys_read < wanted && failure.empty()) {
    const int count = static_cast<int>(std::min<long>(wanted - keys_read, 400));
    const hosts::headless::Script script = hosts::headless::parse_script(random_script(rng, count));
    hosts::headless::Headless host(script, 3600000);
    machine::Machine pc_machine(host, hosts::start::host_files());
    pc_machine.set_calendar_base(static_cast<std::uint32_t>(rng()));
    host.on_snapshot([&](const hosts::headless::Snapshot& s) {
      ++snapshots;
      if (failure.empty()) {
        std::string what = check(pc_machine);
        if (!what.empty()) failure = "run " + std::to_string(runs) + " snapshot " + std::to_string(s.n) + ": " + what;
      }
    });
    pc::Session session(pc_machine);
    char arg0[] = "viewer";
    char* args[] = {arg0, nullptr};
    int status = 0;
    try {
      try {
        run_viewer(1, args);
      } catch (const machine::ProgramBreak&) {
      }
      host.snapshot(pc_machine, "exit");
    } catch (const machine::RunStopped& stop) {
      status = stop.status;
    }
    if (status != 0 && failure.empty())
      failure =
          "run " + std::to_string(runs) + " stopped with status " + std::to_string(status) + ": " + host.stop_message();
    // A run the viewer ended before its script's end leaves the rest of its keys to the next one.
    long taken = 0;
    for (std::size_t i = 0; i < host.items_taken(); ++i)
      taken += script[i].kind == hosts::headless::ScriptItem::Kind::Key;
    keys_read += taken > 0 ? taken : 1;  // a run that takes no key still counts, so this ends
    ++runs;
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "monkey %lu: %s\n", seed, failure.c_str());
    return 1;
  }
  std::printf("keys %ld runs %d snapshots %ld\n", keys_read, runs, snapshots);
  return 0;
}
