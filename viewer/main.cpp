#include <cstdlib>
#include <new>

#include "kit/cells.h"
#include "kit/fonts.h"
#include "kit/freed_on_unwind.h"
#include "kit/keys.h"
#include "kit/palette.h"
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
  std::free(line_text);
  line_text = nullptr;
  std::free(line_offsets);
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

void before_main() {
  new (&screen_palette) Palette(16);
  load_polish_glyphs();
}

void after_main() { screen_palette.~Palette(); }

int run_viewer(int, char**) {
  before_main();
  try {
    viewer::main();
  } catch (...) {
    // A run ended by a break (or stopped by its frontend) gives its memory back as DOS did: the
    // line buffer and a game window left open too (the original left them allocated), the screen
    // as it is.
    free_line_buffer();
    free_unseen(game_window);
    game_window = nullptr;
    after_main();
    throw;
  }
  after_main();
  return 0;
}
