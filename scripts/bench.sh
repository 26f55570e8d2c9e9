#!/usr/bin/env bash
# Measures what VEZAVODI adds over calling the communication library directly:
# builds the native benchmark program, runs every benchmark with repetitions
# in random interleaving (pairs are compared within one run) and prints the
# table of median ratios, and the full-report cycles per second with 1, 2, 8
# and 32 threads each on its own handle. For the IPP bridge rows it starts our
# loopback IPP printer (tests/fixtures/fixture_printer, through its
# fixture-printer.sh; ipp and ipps on one port, many connections at
# once) around the run and passes its URI in VEZAVODI_BENCH_PRINTER_URI. For
# the SNMP bridge rows it starts snmpd serving the test printer model
# (tests/fixtures/snmp_agent/snmp-agent.sh) and passes its agent.env in
# VEZAVODI_BENCH_SNMP_AGENT; without snmpd those rows are left out. A row
# whose iterations fail is shown as failed; the run and the tables go on.
# Then it times a new process's report over ipps, vezavodi-query beside
# ipptool making the same requests (medians of 21 runs each, in turns), and
# runs vezavodi-query --ipp against two misbehaving loopback printers
# (tests/fixtures/hostile_printer.py): how long a silent one holds the tool, and
# the tool's peak memory against a chunked reply trickled in pieces that end
# inside its chunk-size lines.
#
#   scripts/bench.sh [extra Google Benchmark arguments]
#
# With a mingw-w64 x86_64 build in build/mingw-x64, it also measures the log
# window under Wine (scripts/bench-logwindow.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset native >/dev/null
cmake --build build/native -j2 --target vezavodi_bench vezavodi-query ippbridge fixture_printer

printer=build/native/bench-printer
agent=build/native/bench-snmp
fixture_printer=tests/fixtures/fixture_printer/fixture-printer.sh
snmp_agent=tests/fixtures/snmp_agent/snmp-agent.sh
trap '$fixture_printer stop "$printer"; $snmp_agent stop "$agent"' EXIT
$snmp_agent start "$agent"
export VEZAVODI_BENCH_SNMP_AGENT=$agent/agent.env
printer_data=tests/fixtures/ipp_servers/data
$fixture_printer start "$printer" build/native/bin/fixture_printer \
  --attributes "$printer_data/fixture-printer.attrs" --attributes "$printer_data/printer.conf" \
  --file "/en.strings=$printer_data/strings/en.strings" --most-connections 256 --lifetime 7200 \
  --no-session-tickets >/dev/null
VEZAVODI_BENCH_PRINTER_URI=$(sed -n 's/^FIXTURE_PRINTER_URI=//p' "$printer/printer.env")
export VEZAVODI_BENCH_PRINTER_URI
# The report's requests as an ipptool test, written by vezavodi_bench.
export VEZAVODI_BENCH_IPPTOOL_TEST=$printer/report.test

report=build/native/bench-report.json
build/native/bin/vezavodi_bench \
  --benchmark_repetitions=10 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true \
  --benchmark_min_time=0.05 \
  --benchmark_out="$report" --benchmark_out_format=json \
  "$@" >/dev/null
scripts/bench_table.py "$report"

# A new process's report over ipps: vezavodi-query beside ipptool making the
# same requests (each one connection, one TLS handshake), run in turns; the
# median wall clock of each (its pins in a folder of its own, set at a first
# run that is not counted).
ipps_uri=$(sed -n 's/^FIXTURE_PRINTER_IPPS_URI=//p' "$printer/printer.env")
export IPPBRIDGE_STATE=$printer/tool-state
# Runs COMMAND... once; prints its wall clock in microseconds, or "failed".
wall_clock() {
  local start=$EPOCHREALTIME
  "$@" </dev/null >/dev/null 2>&1 || { echo failed; return; }
  echo $((${EPOCHREALTIME/./} - ${start/./}))
}
median_ms() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0 || v[1] == "failed") print "failed"; else printf "%.1f ms\n", v[int((NR + 1) / 2)] / 1000 }'
}
tool=(build/native/bin/vezavodi-query --ipp "$ipps_uri")
peer=()
command -v ipptool >/dev/null && peer=(ipptool -T 10 "$ipps_uri" "$VEZAVODI_BENCH_IPPTOOL_TEST")
"${tool[@]}" >/dev/null 2>&1 || true
tool_runs=() peer_runs=()
for _ in $(seq 21); do
  tool_runs+=("$(wall_clock "${tool[@]}")")
  if ((${#peer[@]})); then peer_runs+=("$(wall_clock "${peer[@]}")"); fi
done
echo
echo "| a new process's report over ipps | wall clock (median of 21) |"
echo "|---|---|"
echo "| vezavodi-query --ipp ipps://… | $(printf '%s\n' "${tool_runs[@]}" | median_ms) |"
if ((${#peer[@]})); then
  echo "| ipptool, the same two requests | $(printf '%s\n' "${peer_runs[@]}" | median_ms) |"
fi

# Runs the tool against a hostile printer in MODE; sets seconds and kilobytes
# (wall-clock time and peak resident memory).
hostile=build/native/bench-hostile
mkdir -p "$hostile"
measure_hostile() {
  local mode=$1 port_file=$hostile/$1.port
  rm -f "$port_file"
  tests/fixtures/hostile_printer.py "$mode" "$port_file" &
  local server=$!
  for _ in $(seq 200); do [[ -s $port_file ]] && break; sleep 0.05; done
  /usr/bin/time -f "%e %M" -o "$hostile/$mode.time" build/native/bin/vezavodi-query \
    --ipp "ipp://127.0.0.1:$(cat "$port_file")/ipp/print" >/dev/null 2>&1 || true
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  read -r seconds kilobytes < <(tail -n 1 "$hostile/$mode.time")
}
echo
echo "| vezavodi-query --ipp against | wall clock | peak memory |"
echo "|---|---|---|"
measure_hostile silent
echo "| a silent printer (accepts, never answers) | $seconds s | $((kilobytes / 1024)) MiB |"
measure_hostile trickle
echo "| a chunked reply of 900 kB trickled inside its size lines | $seconds s | $((kilobytes / 1024)) MiB |"

if [[ -f build/mingw-x64/bin/vezavodi_logwindow_bench.exe ]]; then
  echo
  scripts/bench-logwindow.sh build/mingw-x64
fi
