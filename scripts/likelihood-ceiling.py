#!/usr/bin/env python3
"""Measures Ravik's likelihood estimate against the data's ceiling on a generated set.

For the management areas (and with --counties the counties' and the country's entries) of a
set made by `ravik-cli generate-seed` the script runs `ravik-cli estimate --method likelihood`
against a fresh ravik-dataserver in one or more configurations and compares the winter density of
the last replayed year with ground_truth.csv:

  plain     the estimate as a user gets it;
  fitted    the same with the adults' mortality fitted and a weak prior on the capacity's trend
            (--fit-mortality --trend-prior 4);
  informed  the same objective and search told each area's true mortality, observation model
            and noise levels (from ground_truth.csv and observation_model.csv of a set made with
            --realistic): the ceiling the data allow an estimator of this kind;
  informed-trend  also told the capacity's true mean trend;
  window    the estimate with the window's replay (the hunt with its random numbers, after the
            classic estimation; --replay window), as the likelihood estimated before it had a
            replay of its own;
  *+surveys three population surveys (2016, 2020, 2024) at a CV of 20 %, drawn log-normally
            around the true winter density with --survey-seed.

It prints, per configuration and kind of entry: the count, within ±15 %, within ±30 %, the
median absolute and signed error, how often the 80 % and 95 % intervals cover the truth, the
share with warnings and the median processor time; after the table, for each configuration with
surveys, what an estimator told each area's true course would get from the surveys' level alone
and how often the best replay lies within ±15 % of the truth at each survey's year and at the
last year. A measurement, not a test.

    scripts/likelihood-ceiling.py --build build --data DIR [--configs plain,informed]
                                  [--counties] [--seed N] [--jobs 2] [--save FILE] [--limit N]
                                  [--stride N [--first I]]

Each estimate runs against a data server of its own, started for it.
"""

import argparse
import concurrent.futures
import csv
import json
import math
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile

from seedserver import start_server

SURVEY_YEARS = (2016, 2020, 2024)
SURVEY_CV = 0.20
# The options that fit the adults' mortality and put the weak prior on the capacity's trend.
FITTED = ["--fit-mortality", "--trend-prior", "4"]


def read_csv(path):
    with open(path, encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter=";"))


def real(text):
    return float(text.replace(",", ".")) if text not in ("", None) else None


def entries(data, counties):
    positions = {}
    for row in read_csv(os.path.join(data, "areas.csv")):
        county, afo = int(row["lan"]), int(row["afo"])
        position = positions.get(county, 0)
        positions[county] = position + 1
        is_area = afo > 0 and county != 26
        if is_area or counties:
            yield county, afo, position, row["namn"]


def informed_args(data):
    """Per area the options that tell the estimator its truth."""
    truth = {}
    for r in read_csv(os.path.join(data, "ground_truth.csv")):
        key = (int(r["lan"]), int(r["afo"]))
        truth.setdefault(key, {})[int(r["ar"])] = r
    model = {}
    path = os.path.join(data, "observation_model.csv")
    if os.path.exists(path):
        for r in read_csv(path):
            model[(int(r["lan"]), int(r["afo"]))] = r
    out = {}
    for key, years in truth.items():
        last = years[max(years)]
        if last["kododlighet"] in ("", None):
            continue  # an aggregate: no single truth
        args = ["--mortality", ":".join(last[k] for k in ("kododlighet", "tjurdodlighet", "kalvdodlighet_sommar",
                                                           "kalvdodlighet_vinter"))]
        m = model.get(key)
        if m:
            h = real(m["halvmattnad"])
            args += ["--observations", "saturating" if h > 0 else "proportional"]
            if h > 0:
                args += ["--half-saturation", f"{h:g}"]
            args += ["--noise", f"{real(m['obs_brus']):g}:{real(m['kalv_brus']):g}:{real(m['tjur_brus']):g}"]
        capacity = [real(years[y]["barkraft"]) for y in sorted(years) if y >= 2012]
        trend = (capacity[-1] - capacity[0]) / (len(capacity) - 1)
        out[key] = (args, ["--capacity-trend", f"{trend:.2f}"])
    return out


