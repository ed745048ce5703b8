#!/usr/bin/env bash
# The layers of the tree, as its #include lines show them. Prints each include that crosses a
# layer the wrong way and fails when there is one.
#   - The programs (kit/, viewer/, kit_demo/, glipar/, data/) reach the machine only through
#     machine/pc.h, the code page tables and host_file.h (fopen for regular files only); their
#     executables' frontend_*.cpp files are where a frontend is chosen.
#   - The machine (machine/, outside frontends/) knows no frontend and none of the programs.
#   - A frontend's folder uses the shared core (realtime/, run_program.h) and no other frontend.
#   - The real-time core uses no host library, no POSIX and no threads (a browser build links it).
set -uo pipefail
cd "$1" || exit 2
bad=0
report() {
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    echo "$2: $line"
    bad=1
  done <<<"$1"
}

programs=$(git ls-files 'kit/*' 'viewer/*' 'glipar/*' 'data/*' 'kit_demo/*' | grep -E '\.(h|cpp)$' | grep -v '/frontend_[a-z_]*\.\(h\|cpp\)$')
report "$(grep -Hn '#include "machine/' $programs | grep -v '"machine/\(pc\|codepage\|utf8\|host_file\)\.h"')" "a program reaches past pc.h"

machine=$(git ls-files 'machine/*.h' 'machine/*.cpp' | grep -v '^machine/frontends/')
report "$(grep -Hn '#include "\(machine/frontends\|kit\|viewer\|glipar\|data\|tools\)/' $machine)" "the machine knows a frontend or a program"

for dir in $(git ls-files 'machine/frontends/*' | cut -d/ -f3 | grep -v '\.' | sort -u); do
  files=$(git ls-files "machine/frontends/$dir/*" | grep -E '\.(h|cpp)$')
  [ -n "$files" ] || continue
  report "$(grep -Hn '#include "machine/frontends/' $files | grep -v "\"machine/frontends/\($dir/\|realtime/\|run_program\.h\)")" "a frontend uses another"
  report "$(grep -Hn '#include "\(kit\|viewer\|glipar\|data\|tools\)/' $files)" "a frontend uses a program"
done

realtime=$(git ls-files 'machine/frontends/realtime/*' | grep -E '\.(h|cpp)$')
report "$(grep -Hn '#include <\(SDL[^>]*\|unistd\.h\|poll\.h\|pthread\.h\|thread\|mutex\|condition_variable\|sys/[^>]*\|emscripten[^>]*\)>' $realtime)" "the real-time core uses a host's library"

[ $bad = 0 ] && echo "ok: the layers hold"
exit $bad
