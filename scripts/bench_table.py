#!/usr/bin/env python3
"""Prints the ratios of a vezavodi_bench JSON report as Markdown tables.

Benchmarks named "<family>/<side>" come in pairs measured in the same run;
each row shows the medians (CPU time per call) of both sides, their ratio and
the heap allocations per call of both. "PageSize/entries/<n>" rows show how
the lookup grows with the page-size file. The "FullReport" pair (only in runs
against an IPP printer) compares a full report through the IPP bridge with one
Get-Printer-Attributes request made with libcups: wall-clock medians, both
ratios, and the IPP requests each side made per report; "FullReport/snmp_bridge"
and "FullReport/netsnmp" (only against an SNMP agent) the same for the SNMP
bridge and a Net-SNMP session in the same process walking the same tables,
with the client CPU and heap allocations of both; "FullReport/snmp_bridge_session"
(the bridge's attribute session opened and closed directly: its walks alone)
beside the same session. "Threads/<library>"
rows show full-report cycles per second of all threads together, with 1, 2, 8
and 32 threads each on its own handle, against the simulator and (against an
IPP printer) through the bridge. The "HealthyCall"
rows show a healthy context's single calls (median and 99th percentile) alone
and beside a context whose printer has gone silent. The TLS rows put the
bridge's full report on a kept connection over ipp ("FullReport/bridge") and
ipps ("FullReport/bridge_ipps") side by side, and a new context's connect and
first report over both ("FirstReport/ipp", "FirstReport/ipps"), wall clock,
with the TLS handshakes each report over ipps made. "NewProcess/bridge_ipps"
and "NewProcess/libcups_ipps" compare a process's first report over ipps (the
bridge loaded afresh for it) with a new libcups connection making the
report's two requests: wall clock, client CPU and IPP requests.
"ChildProcess/bridge_ipps" and "ChildProcess/libcups_ipps" make the same first
report in a child process per report: the child's wall clock and its CPU
time (its "child_cpu_us" counter), with the ratios of both; beside them, the
same for a program that does nothing and for each side's TLS library making
its first client context or session ("ChildProcess/nothing",
"ChildProcess/openssl_start", "ChildProcess/gnutls_start"). The SNMP table
puts the bridge beside each Net-SNMP peer: "FullReport/netsnmp" (one table
after another) and "FullReport/netsnmp_async" (all tables at once through
Net-SNMP's asynchronous interface). A row whose repetitions
failed (Google Benchmark's SkipWithError) shows as "failed" where it has a
cell and is listed with its error in a last table; the medians are those of
its repetitions that did not fail.

    scripts/bench_table.py REPORT.json
"""
import json
import sys

PAIRS = [
    ("Count", "Attribute_GetNumTrays", "vezavodi", "direct"),
    ("Feature", "Attribute_GetDuplex", "vezavodi", "direct"),
    ("IndexedTray", "Attribute_GetIndexedTrays, every output", "vezavodi", "direct"),
    ("ColorStep", "Color_GetSelectedOption", "vezavodi", "direct"),
    ("TemplateName", "JobTPlate_GetTemplateNames", "vezavodi", "direct"),
    ("Email", "Misc_GetEMail_Notification", "vezavodi", "direct"),
    ("MFPOption", "Attribute_GetMFPOption (untraced)", "vezavodi", "direct"),
    ("Lifecycle", "VezAvodi_Initialize + VezAvodi_Terminate", "vezavodi", "direct"),
]
TRACE = ("TraceOff", "GetFinisherOption traced / GetMFPOption untraced, log off", "traced", "untraced")


def medians(report):
    rows = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            continue
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        name = entry.get("run_name", entry["name"])
        # Without repetitions the single run is its own median.
        rows.setdefault(name, entry)
        if entry.get("aggregate_name") == "median":
            rows[name] = entry
    return rows


def failures(report):
    """Rows with failed repetitions: {name: (failed, repetitions, first message)}."""
    runs, failed = {}, {}
    for entry in report["benchmarks"]:
        if entry.get("run_type") == "aggregate":
            continue
        name = entry.get("run_name", entry["name"])
        runs[name] = runs.get(name, 0) + 1
        if entry.get("error_occurred"):
            count, message = failed.get(name, (0, entry.get("error_message", "")))
            failed[name] = (count + 1, message)
    return {name: (count, runs[name], message) for name, (count, message) in failed.items()}


def nanoseconds(entry, kind="cpu_time"):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
    return entry[kind] * scale


def time_text(ns):
    return f"{ns / 1000:.1f} µs" if ns >= 10000 else f"{ns:.0f} ns"


def pair_row(rows, family, label, first, second):
    a, b = rows.get(f"{family}/{first}"), rows.get(f"{family}/{second}")
    if a is None or b is None:
        return None
    ta, tb = nanoseconds(a), nanoseconds(b)
    return (f"| {label} | {time_text(ta)} | {time_text(tb)} | {ta / tb:.2f} "
            f"| {a.get('allocs', 0):.0f} / {b.get('allocs', 0):.0f} |")


