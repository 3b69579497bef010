#!/usr/bin/env python3
"""Measures how well `ravik-cli estimate` recovers the simulated truth behind the seed data.

For every entry of areas.csv (the areas, the counties and the country) the script runs the
estimation against a fresh ravik-dataserver and compares the estimated winter density of the
last replayed year with the true one in ground_truth.csv. It prints a Markdown report: the
accuracy table, the areas that fail, and the worst estimates with what their fit says.

With --compare-as-written it also runs the method without its mends (`--as-written`) against a
second fresh server, and prints the areas that fail in either run. With --method both each run
also makes Ravik's likelihood estimate, and the report adds its accuracy beside the classic one
and how often its 80 % and 95 % intervals cover the truth.

This is a measurement, not a test: it takes a few minutes and is not run by CI.

    scripts/estimate-accuracy.py --build build [--data server/data] [--compare-as-written] [--jobs 2]
                                 [--method classic|both]
"""

import argparse
import concurrent.futures
import csv
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile

from seedserver import start_server


def read_csv(path):
    with open(path, encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter=";"))


def real(text):
    return float(text.replace(",", ".")) if text not in ("", None) else None


def run_estimate(cli, url, county, position, as_written, method="classic", threads=None):
    cmd = [cli, "estimate", "--area", f"{county}/{position}", "--server", url, "--json", "--method", method]
    if threads:
        cmd += ["--threads", str(threads)]
    if as_written:
        cmd.append("--as-written")
    # Each run has a home and a working folder of its own: a session keeps its season store and
    # statistics files there, and runs side by side must not share them.
    with tempfile.TemporaryFile(mode="w+") as out, tempfile.TemporaryFile(mode="w+") as err, \
            tempfile.TemporaryDirectory() as home:
        proc = subprocess.Popen(cmd, stdout=out, stderr=err, text=True, env=dict(os.environ, HOME=home), cwd=home)
        # The processor time of this one process (user + system), from its own resource usage.
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        stdout, stderr = out.read(), err.read()
    try:
        result = json.loads(stdout) if stdout.strip() else {}
    except json.JSONDecodeError:
        result = {}
    result["exit"] = proc.returncode
    result["cpu"] = usage.ru_utime + usage.ru_stime
    if proc.returncode != 0 and not result.get("failure"):
        result["failure"] = (stderr.strip() or f"exit {proc.returncode}").splitlines()[-1]
    return result


def entries(areas):
    positions = {}
    for row in areas:
        county = int(row["lan"])
        position = positions.get(county, 0)
        positions[county] = position + 1
        yield county, int(row["afo"]), position, row["namn"]


def run_all(args, url, as_written):
    areas = read_csv(os.path.join(args.data, "areas.csv"))
    jobs = list(entries(areas))
    results = {}
    method = "classic" if as_written else args.method
    # With the likelihood each run uses the cores it is given: one per job.
    threads = max(1, (os.cpu_count() or 1) // args.jobs) if method != "classic" else None
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run_estimate, args.cli, url, c, p, as_written, method, threads): (c, a, p, n)
                   for c, a, p, n in jobs}
        for f in concurrent.futures.as_completed(futures):
            results[futures[f]] = f.result()
    return [(key, results[key]) for key in jobs]


def reason(r):
    if r.get("failure"):
        return r["failure"]
    notes = []
    if r.get("ObsFit", 1) < 0.6:
        notes.append(f"ObsFit {r['ObsFit']:.2f}")
    if r.get("SexratioFit", 1) < 0.75:
        notes.append(f"SexratioFit {r['SexratioFit']:.2f}")
    if abs(r.get("SlopeDiff", 0)) >= 0.5:
        notes.append(f"SlopeDiff {r['SlopeDiff']:.2f}")
    notes.append(f"BestFit {r.get('BestFit', 0):.2f}")
    return ", ".join(notes)


def measure(rows, truth):
    measured = []
    for (county, afo, position, name), r in rows:
        if r.get("failure") or not r.get("years"):
            continue
        year = r["years"][-1]["year"]
        t = truth.get((county, afo, year))
        if t is None or t <= 0:
            continue
        est = r["years"][-1]["WinterDensity"]
        measured.append({"key": (county, afo, position, name), "year": year, "true": t, "est": est,
                         "rel": (est - t) / t, "spread": r.get("DensitySpread", 0), "r": r})
    return measured


