// The console host: the machine shown on the Linux virtual console it runs on, in real time, as
// exactly as the console can show it.
//
// A host of the real-time core (realtime_host.h), which keeps the time, decides when to present
// and sleeps here in ppoll(), which wakes for the keyboard's bytes, for the kernel's word that
// the console is to be let go or is back, and for a blink phase change of what is on the screen.
//
// At each present the host looks at what the monitor shows once (machine/monitor.h); the change
// tracker (machine/change_tracker.h) says what of it changed; it wakes for a blink phase change
// of what it shows (the console flashes its own cursor).
//
// Text mode. The font RAM is the console's font (console_font.h: nine dots wide where the console
// takes it, else eight; loaded again whenever the program loads glyphs), the attribute palette
// and the DAC are the console's sixteen colours (console_palette.h, so fades and every palette
// change are the console's colours changing, and the cells drawn in a changed colour are written
// again), and the cells go through /dev/vcsaN as they change (console_frame.h for blink and the
// cursor), the 80x25 screen centred on a larger console, the margins in colour 0.
//
// Mode 0x13. Where /dev/fb0 can be opened, the console is put in KD_GRAPHICS and the VGA's
// 320x200 picture drawn there (framebuffer.h), the rows that changed; back in text mode the
// console draws its text again and every cell is written anew. Without a framebuffer the
// picture is shown as cells of upper-half blocks (picture_cells.h), as the terminal host shows
// it.
//
// Keys. The keyboard is raw: its set-1 bytes go through RawKeys (raw_keys.h) to KeyInput, the
// path the window's keys take, so a program's own interrupt 9 handler gets the bytes a PC's
// controller gave. Alt+F1 ... Alt+F12 (and with Ctrl) switch consoles, which the host asks the
// kernel for; the console is then given back (console_session.h) and let go, every key held is
// released in the machine, nothing is drawn while away, and all is taken and drawn again when it
// is back.
//
// The speaker sounds through the console's beeper (KIOCSOUND). Console output is kept and written
// to standard output as UTF-8 once the console is given back (finish()).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hosts/realtime/key_input.h"
#include "hosts/realtime/realtime_host.h"
#include "hosts/vt/console_frame.h"
#include "hosts/vt/console_session.h"
#include "hosts/vt/framebuffer.h"
#include "hosts/vt/raw_keys.h"
#include "machine/change_tracker.h"
#include "machine/live_raster.h"
#include "machine/monitor.h"

namespace hosts::vt {

struct VtOptions {
  const char* framebuffer = "/dev/fb0";  // nullptr: mode 0x13 always as cells
};

class VtHost : public realtime::RealtimeHost {
 public:
  // Takes over the console on `fd` (throws NotAConsole, or std::runtime_error when its screen
  // cannot be written).
  explicit VtHost(int fd = 0, const VtOptions& options = {});

  void console_output(machine::Machine& m, std::string_view bytes) override;
  void speaker_changed(machine::Machine& m, std::uint32_t hz) override;

  // Gives the console back and writes the console output kept meanwhile.
  void finish();

 private:
  void pump(machine::Machine& m, std::int64_t timeout_us) override;
  bool present(machine::Machine& m) override;
  std::uint64_t next_wake_us(const machine::Machine& m) const override;

  void present_text();
  void present_picture();
  void present_picture_cells();
  // The look's font RAM as the console's font, at the width the console takes.
  void load_font();
  void leave_graphics();
  void switch_events(machine::Machine& m);
  // Writes the cells of shown_ flagged in `which` (all of them for none) to the console.
  void write_cells(const std::array<bool, screen_cells>* which);

  ConsoleSession session_;
  Framebuffer framebuffer_;
  RawKeys raw_keys_;
  realtime::KeyInput input_;
  machine::MonitorState look_;                // the look at each present, kept for its storage
  machine::ChangeTracker changes_;            // what the text mode's looks changed
  machine::LiveRaster raster_;                // mode 0x13's picture, and what its looks changed
  ConsoleScreen shown_;                       // what the console holds of ours
  ConsoleCursor cursor_;                      // the cursor as the console was last told it
  std::array<bool, screen_cells> writing_{};  // the cells a present writes
  bool redraw_ = true;                        // the console shows nothing of ours: everything is drawn anew
  bool font_shown_ = false;                   // the console holds the font RAM of generation font_generation_
  std::uint32_t font_generation_ = 0;
  int font_width_ = 0;          // 9 or 8 once chosen; -1: the console takes neither (its own font stays)
  int columns_ = 0, rows_ = 0;  // the console's size at the last drawing
  bool graphics_ = false;       // in KD_GRAPHICS, the picture in the framebuffer
  bool picture_cells_ = false;  // the console shows mode 0x13 as cells
  std::string console_output_;
};

}  // namespace hosts::vt
