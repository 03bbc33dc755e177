#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, checks
# formatting, runs every test (window tests under Xvfb) and the benchmarks once in a short mode.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

# Generated pack files must be what their tables make (tools/packgen/build.py writes them).
python3 tools/packgen/build.py --check

BUILD=${QM_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_SKIP_COMPONENTS=""
cmake --build "$BUILD" -j"$(nproc)"

bash tools/check-format.sh

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300

echo "== benchmarks (short mode; figures only, never a failure on time)"
"$BUILD"/bench/runtime_bench --benchmark_min_time=0.01
for bench in shell_bench engine_bench ep1_story_bench ep2_bench ep3_bench ep4_bench startup_bench \
  whole_play_bench; do
  if [ -x "$BUILD/bench/$bench" ]; then
    "$BUILD/bench/$bench" --benchmark_min_time=0.01
  fi
done
