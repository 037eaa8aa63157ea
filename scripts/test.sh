#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (Release in build/), then again under
# AddressSanitizer + UBSan (Debug in build-asan/), then runs each fuzz target briefly (clang, in
# build-fuzz/). Fails on any failure, sanitizer report or fuzzer finding.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vr_install_packages || exit 1

total_passed=0
total_failed=0
status=0

# run_suite NAME DIR CMAKE_OPTIONS...: build DIR and run its tests; adds to the totals.
run_suite() {
    local name="$1" dir="$2"
    shift 2
    local start=$SECONDS
    echo "== $name: building in ${dir#"$VR_ROOT"/} (logs in ${dir#"$VR_ROOT"/}/*.log)"
    if ! VR_KEEP_GOING=1 vr_build "$dir" "$@"; then
        status=1
        echo "== $name: the build failed; running the tests that did build"
    fi
    local log="$dir/ctest.log"
    (cd "$dir" && ctest --output-on-failure --timeout 300 -j "$(nproc)") >"$log" 2>&1
    local rc=$?
    # "100% tests passed, 0 tests failed out of 42"
    local summary passed=0 failed=0
    summary="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
    if [ -n "$summary" ]; then
        failed="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")"
        passed=$(($(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary") - failed))
    elif [ $rc -ne 0 ]; then
        failed=1  # ctest itself failed without a summary
    fi
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
    if [ $rc -ne 0 ] || [ "$failed" -ne 0 ]; then
        status=1
        echo "== $name: FAILED ($passed passed, $failed failed, $((SECONDS - start)) s)"
        # The failed tests, then what went wrong in them: assertion failures with their values, and
        # the headline of each sanitizer report. Everything else stays in the log.
        sed -n '/The following tests FAILED/,/Errors while running CTest/p' "$log" | grep -v 'Errors while'
        local reasons
        reasons="$({
            grep -E -A 5 ': Failure$' "$log" | head -n 60
            grep -E -A 10 'ERROR: (Address|Leak)Sanitizer' "$log" | cut -c 1-200 | head -n 24
            grep -E 'runtime error:' "$log" | head -n 10
        } || true)"
        if [ -n "$reasons" ]; then echo "$reasons"; else tail -n 40 "$log"; fi
        echo "   (full output: ${log#"$VR_ROOT"/})"
    else
        echo "== $name: $passed passed ($((SECONDS - start)) s)"
    fi
}

run_suite "Release" "$VR_ROOT/build" -DCMAKE_BUILD_TYPE=Release -DVR_TESTS=ON

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite "ASan+UBSan" "$VR_ROOT/build-asan" -DVR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DVR_BENCH=OFF \
    -DVR_TESTS=ON

# Every fuzz target on its seeds for a short, fixed time; each target counts as one test.
fuzz_start=$SECONDS
fuzz_log="$VR_ROOT/build-fuzz/fuzz.log"
mkdir -p "$VR_ROOT/build-fuzz"
echo "== Fuzzing: every target for 20 s (log in build-fuzz/fuzz.log)"
"$VR_ROOT/scripts/fuzz.sh" all 20 >"$fuzz_log" 2>&1
fuzz_total="$("$VR_ROOT/scripts/fuzz.sh" list | wc -l)"
fuzz_passed="$(grep -cE '^== fuzz [a-z_]+: passed$' "$fuzz_log")"
total_passed=$((total_passed + fuzz_passed))
total_failed=$((total_failed + fuzz_total - fuzz_passed))
if [ "$fuzz_passed" -ne "$fuzz_total" ]; then
    status=1
    echo "== Fuzzing: FAILED ($fuzz_passed passed, $((fuzz_total - fuzz_passed)) failed, $((SECONDS - fuzz_start)) s)"
    grep -vE '^== fuzz [a-z_]+: (passed|running)' "$fuzz_log" | head -n 60
    echo "   (full output: build-fuzz/fuzz.log)"
else
    echo "== Fuzzing: $fuzz_passed passed ($((SECONDS - fuzz_start)) s)"
fi

echo "$total_passed passed, $total_failed failed"
exit $status