def requests_text(entry, counter="ipp_requests"):
    count = entry.get(counter, -1)
    return "?" if count < 0 else f"{count:.0f}"


def bridge_row(rows):
    # Registered with UseRealTime(): the names carry a "/real_time" suffix.
    a, b = rows.get("FullReport/bridge/real_time"), rows.get("FullReport/libcups/real_time")
    if a is None or b is None:
        return None
    wall_a, wall_b = nanoseconds(a, "real_time"), nanoseconds(b, "real_time")
    cpu_a, cpu_b = nanoseconds(a), nanoseconds(b)
    return (f"| full report / one Get-Printer-Attributes | {time_text(wall_a)} | {time_text(wall_b)} "
            f"| {wall_a / wall_b:.2f} | {cpu_a / cpu_b:.2f} | {requests_text(a)} / {requests_text(b)} |")


TLS_PAIRS = (
    ("full report, kept connection", "FullReport/bridge", "FullReport/bridge_ipps"),
    ("new context: connect and first report", "FirstReport/ipp", "FirstReport/ipps"),
)


def tls_rows(rows):
    lines = []
    for label, plain_name, tls_name in TLS_PAIRS:
        plain, tls = rows.get(f"{plain_name}/real_time"), rows.get(f"{tls_name}/real_time")
        if plain is None or tls is None:
            continue
        wall_plain, wall_tls = nanoseconds(plain, "real_time"), nanoseconds(tls, "real_time")
        lines.append(f"| {label} | {time_text(wall_plain)} | {time_text(wall_tls)} | {wall_tls / wall_plain:.2f} "
                     f"| {requests_text(tls, 'tls_handshakes')} |")
    return lines


def new_process_row(rows):
    a, b = rows.get("NewProcess/bridge_ipps/real_time"), rows.get("NewProcess/libcups_ipps/real_time")
    if a is None or b is None:
        return None
    wall_a, wall_b = nanoseconds(a, "real_time"), nanoseconds(b, "real_time")
    cpu_a, cpu_b = nanoseconds(a), nanoseconds(b)
    return (f"| first report over ipps | {time_text(wall_a)} ({time_text(cpu_a)} CPU) "
            f"| {time_text(wall_b)} ({time_text(cpu_b)} CPU) | {wall_a / wall_b:.2f} | {cpu_a / cpu_b:.2f} "
            f"| {requests_text(a)} / {requests_text(b)} |")


def child_process_row(rows):
    a, b = rows.get("ChildProcess/bridge_ipps/real_time"), rows.get("ChildProcess/libcups_ipps/real_time")
    if a is None or b is None:
        return None
    wall_a, wall_b = nanoseconds(a, "real_time"), nanoseconds(b, "real_time")
    cpu_a, cpu_b = a.get("child_cpu_us", 0) * 1e3, b.get("child_cpu_us", 0) * 1e3
    cpu_ratio = f"{cpu_a / cpu_b:.2f}" if cpu_b else "–"
    return (f"| first report over ipps | {time_text(wall_a)} ({time_text(cpu_a)} CPU) "
            f"| {time_text(wall_b)} ({time_text(cpu_b)} CPU) | {wall_a / wall_b:.2f} | {cpu_ratio} |")


START_ROWS = (
    ("a program that does nothing", "ChildProcess/nothing"),
    ("OpenSSL: its start and a first client context", "ChildProcess/openssl_start"),
    ("GnuTLS: its start and a first client session", "ChildProcess/gnutls_start"),
)


def start_rows(rows):
    lines = []
    for label, name in START_ROWS:
        row = rows.get(name + "/real_time")
        if row is None:
            continue
        cpu = row.get("child_cpu_us", 0) * 1e3
        lines.append(f"| {label} | {time_text(nanoseconds(row, 'real_time'))} | {time_text(cpu)} |")
    return lines


SNMP_ROWS = (
    ("full report / Net-SNMP's walks of its tables", "FullReport/snmp_bridge", "FullReport/netsnmp"),
    ("full report / the same walks, all at once (asynchronous)", "FullReport/snmp_bridge",
     "FullReport/netsnmp_async"),
    ("the bridge's session alone (its walks) / the same walks", "FullReport/snmp_bridge_session",
     "FullReport/netsnmp"),
    ("the bridge's session alone / the same walks, all at once (asynchronous)", "FullReport/snmp_bridge_session",
     "FullReport/netsnmp_async"),
)


def snmp_rows(rows):
    lines = []
    for label, name, peer_name in SNMP_ROWS:
        a, peer = rows.get(f"{name}/real_time"), rows.get(f"{peer_name}/real_time")
        if a is None or peer is None:
            continue
        wall_a, wall_b = nanoseconds(a, "real_time"), nanoseconds(peer, "real_time")
        cpu_a, cpu_b = nanoseconds(a), nanoseconds(peer)
        lines.append(f"| {label} | {time_text(wall_a)} ({time_text(cpu_a)} CPU) "
                     f"| {time_text(wall_b)} ({time_text(cpu_b)} CPU) | {wall_a / wall_b:.2f} | {cpu_a / cpu_b:.2f} "
                     f"| {a.get('allocs', 0):.0f} / {peer.get('allocs', 0):.0f} "
                     f"| {requests_text(a, 'snmp_requests')} / {requests_text(peer, 'snmp_requests')} |")
    return lines


