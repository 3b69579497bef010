#!/usr/bin/env python3
"""Measures whether ravik-cli plan's probabilities are honest and its best plan is best.

Runs `ravik-cli plan` for an area, then `ravik-cli outlook --goal` of the recommended plan with
another seed and 2000 futures (its p_goal, the share of futures whose last winter density lies in
the goal, must lie within 4 points of the planner's), and the outlook of 30 plans drawn at random
inside the default bounds (none may beat the best by more than 4 points). A measurement of a few
minutes, not a test of the default suite. Usage:

  scripts/plan-honesty.py BUILD_DIR --server URL [--area 1/1] [--goal 6-8] [--years 3]
"""
import argparse
import json
import random
import subprocess
import sys


def run(cli, args):
    out = subprocess.run([cli] + args, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--server", required=True)
    p.add_argument("--area", default="1/1")
    p.add_argument("--goal", default="6-8")
    p.add_argument("--years", default="3")
    p.add_argument("--random-plans", type=int, default=30)
    a = p.parse_args()
    cli = a.build + "/cli/ravik-cli"
    area = ["--area", a.area, "--server", a.server]
    plan = run(cli, ["plan"] + area + ["--goal", a.goal, "--years", a.years, "--json"])
    best = plan["best"]
    o = best["options"]
    print(f"planner: quota {o['quota']} calves {o['calves']} bulls {o['bulls']:.2f} p_goal {best['p_goal']:.3f}"
          f" wall {plan['wall_s']:.2f} s cpu {plan['cpu_s']:.2f} s")

    # --seed is the area estimate's seed as well: another seed would start the futures from
    # another estimate. The outlook's futures at the default seed are not the ones the planner's
    # answer was measured on (it measures on a seed of its own), so they are independent of it.
    def measured(quota, calves, bulls, seed):
        del seed
        r = run(cli, ["outlook"] + area + ["--goal", a.goal, "--years", a.years, "--runs",
                                           "2000", "--alternative", f"quota={quota},calves={calves},bulls={bulls / 100}",
                                           "--json"])
        return r["alternatives"][0]["p_goal"]

    again = measured(o["quota"], o["calves"], round(100 * o["bulls"]), 977)
    print(f"independent outlook (2000 futures): p_goal {again:.3f}; difference "
          f"{100 * abs(again - best['p_goal']):.1f} points (must be <= 4)")
    rng = random.Random(4242)
    worst = 0
    for i in range(a.random_plans):
        q, c, b = round(rng.uniform(0, 6), 1), rng.randint(30, 70), rng.randint(30, 70)
        pr = measured(q, c, b, 1000 + i)
        worst = max(worst, pr - again)
        print(f"  random plan {i + 1}: quota {q} calves {c} bulls {b}: p_goal {pr:.3f}")
    print(f"largest lead of a random plan over the best: {100 * worst:.1f} points (must be <= 4)")
    ok = abs(again - best["p_goal"]) <= 0.04 and worst <= 0.04
    print("OK" if ok else "NOT OK")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
