#!/usr/bin/env bash
# Builds the engine and its tests again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole suite, then with ThreadSanitizer and runs the tests of the threaded parts (the
# mixer, audio devices and drivers, the sound outputs and their timer) and of input. Any report
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export LIBGL_ALWAYS_SOFTWARE=1
xvfb=(xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp")

# Mesa and SDL keep allocations for the life of the process; leaks are not what this run checks.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# -O1 and line tables only: the engine's instrumented files build in about two thirds of the time of
# -O2 with full debug information, and reports still name the file and line.
quick=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
bash tools/build.sh build-asan -DENGINE_SANITIZE=ON -DENGINE_BENCH=OFF -DENGINE_WERROR=ON "${quick[@]}"
"${xvfb[@]}" ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake -S . -B build-tsan -G Ninja -DENGINE_TSAN=ON -DENGINE_BENCH=OFF -DENGINE_WERROR=ON "${quick[@]}"
cmake --build build-tsan -j "$(nproc)" --target test_audio test_platform_sound test_system test_platform
"${xvfb[@]}" ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" --timeout 600 \
  -L '^(audio|system|platform)$'
