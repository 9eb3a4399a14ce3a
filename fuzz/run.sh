#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build-fuzz/ and runs each one for a
# bounded time over its seed corpus. Fails on any crash, leak, timeout or sanitizer report.
#   FUZZ_TOTAL_SECONDS  seconds for all targets together, shared evenly (default 240)
#   FUZZ_SECONDS        seconds per target (default: the share of the total)
#   FUZZ_TARGETS        the targets to run (default: all five)
#   FUZZ_JOBS      build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
targets=(${FUZZ_TARGETS:-fuzz_id3v1 fuzz_id3v2 fuzz_frame_search fuzz_mpeg_audio fuzz_formats})
seconds="${FUZZ_SECONDS:-$(( ${FUZZ_TOTAL_SECONDS:-240} / ${#targets[@]} ))}"
build="$root/build-fuzz"

if ! command -v clang++ >/dev/null; then
  echo "fuzz/run.sh: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIMSEL_BUILD_FUZZ=ON -DBRIMSEL_WERROR=ON -DBRIMSEL_BUILD_APP=OFF -DBRIMSEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-2}" --target "${targets[@]}"

# Each target's longest input: the tag readers see the start or the end of a file; the stream
# check needs room for its three windows.
declare -A max_len=([fuzz_id3v1]=1024 [fuzz_id3v2]=8192 [fuzz_frame_search]=8192
                    [fuzz_mpeg_audio]=16384 [fuzz_formats]=16384)
# The stream check only reaches its middle and tail windows in files past 3458 bytes: let the
# mutations use the whole length at once.
declare -A extra=([fuzz_id3v1]="" [fuzz_id3v2]="" [fuzz_frame_search]=""
                  [fuzz_mpeg_audio]="-len_control=0" [fuzz_formats]="")
declare -A dict=([fuzz_id3v1]=id3v2.dict [fuzz_id3v2]=id3v2.dict [fuzz_frame_search]=mpeg.dict
                 [fuzz_mpeg_audio]=mpeg.dict [fuzz_formats]=formats.dict)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
passed=0
failed=0
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus in the build folder; the committed seeds stay as they are.
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  log="$build/$target.log"
  mkdir -p "$work" "$artifacts"
  echo "== $target: ${seconds}s"
  set +e
  "$build/fuzz/$target" "$work" "$root/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="${max_len[$target]}" \
    -dict="$root/fuzz/${dict[$target]}" ${extra[$target]} \
    -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
    -error_exitcode=77 -timeout_exitcode=78 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  set -e
  if [ "$rc" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|property violated' "$log"; then
    echo "FAILED: $target (exit $rc); log: $log" >&2
    grep -E 'ERROR|runtime error|property violated|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
    status=1
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | tr '\n' ' '
    echo
  fi
done

echo "fuzzing: $passed passed, $failed failed"
exit "$status"