def summary(label, measured, failures, count):
    if not measured:
        return f"| {label} | {count} | {failures} | – | – | – | – | – |"
    errors = [abs(m["rel"]) for m in measured]
    bias = statistics.median(m["rel"] for m in measured)
    within = lambda x: 100.0 * sum(e <= x for e in errors) / len(errors)
    covered = 100.0 * sum(abs(m["est"] - m["true"]) <= m["spread"] for m in measured) / len(measured)
    evals = statistics.median(m["r"].get("evaluations", 0) for m in measured)
    return (f"| {label} | {count} | {failures} | {100 * statistics.median(errors):.1f} % | {100 * bias:+.1f} % | "
            f"{within(0.15):.0f} % | {within(0.30):.0f} % | {covered:.0f} % | {evals:.0f} |")


# The two kinds of entry the reports keep apart, by (county, area number, ...): management areas,
# and the counties' own entries (area number 0) with the whole country (county 26).
ENTRY_KINDS = [("Management areas", lambda k: k[1] > 0 and k[0] != 26),
               ("Counties and country", lambda k: k[1] == 0 or k[0] == 26)]


def report(rows, truth, title, only=None):
    measured = measure(rows, truth)
    if only is not None:
        measured = [m for m in measured if m["key"] in only]
    out = [f"### {title}", "",
           "| Areas | Count | Failed | Median abs. error | Median error | Within ±15 % | Within ±30 % | "
           "Truth within ± DensitySpread | Median evaluations |",
           "|---|---|---|---|---|---|---|---|---|"]
    groups = ENTRY_KINDS
    if only is not None:
        groups = [(label + " (both finish)", lambda k, pick=pick: pick(k) and k in only) for label, pick in groups]
    for label, pick in groups:
        sel = [m for m in measured if pick(m["key"])]
        count = sum(1 for key, _ in rows if pick(key))
        failed = sum(1 for key, r in rows if pick(key) and r.get("failure"))
        out.append(summary(label, sel, failed, count))
    # By the true density: saturating observations and density dependence show at the high end.
    areas = [m for m in measured if m["key"][1] > 0 and m["key"][0] != 26]
    bands = [("below 7", 0, 7), ("7 to 10", 7, 10), ("10 and above", 10, 1e9)]
    out += ["", "Management areas by true winter density (moose per 1000 ha):", "",
            "| True density | Areas | Median abs. error | Median error | Within ±30 % |", "|---|---|---|---|---|"]
    for label, lo, hi in bands:
        sel = [m for m in areas if lo <= m["true"] < hi]
        if sel:
            errors = [abs(m["rel"]) for m in sel]
            out.append(f"| {label} | {len(sel)} | {100 * statistics.median(errors):.1f} % | "
                       f"{100 * statistics.median(m['rel'] for m in sel):+.1f} % | "
                       f"{100.0 * sum(e <= 0.3 for e in errors) / len(errors):.0f} % |")
    cpu = sorted(r.get("cpu", 0) for _, r in rows)
    if cpu:
        out += ["", f"Processor time per area (ravik-cli estimate, whole chain): median {1000 * statistics.median(cpu):.0f} ms, "
                    f"90th percentile {1000 * cpu[int(0.9 * (len(cpu) - 1))]:.0f} ms, largest {1000 * cpu[-1]:.0f} ms."]
    out += ["", "Worst estimates (winter density of the last replayed year, moose per 1000 ha):", "",
            "| Area | Year | True | Estimated | Error | ± | What the fit says |", "|---|---|---|---|---|---|---|"]
    for m in sorted(measured, key=lambda m: -abs(m["rel"]))[:8]:
        c, a, p, n = m["key"]
        out.append(f"| {c}/{p} {n} | {m['year']} | {m['true']:.2f} | {m['est']:.2f} | {100 * m['rel']:+.0f} % | "
                   f"{m['spread']:.2f} | {reason(m['r'])} |")
    return "\n".join(out)


