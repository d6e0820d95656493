#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors, then runs every test at once: the unit tests
# and the end-to-end scripts, the sanitizer build followed by its tests, and a release build with
# warnings as errors. The two builds beside the tests write logs of their own, shown at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)

# The Debug build compiles everything, the tests too, with warnings as errors.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Debug -DSLUMBERIA_WERROR=ON -DSLUMBERIA_TESTS=ON >/dev/null
cmake --build "$top/build" -j"$jobs"
cmake -S "$top" -B "$top/build-strict" -DCMAKE_BUILD_TYPE=Release -DSLUMBERIA_WERROR=ON -DSLUMBERIA_TESTS=OFF >/dev/null
cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSLUMBERIA_SANITIZE=ON -DSLUMBERIA_TESTS=ON >/dev/null

# Two parts run beside the tests of the Debug build, each in a process group of its own (a run that
# stops early stops them both), into its log:
# - the sanitizer build of the unit tests (and only what they need), then those tests;
# - a release build of the programs and tools: the optimiser sees what the Debug build does not, and
#   a warning there fails the run. The tests are left out of it; the Debug build compiled them.
logs="$top/build/test-logs"
mkdir -p "$logs"
declare -A part_pid=()
beside() { # beside NAME COMMAND...: runs the command in the background into $logs/NAME.log
  local name=$1
  shift
  setsid -w "$@" >"$logs/$name.log" 2>&1 &
  part_pid[$name]=$!
}
stop_parts() {
  local pid
  for pid in "${part_pid[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}
trap stop_parts EXIT
beside sanitizer bash -c 'cmake --build "$1" -j"$2" --target unit_tests && echo "The sanitizer build is done." &&
  cd "$1" && ASAN_OPTIONS=detect_leaks=0 ctest -j"$2" --output-on-failure --no-tests=error' - "$top/build-asan" "$jobs"
beside release cmake --build "$top/build-strict" -j"$(((jobs + 1) / 2))"

# The tests of the Debug build: the end-to-end scripts all at once, as they spend their time waiting
# for their programs (which run a little below the usual priority, tests/e2e/lib.sh); the unit
# tests one a processor, as each one computes. The unit tests take a slot each of the processors
# listed here.
printf '{"version": {"major": 1, "minor": 0}, "local": [{"processors": [{"id": "all", "slots": %d}]}]}\n' \
  "$jobs" > "$logs/processors.json"
failed=()
(cd "$top/build" && ctest -j 64 --resource-spec-file "$logs/processors.json" --output-on-failure --no-tests=error) ||
  failed+=("the tests of the Debug build")

# The parts beside, in turn: the log of each, whole for the tests and only on failure for the build.
finish() { # finish NAME WHAT-FAILED SHOW-LOG
  local status=0
  wait "${part_pid[$1]}" || status=$?
  unset "part_pid[$1]"
  if ((status != 0)) || [[ $3 == always ]]; then
    echo
    echo "---- $1 ($logs/$1.log)"
    cat "$logs/$1.log"
  fi
  ((status == 0)) || failed+=("$2")
}
finish sanitizer "the sanitizer build or its tests" always
finish release "the release build: with -Werror a compiler warning is an error" on-failure
trap - EXIT

if ((${#failed[@]})); then
  printf 'Failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "Every test passed, and the release build in build-strict/ has no warnings."
