#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/fonts.h"
#include "kit/keys.h"
#include "kit/pictures.h"
#include "kit_demo/kit_demo.h"
#include "machine/pc.h"

const char* const picture_file = "brolik7.gfx";

namespace {

const std::uint8_t fade_step_ms = 20;

}  // namespace

void show_picture() {
  Picture* picture = new (std::nothrow) Picture(picture_file);
  if (!picture) return;
  if (picture->status == 0) {
    draw_backdrop(" Obrazek Gfx w trybie 320x200 "_cp, "~dowolny klawisz~ powrót"_cp);
    message_box(0x4F, 'c', " Brak obrazka "_cp, "Nie ma pliku brolik7.gfx"_cp, "w bieżącym katalogu."_cp);
    text_attr = 0x07;
    delete picture;
    return;
  }
  // The kit draws into the 320x200 256-colour mode but leaves setting it to the caller. The
  // picture is drawn while the DAC still holds the text colours; the fade starts from black at
  // once, before any time passes, so they never show.
  pc::set_video_mode(0x13);
  picture->show(1);
  picture->fade(1, fade_step_ms);
  read_key();
  picture->fade(0, fade_step_ms);
  delete picture;
  // Mode 3 brings back the ROM font and the cursor: the Polish letters go in again.
  set_text_mode();
  load_polish_glyphs();
  set_cursor(0);
}