THREAD_COUNTS = (1, 2, 8, 32)
THREAD_LIBRARIES = (("simulator", "simulator"), ("bridge", "IPP bridge"), ("snmp_bridge", "SNMP bridge"))


def cycles_per_second(rows, library, threads):
    entry = rows.get(f"Threads/{library}/real_time/threads:{threads}")
    return None if entry is None else entry.get("items_per_second")


def thread_table(rows, failed):
    libraries = [(name, label) for name, label in THREAD_LIBRARIES
                 if any(f"Threads/{name}/real_time/threads:{threads}" in rows or
                        f"Threads/{name}/real_time/threads:{threads}" in failed for threads in THREAD_COUNTS)]
    if not libraries:
        return []
    lines = ["| threads | " + " | ".join(f"{label}: cycles/s | × of 1 thread" for _, label in libraries) + " |",
             "|---|" + "---|---|" * len(libraries)]
    for threads in THREAD_COUNTS:
        cells = []
        for name, _ in libraries:
            rate, alone = cycles_per_second(rows, name, threads), cycles_per_second(rows, name, 1)
            if rate is None:
                cells += ["failed" if f"Threads/{name}/real_time/threads:{threads}" in failed else "–", "–"]
            else:
                cells += [f"{rate:.0f}", f"{rate / alone:.2f}" if alone else "–"]
        lines.append(f"| {threads} | " + " | ".join(cells) + " |")
    return lines


def healthy_rows(rows):
    lines = []
    for side, label in (("alone", "alone"), ("beside_silent", "beside a silent printer")):
        entry = rows.get(f"HealthyCall/{side}/real_time")
        if entry is not None:
            lines.append(f"| {label} | {entry.get('p50_us', 0):.1f} µs | {entry.get('p99_us', 0):.1f} µs |")
    return lines


def print_table(header, lines):
    """Prints a table after a blank line: HEADER, its rule, then LINES (a
    list, one line, or None); nothing when there are no lines."""
    if isinstance(lines, str):
        lines = [lines]
    if not lines:
        return
    print()
    print(header)
    print("|" + "---|" * (header.count("|") - 1))
    print("\n".join(lines))


def main():
    with open(sys.argv[1]) as stream:
        report = json.load(stream)
    rows, failed = medians(report), failures(report)
    print("| benchmark | VEZAVODI | direct | ratio | allocations per call (VEZAVODI / direct) |")
    print("|---|---|---|---|---|")
    for pair in PAIRS:
        line = pair_row(rows, *pair)
        if line:
            print(line)
    print()
    print("| benchmark | traced | untraced | ratio | allocations per call (traced / untraced) |")
    print("|---|---|---|---|---|")
    line = pair_row(rows, *TRACE)
    if line:
        print(line)
    print()
    print("| page-size file entries | tray query (media name + page size) | × of 1 entry |")
    print("|---|---|---|")
    base = rows.get("PageSize/entries/1")
    for entries in (1, 100, 10000):
        entry = rows.get(f"PageSize/entries/{entries}")
        if entry and base:
            print(f"| {entries} | {time_text(nanoseconds(entry))} | {nanoseconds(entry) / nanoseconds(base):.2f} |")
    print_table("| IPP printer on loopback | bridge (wall clock) | libcups (wall clock) | ratio "
                "| ratio of client CPU | IPP requests (bridge / libcups) |", bridge_row(rows))
    print_table("| IPP printer on loopback, bridge | over ipp (wall clock) | over ipps (wall clock) | ratio "
                "| TLS handshakes per report |", tls_rows(rows))
    print_table("| a new process, IPP printer on loopback | bridge loaded afresh | new libcups connection | ratio "
                "| ratio of client CPU | IPP requests (bridge / libcups) |", new_process_row(rows))
    print_table("| a new process (a child per report), IPP printer on loopback | bridge child (wall clock) "
                "| libcups child (wall clock) | ratio | ratio of child CPU |", child_process_row(rows))
    print_table("| a new process (a child per run) | wall clock | child CPU |", start_rows(rows))
    print_table("| SNMP agent on loopback | SNMP bridge (wall clock) | Net-SNMP session (wall clock) | ratio "
                "| ratio of client CPU | allocations (bridge / Net-SNMP) | SNMP requests (bridge / Net-SNMP) |",
                snmp_rows(rows))
    table = thread_table(rows, failed)
    if table:
        print()
        print("\n".join(table))
    print_table("| healthy context's Attribute_GetDuplex | median | 99th percentile |", healthy_rows(rows))
    if failed:
        print()
        print("| failed row | repetitions failed | first error |")
        print("|---|---|---|")
        for name, (count, total, message) in sorted(failed.items()):
            print(f"| {name} | {count} of {total} | {message} |")


if __name__ == "__main__":
    main()
