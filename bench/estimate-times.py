#!/usr/bin/env python3
"""Times `ravik-cli estimate` on every entry of the area menu and compares builds.

For every entry of areas.csv (the management areas, the counties and the whole country) it runs
`ravik-cli estimate --json` with the classic method and with the likelihood method, for each
program given, and records the processor time (user + system, of that one process) and the
estimate. The programs take turns entry by entry, so that a busy machine slows them alike; each
program has a fresh ravik-dataserver of its own, since a classic estimate uploads its calibration
and a second run of the same area would start from it.

    bench/estimate-times.py --server build/server/ravik-dataserver --out times.jsonl \\
        [--data server/data] [--methods classic,likelihood] [--threads 1] [--only 1/1,26/0] \\
        LABEL=PATH/TO/ravik-cli [LABEL=PATH...]
    bench/estimate-times.py --report times.jsonl      # the table of times and every difference

The report gives, per kind of entry (management areas, counties, the country) and method, the
largest and the median processor time per program (of the whole run, and for the likelihood also
its own: the search that follows the import, the base estimation and the classic estimation it
starts from), and names every entry whose estimate differs between the programs (every field of
the JSON but the times).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from seedserver import start_server  # noqa: E402

# Fields of the JSON that measure the run rather than give the estimate.
TIMING_FIELDS = {"wall_s", "cpu_s"}


def entries(data):
    with open(os.path.join(data, "areas.csv"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split(";") for line in f][1:]
    positions = {}
    for row in rows:
        county, afo, name = int(row[0]), int(row[1]), row[2]
        position = positions.get(county, 0)
        positions[county] = position + 1
        yield county, afo, position, name


def kind(county, afo):
    if county == 26:
        return "country"
    return "county" if afo == 0 else "area"


def run_estimate(cli, url, county, position, method, threads):
    cmd = [cli, "estimate", "--area", f"{county}/{position}", "--server", url, "--json", "--method", method]
    if threads and method != "classic":
        cmd += ["--threads", str(threads)]
    with tempfile.TemporaryFile(mode="w+") as out, tempfile.TemporaryDirectory() as home:
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL, text=True,
                                env=dict(os.environ, HOME=home), cwd=home)
        _, status, usage = os.wait4(proc.pid, 0)
        out.seek(0)
        text = out.read()
    try:
        result = json.loads(text) if text.strip() else {}
    except json.JSONDecodeError:
        result = {"unreadable": text[-200:]}
    # The likelihood's own processor time: its search alone, without the import, the base
    # estimation and the classic estimation that the session runs first and it starts from.
    own = result.get("cpu_s") if isinstance(result.get("cpu_s"), (int, float)) else None
    for field in TIMING_FIELDS:
        result.pop(field, None)
    return os.waitstatus_to_exitcode(status), usage.ru_utime + usage.ru_stime, own, result


def measure(args):
    programs = [p.split("=", 1) for p in args.programs]
    only = set(args.only.split(",")) if args.only else None
    servers = []
    with tempfile.TemporaryDirectory() as folder, open(args.out, "a", encoding="utf-8") as out:
        try:
            urls = {}
            for label, _ in programs:
                proc, urls[label] = start_server(args.server, args.data, folder, label)
                servers.append(proc)
            for county, afo, position, name in entries(args.data):
                if only is not None and f"{county}/{position}" not in only:
                    continue
                for method in args.methods.split(","):
                    for label, cli in programs:
                        status, cpu, own, result = run_estimate(cli, urls[label], county, position, method,
                                                                args.threads)
                        row = {"program": label, "county": county, "afo": afo, "position": position, "name": name,
                               "kind": kind(county, afo), "method": method, "exit": status, "cpu": round(cpu, 4),
                               "result": result}
                        if own is not None:
                            row["own_cpu"] = round(own, 4)
                        out.write(json.dumps(row, ensure_ascii=False) + "\n")
                        out.flush()
                        print(f"{label:8} {method:10} {county}/{position} {name}: {cpu:.2f} s", file=sys.stderr)
        finally:
            for proc in servers:
                proc.terminate()
                proc.wait()


# Differences smaller than this share of the value lie beyond every digit the estimates are
# reported with (densities with one decimal, fits with three).
REPORTED = 1e-4


def flatten(value, path=""):
    if isinstance(value, dict):
        for k, v in value.items():
            yield from flatten(v, f"{path}.{k}" if path else k)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from flatten(v, f"{path}[{i}]")
    else:
        yield path, value


def largest_difference(a, b):
    """The largest relative difference of the two results' real numbers, and the fields that
    differ beyond REPORTED, or are whole numbers or texts that differ."""
    fa, fb = dict(flatten(a)), dict(flatten(b))
    largest, fields = 0.0, []
    for key in sorted(set(fa) | set(fb)):
        x, y = fa.get(key), fb.get(key)
        if x == y:
            continue
        if isinstance(x, float) and isinstance(y, (int, float)) or isinstance(y, float) and isinstance(x, int):
            rel = abs(x - y) / max(abs(x), abs(y))
            largest = max(largest, rel)
            if rel > REPORTED:
                fields.append(key)
        elif key != "report":
            fields.append(key)
        else:
            fields.append("report (text)")
    return largest, fields


def time_table(rows, programs, field, methods):
    print("| Entries | Method | " + " | ".join(f"{p} max | {p} median" for p in programs) + " | Count |")
    print("|---|---|" + "---|---|" * len(programs) + "---|")
    for k, label in (("area", "Management areas"), ("county", "Counties"), ("country", "Country")):
        for method in methods:
            cells, count = [], 0
            for p in programs:
                cpu = [r[field] for r in rows
                       if r["program"] == p and r["kind"] == k and r["method"] == method and field in r]
                count = max(count, len(cpu))
                cells.append(f"{max(cpu):.2f} s | {statistics.median(cpu):.2f} s" if cpu else "– | –")
            if count:
                print(f"| {label} | {method} | " + " | ".join(cells) + f" | {count} |")


def report(path):
    rows = [json.loads(line) for line in open(path, encoding="utf-8")]
    programs = list(dict.fromkeys(r["program"] for r in rows))
    methods = list(dict.fromkeys(r["method"] for r in rows))
    print("The whole run's processor time:\n")
    time_table(rows, programs, "cpu", methods)
    if any("own_cpu" in r for r in rows):
        print("\nThe likelihood's own processor time (its search, after the import, the base estimation and "
              "the classic estimation it starts from):\n")
        time_table(rows, programs, "own_cpu", methods)
    if len(programs) < 2:
        return
    by_key = {}
    for r in rows:
        by_key.setdefault((r["county"], r["position"], r["name"], r["method"]), {})[r["program"]] = r
    differences = beyond = 0
    for (county, position, name, method), runs in by_key.items():
        first = runs.get(programs[0])
        for p in programs[1:]:
            other = runs.get(p)
            if not first or not other or (first["result"] == other["result"] and first["exit"] == other["exit"]):
                continue
            differences += 1
            largest, fields = largest_difference(first["result"], other["result"])
            if fields or first["exit"] != other["exit"]:
                beyond += 1
            print(f"differs: {county}/{position} {name} {method} {programs[0]} against {p}: largest relative "
                  f"difference {largest:.1e}" + (f"; beyond {REPORTED:g} or not a number: {', '.join(fields)}"
                                                  if fields else ""))
    print(f"{len(by_key)} entry and method pairs, {differences} with a different estimate, "
          f"{beyond} of them beyond a relative {REPORTED:g} or in a whole number or a text")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--server", help="ravik-dataserver")
    parser.add_argument("--data", default=os.path.join(os.path.dirname(__file__), "..", "server", "data"))
    parser.add_argument("--out", help="JSON lines to append to")
    parser.add_argument("--methods", default="classic,likelihood")
    parser.add_argument("--threads", type=int, default=1, help="the likelihood's threads (0: its default)")
    parser.add_argument("--only", help="entries as COUNTY/POSITION, comma-separated")
    parser.add_argument("--report", help="report on a file of JSON lines instead of measuring")
    parser.add_argument("programs", nargs="*", help="LABEL=PATH of a ravik-cli")
    args = parser.parse_args()
    if args.report:
        report(args.report)
    elif args.server and args.out and args.programs:
        measure(args)
    else:
        parser.error("give --report, or --server, --out and at least one LABEL=PATH")


if __name__ == "__main__":
    main()
