#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, ASan, UBSan) and runs
# each for a while, starting from the seed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 5 seconds, every target)
#
# Inputs found along the way are kept in build/fuzz/corpus/<target>/ (the seeds
# in the repository are only read); a crashing input is written to
# build/fuzz/artifacts/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-5}
shift || true
targets=("$@")

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target fuzz_targets
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(cd build/fuzz/bin && ls -- *_fuzzer))
fi

mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
  binary=build/fuzz/bin/$target
  [ -x "$binary" ] || { echo "no fuzz target $target" >&2; exit 1; }
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  log=build/fuzz/$target.log
  echo "== $target: ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix=build/fuzz/artifacts/"$target"- "$corpus" fuzz/corpus/"$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target FAILED (input in build/fuzz/artifacts/)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "   $runs executions, no finding; corpus $(ls "$corpus" | wc -l) inputs"
done
