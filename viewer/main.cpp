#include <cstdlib>

#include "kit/cells.h"
#include "kit/keys.h"
#include "viewer/issue_files.h"
#include "viewer/menu.h"
#include "viewer/screens.h"
#include "viewer/viewer.h"

void startup() {
  seed_random();
  clear_screen();
  set_cursor(0);
}

void shutdown() {
  std::free(line_text);
  line_text = nullptr;
  std::free(line_offsets);
  line_offsets = nullptr;
  set_text_mode();
}

int viewer::main() {
  startup();
  title_screen();
  main_menu();
  shutdown();
  return 0;
}

int run_viewer(int, char**) {
  viewer::main();
  return 0;
}
