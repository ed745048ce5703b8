// The counter panel and the tunes.
#include "kit/cells.h"
#include "kit/keys.h"
#include "machine/pc.h"
#include "viewer/game/rules.h"

void show_counters() {
  // Nothing is erased: within a game the counters only grow, and each game's labels, which end
  // in spaces, blank the previous game's numbers.
  text_attr = 0x0B;
  put_string(62, 15, number_text(score, 10, 0));
  text_attr = 0x0D;
  put_string(62, 17, number_text(lines, 10, 0));
  text_attr = 0x0E;
  put_string(62, 19, number_text(pieces, 10, 0));
}

void play_tune(const std::uint16_t* list) {
  // The speaker is not silenced between notes: they follow each other with no gap.
  do {
    pc::sound(*list);
    pc::delay(50);
  } while (*++list != 0);
  pc::nosound();
}
