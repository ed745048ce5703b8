/*
 * Runs the kit's yes/no question over and over, then one message box in three alignments. Each
 * dialog waits for its own key, and the loop around it reads key_code afterwards to learn whether
 * Esc ended it.
 */
#include "kit/dialogs.h"
#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit_demo/kit_demo.h"

void show_confirm() {
  draw_backdrop(" Pytanie TAK/NIE "_cp, "~\x1B\x1A~ zmień   ~Enter~ wybierz   ~T~ tak   ~N~ nie   ~Esc~ powrót"_cp);
  put_note(3, " confirm pyta i czeka na odpowiedź; Esc odpowiada NIE i kończy pokaz "_cp);
  for (;;) {
    std::uint8_t yes = confirm("Zapisać zmiany?"_cp);
    // Esc answers no just as N does, so the return value cannot tell them apart; key_code is
    // tested before an answer is shown.
    if (key_code == 27) break;
    put_note(18, yes ? " Odpowiedź: TAK "_cp : " Odpowiedź: NIE "_cp);
  }
  text_attr = 0x07;
}

void show_message_boxes() {
  draw_backdrop(" Komunikaty: do lewej, środka, prawej "_cp, "~dowolny klawisz~ następny   ~Esc~ powrót"_cp);
  put_note(3, " message_box w trzech wyrównaniach "_cp);
  const char letters[3] = {'l', 'c', 'r'};
  const char* const titles[3] = {" Do lewej "_cp, " Do środka "_cp, " Do prawej "_cp};
  const std::uint8_t attrs[3] = {0x1E, 0x2F, 0x4E};
  for (int i = 0; i < 3; ++i) {
    message_box(attrs[i], letters[i], titles[i], "Brolik 7, styczeń 2000"_cp, "zestaw ekranowy"_cp,
                "wiersze różnej długości"_cp, "i jeden"_cp);
    if (!key_extended && key_code == 27) break;
  }
  text_attr = 0x07;
}
