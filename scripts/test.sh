#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors and runs every test, while the sanitizer build
# and a release build with warnings as errors build beside them; then the unit tests again under the
# sanitizers, and last the release build's result.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)

# The Debug build compiles everything, the tests too, with warnings as errors.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Debug -DSLUMBERIA_WERROR=ON -DSLUMBERIA_TESTS=ON >/dev/null
cmake --build "$top/build" -j"$jobs"

# Two builds run while the tests below run, at the lowest priority and with half the jobs, so that
# on a busy machine the tests keep the processors they need; each into a log of its own that is
# shown when it fails; a run that stops early stops them too.
# - The optimiser sees what the Debug build does not: a release build of the programs and tools
#   that warns fails the run. The tests are left out of it; the Debug build has compiled them.
# - The sanitizer build, of only the unit tests (and what they need), which run once it is done;
#   with all the jobs, since the run waits for it once the tests are done.
cmake -S "$top" -B "$top/build-strict" -DCMAKE_BUILD_TYPE=Release -DSLUMBERIA_WERROR=ON -DSLUMBERIA_TESTS=OFF >/dev/null
cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSLUMBERIA_SANITIZE=ON -DSLUMBERIA_TESTS=ON >/dev/null
beside() { # beside LOG COMMAND...: runs the command in the background, niced, into LOG
  local log=$1
  shift
  setsid -w nice -n 19 "$@" >"$log" 2>&1 &
}
beside "$top/build-strict/build.log" cmake --build "$top/build-strict" -j"$(((jobs + 1) / 2))"
strict=$!
beside "$top/build-asan/build.log" cmake --build "$top/build-asan" -j"$jobs" --target unit_tests
asan=$!
trap 'kill -- -$strict -$asan 2>/dev/null || true' EXIT
# Waits for a build started beside the tests; shows its log and fails the run when it failed.
finish() { # finish PID LOG WHAT
  if ! wait "$1"; then
    cat "$2"
    echo "$3" >&2
    exit 1
  fi
}

(cd "$top/build" && ctest -j"$jobs" --output-on-failure --no-tests=error)

# The sanitizer tests come next: what is left of their build no longer waits behind anything
# (raising a priority takes root; elsewhere it goes on as it is).
renice -n 0 -g "$asan" >/dev/null 2>&1 || true
finish "$asan" "$top/build-asan/build.log" "The sanitizer build failed."
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest -j"$jobs" --output-on-failure --no-tests=error)

finish "$strict" "$top/build-strict/build.log" "The release build failed: with -Werror a compiler warning is an error."
echo "The release build in build-strict/ has no warnings."
