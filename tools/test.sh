#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, checks
# formatting, runs every test (window tests under Xvfb), builds the code again with clang and runs
# the tests that need no packs, and runs the benchmarks once in a short mode.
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

# The same tree with clang, without sanitizers, in a build of its own: every library and tool,
# and the tests that need no packs (the rest would render every picture again for the packs).
echo "== clang"
CLANG_BUILD=${QM_CLANG_BUILD_DIR:-build-clang}
cmake -S . -B "$CLANG_BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE= -DQM_BUILD_BENCH=OFF
CLANG_TARGETS=(qm_game qpack qm-textfit gensound test_content test_display test_ep3 test_ep4_rules
  test_modules test_net test_pack test_player test_png_decode test_render test_services
  test_settings test_sound test_storage test_tween test_value test_xml)
cmake --build "$CLANG_BUILD" -j"$(nproc)" --target "${CLANG_TARGETS[@]}"
# A test program left unbuilt stands in CTest as <program>_NOT_BUILT.
ctest --test-dir "$CLANG_BUILD" --output-on-failure -j"$(nproc)" --timeout 300 \
  -E '_NOT_BUILT$|^(headless|qpack|i18n|gensound|window|packgen|sweep)_|^test_window$'

echo "== benchmarks (short mode; figures only, never a failure on time)"
"$BUILD"/bench/runtime_bench --benchmark_min_time=0.01
for bench in shell_bench engine_bench ep1_story_bench ep2_bench ep3_bench ep4_bench startup_bench \
  whole_play_bench; do
  if [ -x "$BUILD/bench/$bench" ]; then
    "$BUILD/bench/$bench" --benchmark_min_time=0.01
  fi
done