def survey_draws(truth, key, seed):
    """The surveys of the area `key`: (year, density) with the density as it is passed on, to
    two decimals."""
    rng = random.Random(f"{seed}/{key[0]}/{key[1]}")
    sigma = math.sqrt(math.log(1 + SURVEY_CV ** 2))
    draws = []
    for year in SURVEY_YEARS:
        t = truth.get((key[0], key[1], year))
        if t:
            draws.append((year, float(f"{t * math.exp(rng.gauss(-sigma * sigma / 2, sigma)):.2f}")))
    return draws


def survey_args(truth, key, seed):
    args = []
    for year, density in survey_draws(truth, key, seed):
        args += ["--survey", f"{year}:{density:.2f}:{SURVEY_CV:g}"]
    return args


def surveys_note(config, results, truth, seed):
    """What the surveys allow and where the best replay stands against the truth, per year.

    The known course: an estimator told each area's true course, which takes only its level from
    the surveys (the mean of their log ratios to the truth), within ±15 % of the last year's
    truth. Then the share of the areas whose best replay lies within ±15 % of the truth at each
    survey's year and at the last year."""
    known, by_year, n = 0, {}, 0
    for entry, r in results:
        if not r.get("ok") or entry[1] == 0 or entry[0] == 26:
            continue
        key = (entry[0], entry[1])
        drawn = survey_draws(truth, key, seed)
        last = truth.get(key + (r.get("year"),))
        if not drawn or not last:
            continue
        n += 1
        level = statistics.mean(math.log(d / truth[key + (y,)]) for y, d in drawn)
        known += abs(math.exp(level) - 1) <= 0.15
        pairs = [(s["year"], s["replay_density"]) for s in r.get("surveys", []) if s.get("used")]
        for year, density in pairs + [(r["year"], r["WinterDensity"])]:
            hit = abs(density / truth[key + (year,)] - 1) <= 0.15
            by_year.setdefault(year, []).append(hit)
    if n == 0:
        return ""
    years = ", ".join(f"{y} {100.0 * sum(h) / len(h):.0f} %" for y, h in sorted(by_year.items()))
    return (f"{config}, areas: the known course with the surveys' level {100.0 * known / n:.0f} % within ±15 %; "
            f"the best replay within ±15 % of the truth in {years}")


def run_one(cli, server, data, entry, extra, threads, seed):
    """One estimate against a server of its own (started in 0.1 s), so that an entry never
    depends on what the runs before it did to a shared server, nor on that server staying up."""
    county, afo, position, name = entry
    with tempfile.TemporaryDirectory() as home:
        proc, url = start_server(server, data, home)
        try:
            cmd = [cli, "estimate", "--area", f"{county}/{position}", "--server", url, "--json", "--method",
                   "likelihood", "--threads", str(threads)] + extra
            if seed is not None:
                cmd += ["--seed", str(seed)]
            run = subprocess.run(cmd, capture_output=True, text=True, env=dict(os.environ, HOME=home), cwd=home)
        finally:
            died = proc.poll() is not None
            proc.send_signal(signal.SIGTERM)
            proc.wait()
    try:
        return json.loads(run.stdout)
    except json.JSONDecodeError:
        failure = (run.stderr.strip() or f"exit {run.returncode}").splitlines()[-1:]
        return {"ok": False, "failure": failure + (["the server had stopped"] if died else [])}


