#!/usr/bin/env python3
"""Measures what the estimate reports' warnings say about the error, on a generated set.

For the management areas of a set made by `ravik-cli generate-seed` (whose ground_truth.csv knows
each area's true winter density) the script runs `ravik-cli estimate` with the classic method and
with the likelihood method, each against a data server of its own, and for every warning a report
gave prints how often it fires and the median absolute error of the method's winter density in the
areas where it fires and where it does not. A warning worth reading fires on a minority and marks
a larger error. A measurement, not a test.

    scripts/warning-figures.py --build build --data DIR [--stride N [--first I]] [--jobs 2]
                               [--seed N] [--save FILE]
"""

import argparse
import concurrent.futures
import importlib.util
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("ceiling", os.path.join(HERE, "likelihood-ceiling.py"))
ceiling = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ceiling)

# The classic report's paragraphs that are not warnings.
NOT_WARNINGS = ("Älgstammen har beräknats till", "Före jakt", "Efter jakt", "Kontrollera annan dödlighet")


def run(cli, server, data, entry, method, seed):
    county, _afo, position, _name = entry
    with tempfile.TemporaryDirectory() as home:
        proc, url = ceiling.start_server(server, data, home)
        try:
            cmd = [cli, "estimate", "--area", f"{county}/{position}", "--server", url, "--json", "--method", method,
                   "--threads", "1"]
            if seed is not None:
                cmd += ["--seed", str(seed)]
            out = subprocess.run(cmd, capture_output=True, text=True, env=dict(os.environ, HOME=home), cwd=home)
        finally:
            proc.send_signal(signal.SIGTERM)
            proc.wait()
    try:
        return json.loads(out.stdout)
    except json.JSONDecodeError:
        return {"ok": False}


def warnings_of(method, r):
    if method == "likelihood":
        return [w.split(":")[0] for w in r.get("warnings", [])]
    paragraphs = [p.strip() for p in r.get("report", "").split("\r\n\r\n")]
    return [p.split(".")[0] for p in paragraphs if p and not p.startswith(NOT_WARNINGS)]


def error(r, truth, entry):
    year = r.get("year") or max(y for (c, a, y) in truth if (c, a) == (entry[0], entry[1]))
    t = truth.get((entry[0], entry[1], year))
    d = r.get("WinterDensity")
    return abs(d / t - 1) if t and d is not None else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--data", required=True)
    ap.add_argument("--stride", type=int, default=1)
    ap.add_argument("--first", type=int, default=0)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--seed", type=int)
    ap.add_argument("--save")
    args = ap.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "cli", "ravik-cli"))
    server = os.path.abspath(os.path.join(args.build, "server", "ravik-dataserver"))
    truth = {(int(r["lan"]), int(r["afo"]), int(r["ar"])): ceiling.real(r["vintertathet"])
             for r in ceiling.read_csv(os.path.join(args.data, "ground_truth.csv"))}
    todo = list(ceiling.entries(args.data, False))[args.first :: args.stride]
    saved = {}
    print("| Method | Warning | Fires | Median abs. error where it fires | Where it does not |")
    print("|---|---|---|---|---|")
    for method in ("classic", "likelihood"):
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(zip(todo, pool.map(lambda e: run(cli, server, args.data, e, method, args.seed), todo)))
        saved[method] = [[list(e), r] for e, r in results]
        rows = [(warnings_of(method, r), error(r, truth, e)) for e, r in results if r.get("ok", True)]
        rows = [(w, err) for w, err in rows if err is not None]
        texts = sorted({w for ws, _ in rows for w in ws})
        for text in texts + ["(any warning)"]:
            fires = [err for ws, err in rows if (text in ws if text != "(any warning)" else ws)]
            quiet = [err for ws, err in rows if not (text in ws if text != "(any warning)" else ws)]
            med = lambda v: f"{100 * statistics.median(v):.1f} % ({len(v)})" if v else "–"
            print(f"| {method} | {text} | {len(fires)} of {len(rows)} ({100 * len(fires) / len(rows):.0f} %) | "
                  f"{med(fires)} | {med(quiet)} |", flush=True)
    if args.save:
        with open(args.save, "w", encoding="utf-8") as f:
            json.dump(saved, f, ensure_ascii=False)


if __name__ == "__main__":
    sys.exit(main())
