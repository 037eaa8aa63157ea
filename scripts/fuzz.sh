#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan, in build-fuzz/) and runs them on their seed corpus.
#   scripts/fuzz.sh TARGET SECONDS   one target
#   scripts/fuzz.sh all SECONDS      every target at once, one process each
#   scripts/fuzz.sh list             the target names
# Each run works on a copy of fuzz/corpus/TARGET, so the committed seeds stay as they are. A crash,
# timeout or out-of-memory input is kept in build-fuzz/artifacts/TARGET/. Per target it prints
# "== fuzz TARGET: passed" or "== fuzz TARGET: FAILED", then libFuzzer's final lines.
# Exit status: 0 when every target ran clean.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

VR_FUZZ_TARGETS=(prefs scene animation sound_recipe input_script)
fuzz_dir="$VR_ROOT/build-fuzz"

usage() {
    echo "usage: $0 TARGET|all SECONDS   (targets: ${VR_FUZZ_TARGETS[*]})" >&2
    exit 2
}

[ "${1:-}" = list ] && { printf '%s\n' "${VR_FUZZ_TARGETS[@]}"; exit 0; }
[ $# -eq 2 ] || usage
what="$1"
seconds="$2"
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage
if [ "$what" = all ]; then
    targets=("${VR_FUZZ_TARGETS[@]}")
else
    [[ " ${VR_FUZZ_TARGETS[*]} " == *" $what "* ]] || usage
    targets=("$what")
fi

vr_install_packages || exit 1

# -O1 with line tables: fast to build and to search, and reports still point at lines.
echo "== fuzz: building in build-fuzz (log in build-fuzz/build.log)"
flags="-O1 -gline-tables-only"
if ! CC=clang CXX=clang++ VR_BUILD_TARGET=fuzz_targets vr_build "$fuzz_dir" -DVR_FUZZ=ON -DVR_TESTS=OFF \
    -DVR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$flags" -DCMAKE_C_FLAGS_DEBUG="$flags"; then
    for t in "${targets[@]}"; do echo "== fuzz $t: FAILED (not built)"; done
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vr-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# run_target NAME: fuzzes NAME for $seconds in the background; its log goes to $work/NAME.log.
run_target() {
    local t="$1"
    local corpus="$work/$t-corpus" artifacts="$fuzz_dir/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    cp "$VR_ROOT/fuzz/corpus/$t"/* "$corpus"/
    # The game's content lives in the source tree; a run from anywhere finds it.
    (cd "$VR_ROOT" &&
        ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
            "$fuzz_dir/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -dict="$VR_ROOT/fuzz/dict/$t.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
            "$corpus") >"$work/$t.log" 2>&1
    echo $? >"$work/$t.rc"
}

pids=()
for t in "${targets[@]}"; do
    echo "== fuzz $t: running for $seconds s"
    run_target "$t" &
    pids+=($!)
done
wait "${pids[@]}"

status=0
for t in "${targets[@]}"; do
    rc="$(cat "$work/$t.rc" 2>/dev/null || echo 1)"
    log="$work/$t.log"
    if [ "$rc" -eq 0 ] && ! grep -qE '^==[0-9]+== ?ERROR|^SUMMARY: |runtime error:' "$log"; then
        echo "== fuzz $t: passed"
    else
        status=1
        echo "== fuzz $t: FAILED (exit $rc); inputs kept in ${fuzz_dir#"$VR_ROOT"/}/artifacts/$t/"
        grep -E 'ERROR: |SUMMARY: |runtime error:|Test unit written|^    #[0-9] ' "$log" | head -n 30
        cp "$log" "$fuzz_dir/artifacts/$t/last-run.log"
    fi
    grep -E '^Done [0-9]+ runs|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|slowest_unit_time_sec|peak_rss_mb)' \
        "$log" | sed 's/^/   /'
done
exit $status