def summarise(label, results, truth):
    rows = []
    for entry, r in results:
        t = truth.get((entry[0], entry[1], r.get("year")))
        if r.get("ok") and t:
            rows.append((r, t))
    if not rows:
        return f"| {label} | 0 | – | – | – | – | – | – | – | – |"
    err = [(r["WinterDensity"] - t) / t for r, t in rows]
    ab = [abs(e) for e in err]
    pct = lambda n: 100.0 * n / len(rows)
    c80 = pct(sum(r["interval80"][0] <= t <= r["interval80"][1] for r, t in rows))
    c95 = pct(sum(r["interval95"][0] <= t <= r["interval95"][1] for r, t in rows))
    warned = pct(sum(bool(r.get("warnings")) for r, _ in rows))
    cpu = statistics.median(r.get("cpu_s", 0) for r, _ in rows)
    return (f"| {label} | {len(rows)} | {pct(sum(e <= 0.15 for e in ab)):.0f} % | {pct(sum(e <= 0.30 for e in ab)):.0f} % | "
            f"{100 * statistics.median(ab):.1f} % | {100 * statistics.median(err):+.1f} % | {c80:.0f} % | {c95:.0f} % | "
            f"{warned:.0f} % | {1000 * cpu:.0f} ms |")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--data", required=True)
    ap.add_argument("--configs", default="plain,informed")
    ap.add_argument("--counties", action="store_true")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--seed", type=int, help="the estimate's hunt seed (ravik-cli estimate --seed)")
    ap.add_argument("--survey-seed", type=int, default=1)
    ap.add_argument("--limit", type=int, help="only the first N entries")
    ap.add_argument("--stride", type=int, default=1, help="only every N-th entry (a fixed subset spread over the counties)")
    ap.add_argument("--first", type=int, default=0, help="with --stride: the index of the first entry taken")
    ap.add_argument("--extra", default="", help="more options for every run, space-separated")
    ap.add_argument("--save")
    args = ap.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "cli", "ravik-cli"))
    server = os.path.abspath(os.path.join(args.build, "server", "ravik-dataserver"))
    truth = {(int(r["lan"]), int(r["afo"]), int(r["ar"])): real(r["vintertathet"])
             for r in read_csv(os.path.join(args.data, "ground_truth.csv"))}
    informed = informed_args(args.data)
    todo = list(entries(args.data, args.counties))[args.first :: args.stride][: args.limit]
    threads = max(1, (os.cpu_count() or 1) // args.jobs)
    saved, notes = {}, []
    print("| Configuration | Count | Within ±15 % | Within ±30 % | Median abs. error | Median error | "
          "80 % covers | 95 % covers | With warnings | Median CPU |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for config in args.configs.split(","):
        base = config.replace("+surveys", "")

        def extra(entry):
            key = (entry[0], entry[1])
            x = args.extra.split()
            if base == "fitted":
                x += FITTED
            if base == "window":
                x += ["--replay", "window"]
            if base in ("informed", "informed-trend"):
                if key not in informed:
                    return None
                x += informed[key][0] + (informed[key][1] if base == "informed-trend" else [])
            if config.endswith("+surveys"):
                x += survey_args(truth, key, args.survey_seed)
            return x

        jobs = [(e, extra(e)) for e in todo]
        jobs = [(e, x) for e, x in jobs if x is not None]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(zip([e for e, _ in jobs],
                               pool.map(lambda j: run_one(cli, server, args.data, j[0], j[1], threads,
                                                          args.seed), jobs)))
        saved[config] = [[list(e), r] for e, r in results]
        for kind, pick in (("areas", lambda e: e[1] > 0 and e[0] != 26),
                           ("counties", lambda e: e[1] == 0 or e[0] == 26)):
            sel = [(e, r) for e, r in results if pick(e)]
            if sel:
                print(summarise(f"{config}, {kind}", sel, truth), flush=True)
        if config.endswith("+surveys"):
            notes.append(surveys_note(config, results, truth, args.survey_seed))
        for e, r in results:
            if not r.get("ok"):
                print(f"{config}: {e[0]}/{e[2]} {e[3]} failed: {r.get('failure')}", file=sys.stderr)
    for note in filter(None, notes):
        print(note)
    if args.save:
        with open(args.save, "w", encoding="utf-8") as f:
            json.dump(saved, f, ensure_ascii=False)


if __name__ == "__main__":
    sys.exit(main())