def likelihood_report(rows, truth, title):
    """Both methods side by side on the entries where the likelihood gave an estimate."""
    out = [f"### {title}", "",
           "| Areas | Method | Count | Median abs. error | Median error | Within ±15 % | Within ±30 % | "
           "80 % covers | 95 % covers | With warnings | Median CPU |",
           "|---|---|---|---|---|---|---|---|---|---|---|"]
    for label, pick in ENTRY_KINDS:
        classic, likelihood = [], []
        for key, r in rows:
            lk = r.get("likelihood") or {}
            if not pick(key) or not lk.get("ok"):
                continue
            t = truth.get((key[0], key[1], lk["year"]))
            if not t:
                continue
            likelihood.append((lk["WinterDensity"], t, lk))
            if not r.get("failure") and r.get("years"):
                classic.append((r["years"][-1]["WinterDensity"], t, {"DensitySpread": r.get("DensitySpread", 0)}))
        for name, sel in (("classic", classic), ("likelihood", likelihood)):
            if not sel:
                continue
            errors = [(e - t) / t for e, t, _ in sel]
            within = lambda x: 100.0 * sum(abs(e) <= x for e in errors) / len(errors)
            if name == "likelihood":
                c80 = 100.0 * sum(x["interval80"][0] <= t <= x["interval80"][1] for _, t, x in sel) / len(sel)
                c95 = 100.0 * sum(x["interval95"][0] <= t <= x["interval95"][1] for _, t, x in sel) / len(sel)
                warned = 100.0 * sum(bool(x["warnings"]) for _, _, x in sel) / len(sel)
                cpu = statistics.median(x["cpu_s"] for _, _, x in sel)
                extra = f"{c80:.0f} % | {c95:.0f} % | {warned:.0f} % | {1000 * cpu:.0f} ms"
            else:
                spread = 100.0 * sum(abs(e - t) <= x["DensitySpread"] for e, t, x in sel) / len(sel)
                extra = f"± DensitySpread: {spread:.0f} % | – | – | –"
            out.append(f"| {label} | {name} | {len(sel)} | {100 * statistics.median(abs(e) for e in errors):.1f} % | "
                       f"{100 * statistics.median(errors):+.1f} % | {within(0.15):.0f} % | {within(0.30):.0f} % | "
                       f"{extra} |")
    failed = sum(1 for _, r in rows if not (r.get("likelihood") or {}).get("ok"))
    out += ["", f"Entries without a likelihood estimate: {failed}."]
    return "\n".join(out)


def short_failure(text):
    if not text:
        return "ok"
    if "bortskjuten" in text:
        return "a replay shot the population out; the question's reset dropped the area"
    if "fabriksinställningar" in text or "dog ut" in text:
        return "a model run died out; the recovery reset the session and dropped the area"
    if "inte klar" in text:
        return "never finished (no evaluation met the stability test)"
    return text.replace("\r", " ").replace("\n", " ")


def failure_table(plain, written):
    out = ["| Area | As written | With the mends |", "|---|---|---|"]
    for (key, w), (_, p) in zip(written, plain):
        if w.get("failure") or p.get("failure"):
            c, a, pos, n = key
            out.append(f"| {c}/{pos} {n} | {short_failure(w.get('failure'))} | {short_failure(p.get('failure'))} |")
    if len(out) == 2:
        out.append("| (none) | | |")
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--data", default=os.path.join(os.path.dirname(__file__), "..", "server", "data"))
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--compare-as-written", action="store_true")
    ap.add_argument("--method", choices=["classic", "both"], default="classic")
    ap.add_argument("--save", help="also write every result as JSON to this file")
    args = ap.parse_args()
    args.cli = os.path.abspath(os.path.join(args.build, "cli", "ravik-cli"))
    server = os.path.abspath(os.path.join(args.build, "server", "ravik-dataserver"))
    truth = {(int(r["lan"]), int(r["afo"]), int(r["ar"])): real(r["vintertathet"])
             for r in read_csv(os.path.join(args.data, "ground_truth.csv"))}

    with tempfile.TemporaryDirectory() as folder:
        procs = []
        try:
            proc, url = start_server(server, args.data, folder, "mended")
            procs.append(proc)
            plain = run_all(args, url, False)
            print(report(plain, truth, f"Estimation against the truth of {os.path.basename(os.path.abspath(args.data))}"))
            if args.method == "both":
                print()
                print(likelihood_report(plain, truth, "The classic estimate and Ravik's likelihood estimate"))
            saved = {"mended": [[list(k), r] for k, r in plain]}
            if args.compare_as_written:
                proc, url = start_server(server, args.data, folder, "as-written")
                procs.append(proc)
                written = run_all(args, url, True)
                print()
                print(report(written, truth, "The method as written (without the mends)"))
                both = {key for (key, w), (_, p) in zip(written, plain) if not w.get("failure") and not p.get("failure")}
                print()
                print(report(plain, truth, "With the mends, on the areas where the method as written also finishes", both))
                print()
                print("Areas that fail:")
                print()
                print(failure_table(plain, written))
                saved["as_written"] = [[list(k), r] for k, r in written]
            if args.save:
                with open(args.save, "w", encoding="utf-8") as f:
                    json.dump(saved, f, ensure_ascii=False)
        finally:
            for p in procs:
                p.send_signal(signal.SIGTERM)
                p.wait()


if __name__ == "__main__":
    sys.exit(main())
