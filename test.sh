#!/usr/bin/env bash
# Builds Tarvelo and runs every test: the test suite (CTest), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzz run.
# Installs what is missing on Debian first. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Build and test (Release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON \
      -DTARVELO_BUILD_BENCH=OFF > /dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE no_sanitizer

echo "== Fuzz the XML reader and writer (${TARVELO_FUZZ_SECONDS:-30} s)"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARVELO_FUZZ=ON > /dev/null
cmake --build build-fuzz -j "$jobs" --target xml_fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/seeds/* "$corpus"/
build-fuzz/fuzz/xml_fuzz -max_total_time="${TARVELO_FUZZ_SECONDS:-30}" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 "$corpus" 2>&1 | tail -n 5
echo "All tests passed."
