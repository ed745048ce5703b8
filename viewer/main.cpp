#include <new>

#include "kit/cells.h"
#include "kit/fonts.h"
#include "kit/keys.h"
#include "kit/palette.h"
#include "machine/pc.h"
#include "viewer/game/game.h"
#include "viewer/issue_files.h"
#include "viewer/menu.h"
#include "viewer/screens.h"
#include "viewer/viewer.h"

void startup() {
  seed_random();
  clear_screen();
  set_cursor(0);
  load_font_file(issue_files[0]);
}

void free_line_buffer() {
  pc::mem_free(line_text);
  line_text = nullptr;
  pc::mem_free(line_offsets);
  line_offsets = nullptr;
}

void shutdown() {
  free_line_buffer();
  set_text_mode();
}

int viewer::main() {
  startup();
  title_screen();
  main_menu();
  shutdown();
  return 0;
}

// What DOS's loader gave a program: its data as the executable held it, so no pointer is left
// over from a run before (DOS took back what they pointed to when that run ended).
void before_main() {
  line_text = nullptr;
  line_offsets = nullptr;
  game_window = nullptr;
  new (&screen_palette) Palette(16);
  load_polish_glyphs();
}

void after_main() { screen_palette.~Palette(); }

int run_viewer(int, char**) {
  before_main();
  viewer::main();
  after_main();
  return 0;
}
