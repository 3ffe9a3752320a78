# Shared by test.sh and monkey.sh: the second build, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in its own folder build-asan/. Any report ends the program
# that made it with a non-zero status; leaks inside system libraries are suppressed by
# tests/sanitizers/lsan.supp, which names them.

SANITIZER_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# sanitizer_environment REPO: the options every sanitized program runs with.
sanitizer_environment() {
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$1/tests/sanitizers/lsan.supp:print_suppressions=0"
}

# build_sanitized REPO TARGET...: configures build-asan (once) and builds the targets in it.
build_sanitized() {
  local repo=$1
  shift
  sanitizer_environment "$repo"
  cmake -S "$repo" -B "$repo/build-asan" -DKEYFOX_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS=$SANITIZER_FLAGS" "-DCMAKE_EXE_LINKER_FLAGS=$SANITIZER_FLAGS" \
    "-DCMAKE_CXX_COMPILER_LAUNCHER=$(compiler_launcher)" >/dev/null
  cmake --build "$repo/build-asan" -j"$(nproc)" --target "$@"
}
