# What the shell tests here share, sourced once their arguments are read: `check WHAT COMMAND...`
# runs the command and, when it fails, says so and goes on; $work is a scratch folder, removed
# when the test ends; the test ends with `exit "$fail"`.
fail=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; fail=1; fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
