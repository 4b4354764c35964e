#!/usr/bin/env python3
"""Plays many headless matches of random pairs with gvmatch --figures and adds up the figures by
which the football is judged: goals, shots and saves, corners and crosses and what follows them,
offsides, which keeper starts, keepers taking free kicks and throw-ins, the largest step a player
makes in one tick of open play, kick-offs and the longest restart.

    tools/gvmatch/figures.py [--gvmatch build/tools/gvmatch] [--data build/game] [--matches 200]
                             [--length 0] [--seed 1] [--jobs 4] [--json out.jsonl]

The pairs and seeds come from --seed, so the same command plays the same matches.
"""
import argparse
import json
import random
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

TEAMS = 249


def play(args, home, away, seed):
    cmd = [args.gvmatch, "--data", args.data, "--home", str(home), "--away", str(away), "--seed", str(seed),
           "--length", str(args.length), "--figures"]
    out = subprocess.run(cmd, check=False, capture_output=True, text=True)
    if out.returncode != 0 or not out.stdout.strip():
        sys.stderr.write("gvmatch failed: %s\n%s" % (" ".join(cmd), out.stderr))
        return None
    return json.loads(out.stdout.strip().splitlines()[-1])


def pct(a, b):
    return "%5.1f %%" % (100.0 * a / b) if b else "    - "


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--gvmatch", default="build/tools/gvmatch")
    ap.add_argument("--data", default="build/game")
    ap.add_argument("--matches", type=int, default=200)
    ap.add_argument("--length", type=int, default=0)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--json", help="also write every match's line to this file")
    args = ap.parse_args()

    rnd = random.Random(args.seed)
    games = []
    for _ in range(args.matches):
        home = rnd.randrange(TEAMS)
        away = rnd.randrange(TEAMS - 1)
        away += away >= home
        games.append((home, away, rnd.randrange(1, 1 << 31)))
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        lines = [m for m in pool.map(lambda g: play(args, *g), games) if m]
    if args.json:
        with open(args.json, "w") as f:
            for m in lines:
                f.write(json.dumps(m) + "\n")

    n = len(lines)
    sides = 2 * n
    tot = lambda key: sum(sum(m["stats"][key]) for m in lines)
    fig = lambda key: sum(m["figures"][key] for m in lines)
    goals = sum(sum(m["goals"]) for m in lines)
    shots, on_target, saves = tot("shots"), tot("shots_on_target"), tot("saves")
    corners, offsides = tot("corners"), tot("offsides")
    side_with_corner = sum(1 for m in lines for s in (0, 1) if m["stats"]["corners"][s] > 0)
    keeper_ok = sum(1 for m in lines for s in (0, 1)
                    if m["figures"]["keeper_started"][s] == m["figures"]["keeper_first_choice"][s])
    restarts = [m["longest_restart"] for m in lines]
    kickoff_wrong = sum(1 for m in lines if m["figures"]["kickoffs"] != m["figures"]["kickoffs_due"])

    rows = [
        ("matches", "%d" % n),
        ("goals a match", "%.2f" % (goals / n)),
        ("shots a side", "%.2f" % (shots / sides)),
        ("shots that are goals", pct(goals, shots)),
        ("shots on target", pct(on_target, shots)),
        ("keeper saves of shots on target", pct(saves, on_target)),
        ("headed shots / volleyed shots", "%d / %d" % (fig("header_shots"), fig("volley_shots"))),
        ("  of them goals", "%d" % fig("head_volley_goals")),
        ("corners a side", "%.2f" % (corners / sides)),
        ("sides winning a corner in a match", pct(side_with_corner, sides)),
        ("offsides a side", "%.2f" % (offsides / sides)),
        ("first-choice keeper started", "%d of %d" % (keeper_ok, sides)),
        ("keeper took a free kick or throw-in", "%d" % fig("keeper_takers")),
        ("  of them outside his own third", "%d" % fig("keeper_takers_outside_third")),
        ("largest step in a tick (m), get-ups apart", "%.2f" % (max(m["figures"]["max_step"] for m in lines) / 2560)),
        ("largest side step in a tick (m)", "%.2f" % (max(m["figures"]["max_side_step"] for m in lines) / 2560)),
        ("steps over 0.6 m a match", "%.2f" % (fig("steps_over") / n)),
        ("side steps over 0.6 m a match", "%.2f" % (fig("side_steps_over") / n)),
        ("keepers getting up from a dive a match", "%.2f" % (fig("keeper_getups") / n)),
        ("  largest move of the get-up (m)", "%.2f" % (max(m["figures"]["max_getup_step"] for m in lines) / 2560)),
        ("kick-offs recorded / due", "%d / %d (%d matches differ)" % (fig("kickoffs"), fig("kickoffs_due"), kickoff_wrong)),
        ("longest restart (ticks) min / median / max",
         "%d / %d / %d" % (min(restarts), statistics.median(restarts), max(restarts))),
    ]
    for name in ("corners", "crosses"):
        d = {k: sum(m["figures"][name][k] for m in lines) for k in lines[0]["figures"][name]}
        c = d["count"]
        rows.append(("%s" % name, "%d (%.2f a match)" % (c, c / n)))
        for k in ("header_shot", "volley_shot", "other_shot", "attack_touch", "keeper", "defence", "out"):
            rows.append(("  first touch: %s" % k.replace("_", " "), "%5d  %s" % (d[k], pct(d[k], c))))
        rows.append(("  headers/volleys at goal", "%5d  %s" % (d["head_volley_attempts"], pct(d["head_volley_attempts"], c))))
        rows.append(("  goals within 10 s", "%5d  %s" % (d["goals"], pct(d["goals"], c))))
    width = max(len(r[0]) for r in rows)
    for name, value in rows:
        print("%-*s  %s" % (width, name, value))


if __name__ == "__main__":
    main()
