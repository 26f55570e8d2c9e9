#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, ASan, UBSan) and runs
# them from the corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#       Short runs (default 5 seconds, every target): inputs found are kept in
#       build/fuzz/corpus/<target>/ (the repository's corpus is only read); the
#       first crashing input is written to build/fuzz/artifacts/ and the
#       script fails. The test run uses this.
#
#   scripts/fuzz.sh --campaign [MINUTES] [TARGET...]
#       A campaign (default 10 minutes per target, every target): fork mode,
#       crashes, time-outs and out-of-memory inputs collected in
#       build/fuzz/campaign/<target>/findings/ instead of stopping at the first.
#       Inputs that add coverage are merged into fuzz/corpus/<target>/ (commit
#       them). Prints one table: target, executions, coverage, findings; the
#       table is also written to build/fuzz/campaign/results.md. Fails when
#       anything was found.
#
# Every run is held to the same limits, so a blow-up counts as a finding:
# 10 s per input, 2 GiB of resident memory, 512 MiB in one allocation.
set -euo pipefail
cd "$(dirname "$0")/.."

limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512)

campaign=false
if [ "${1:-}" = "--campaign" ]; then
  campaign=true
  shift
  minutes=${1:-10}
  shift || true
else
  seconds=${1:-5}
  shift || true
fi
targets=("$@")

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target fuzz_targets
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(cd build/fuzz/bin && ls -- *_fuzzer))
fi
for target in "${targets[@]}"; do
  [ -x "build/fuzz/bin/$target" ] || { echo "no fuzz target $target" >&2; exit 1; }
done

short_run() {
  local target=$1 corpus=build/fuzz/corpus/$1 log=build/fuzz/$1.log
  mkdir -p "$corpus" build/fuzz/artifacts
  echo "== $target: ${seconds}s"
  if ! "build/fuzz/bin/$target" -max_total_time="$seconds" -print_final_stats=1 "${limits[@]}" \
       -artifact_prefix=build/fuzz/artifacts/"$target"- "$corpus" fuzz/corpus/"$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target FAILED (input in build/fuzz/artifacts/)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "   $runs executions, no finding; corpus $(ls "$corpus" | wc -l) inputs"
}

# One target's campaign; appends its row to $table.
campaign_run() {
  local target=$1 dir=build/fuzz/campaign/$1
  local binary=build/fuzz/bin/$target
  rm -rf "$dir"
  mkdir -p "$dir/work" "$dir/findings"
  echo "== $target: ${minutes} min, fork mode" >&2
  # Fork mode keeps going after a crash, time-out or out-of-memory input and
  # keeps each such input in findings/; its exit status tells nothing more.
  "$binary" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time=$((minutes * 60)) "${limits[@]}" -artifact_prefix="$dir/findings/" \
    "$dir/work" fuzz/corpus/"$target" >"$dir/run.log" 2>&1 || true
  # Fork mode reports "#<executions>: cov: <edges> ft: <features> ...".
  local last executions coverage findings
  last=$(grep -E '^#[0-9]+: cov: ' "$dir/run.log" | tail -n 1 || true)
  executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  coverage=$(sed -E 's/.* cov: ([0-9]+) .*/\1/' <<<"$last")
  findings=$(find "$dir/findings" -type f | wc -l)
  # Inputs that add coverage join the repository's corpus.
  "$binary" -merge=1 "${limits[@]}" fuzz/corpus/"$target" "$dir/work" >"$dir/merge.log" 2>&1 || true
  printf '| %s | %s | %s | %s |\n' "$target" "${executions:-0}" "${coverage:-?}" "$findings" >>"$table"
}

if ! $campaign; then
  for target in "${targets[@]}"; do short_run "$target"; done
  exit 0
fi

mkdir -p build/fuzz/campaign
table=build/fuzz/campaign/results.md
{
  echo "Campaign of $(date -u +%Y-%m-%d), ${minutes} min per target (clang $(clang --version | sed -n 's/.*clang version \([0-9.]*\).*/\1/p'), fork mode)"
  echo
  echo "| target | executions | coverage (edges) | findings |"
  echo "|---|---:|---:|---:|"
} >"$table"
for target in "${targets[@]}"; do campaign_run "$target"; done
cat "$table"
if grep -qE '\| [1-9][0-9]* \|$' "$table"; then
  echo "findings are in build/fuzz/campaign/<target>/findings/" >&2
  exit 1
fi
