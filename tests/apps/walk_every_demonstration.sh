#!/usr/bin/env bash
# kit-demo-script walks every demonstration from its list, in the issue folder, and each shows
# what it is about; Esc in the list then ends the demo.
set -euo pipefail
runner=$1
cd "$2"
script='
Enter snap Esc                                     # frames
Down Enter Ins Right Down snap Del Esc            # windows
Down Down Enter snap Right Enter Esc              # confirm
Down Down Down Enter snap Space Space Esc         # message boxes
Down Down Down Down Enter PgDn snap Esc           # scroll bars
Down Down Down Down Down Enter "żółw" snap Enter Esc   # line editor
Down Down Down Down Down Down Enter wait 500 snap wait 3000 Esc   # progress bar
Down Down Down Down Down Down Down Enter Enter wait 790 snap wait 1000 Esc   # palette fade
Down Down Down Down Down Down Down Down Enter wait 1500 snap Esc  # picture
wait 2000 Esc                                     # and the end, from the list
'
out=$(printf '%s\n' "$script" | "$runner" --text -)
for want in 'Styl 5' 'kolumna 16, wiersz 07' 'Zapisać zmiany?' 'Odpowiedź: NIE' 'Do środka' \
            'pion: 10 z 99' 'żółw' 'Przyjęto: «żółw»' 'Indeksowanie' 'Indeks numeru' \
            'Zanikanie palety' 'mode=19'; do
  grep -qF -- "$want" <<<"$out" || { echo "not shown: $want"; exit 1; }
done
last=$(grep '^--- snapshot' <<<"$out" | tail -1)
grep -q 'why=exit  mode=3' <<<"$last" || { echo "did not end from the list: $last"; exit 1; }
echo "ok: $(grep -c '^--- snapshot' <<<"$out") snapshots"
