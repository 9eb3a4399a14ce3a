# The set-up that the warm benchmarks share (sourced by batch.sh and scale.sh): the check of the
# programs, a temporary folder with a home of its own, and the timing of a run.

# bench_begin BUILD_DIR NAME: sets cli, floor and work (a fresh folder NAME.XXXXXX under TMPDIR,
# removed on exit). HOME, XDG_STATE_HOME and XDG_DATA_HOME point into it, so the journal and the
# trash of a real run are its own and go with it.
bench_begin() {
  cli="$1/cli/brimsel-cli"
  floor="$1/bench/floor_batch"
  local program
  for program in "$cli" "$floor"; do
    [ -x "$program" ] || { echo "missing $program: build with -DBRIMSEL_BUILD_BENCH=ON" >&2; exit 2; }
  done
  [ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package 'time')" >&2; exit 2; }
  work="$(mktemp -d "${TMPDIR:-/tmp}/$2.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data"
  mkdir -p "$XDG_STATE_HOME" "$XDG_DATA_HOME"
}

# How often measure repeats each run (the caller may set it; default once), and what goes before
# each repetition (a command name: "copy" for a real rename that needs fresh files).
runs=1
prepare=:

# measure COMMAND...: runs it under /usr/bin/time, $runs times; sets seconds (the median) and
# peak_kb (the highest).
measure() {
  local stats="$work/time.txt" times=() one kb i
  peak_kb=0
  for ((i = 0; i < runs; ++i)); do
    "$prepare"
    /usr/bin/time -f "%e %M" -o "$stats" "$@" >/dev/null 2>"$work/stderr.txt" || {
      echo "failed: $* (exit $?)" >&2; cat "$work/stderr.txt" >&2; exit 1; }
    read -r one kb <"$stats"
    times+=("$one")
    peak_kb=$((kb > peak_kb ? kb : peak_kb))
  done
  seconds="$(printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')"
  # Elapsed time has a resolution of 10 ms; never divide by zero.
  seconds="$(awk -v s="$seconds" 'BEGIN { print (s < 0.01 ? 0.01 : s) }')"
}
