#!/usr/bin/env python3
"""Kills the game while it saves, and checks that every folder it leaves behind resumes.

A round copies a prepared data folder, plays one of the scenarios below in the game (headless, no
pictures), and kills the process with SIGKILL at a random moment of it. The folder is then read
back with lantern-savecheck, which reads it as the next start does: no fault, nothing kept aside
as damaged, and the pending chapter change consistent with the automatic save. Then the game
itself starts on the folder and resumes from the start menu, and must come to rest on the map
the automatic save holds, or at the chapter panel while the chapter change is pending.

Scenarios, each from a folder prepared by playing the chapter-1 scripts once:
  new-game  the whole of chapter 1 from an empty folder (a save on every map change, the tutorial,
            the chapter panel);
  slots     from a game saved on the rite-day morning: manual slots, a setting, the save button
            and the quit save, round after round;
  panel     from a game waiting at the chapter-2 panel: the rewarded video, then the next chapter.

  kill_saves.py --game build/lantern --check build/lantern-savecheck --assets assets \\
                --work DIR [--kills N] [--seed S] [--jobs J]

Exit status 0 when every round passed; 1, naming each failed round and keeping its folder under
DIR/failed, otherwise. A round is reproduced by its seed and number.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(os.path.dirname(HERE), "e2e")
FRAMES = "400000"

# name: (prepared folder, script, share of the rounds)
SCENARIOS = {
    "new-game": ("empty", os.path.join(E2E, "chapter1.script"), 4),
    "slots": ("morning", os.path.join(HERE, "slots.script"), 4),
    "panel": ("panel", os.path.join(HERE, "panel.script"), 2),
}
# The map chapter 1 ends on, where its panel shows, and the map chapter 2 begins on.
PANEL_MAP = 28
NEXT_CHAPTER_MAP = 30
PANEL_CHARTER = 2


def game_command(args, data, script, extra=()):
    return [args.game, "--headless", "--renderer", "null", "--size", "320x180",
            "--frames", FRAMES, "--assets", args.assets, "--data-dir", data,
            "--log", os.path.join(os.path.dirname(data), os.path.basename(data) + ".log"),
            "--script", script, *extra]


def run_game(args, data, script, extra=()):
    """Runs a script to its end; returns (exit code, seconds)."""
    start = time.monotonic()
    rc = subprocess.run(game_command(args, data, script, extra), stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode
    return rc, time.monotonic() - start


def prepare(args):
    """Plays the chapter-1 scripts once into the prepared folders; returns how long each
    scenario's script takes uncut, the span its kills are drawn from."""
    base = os.path.join(args.work, "prepared")
    shutil.rmtree(base, ignore_errors=True)
    for name in ("empty", "morning", "panel"):
        os.makedirs(os.path.join(base, name))
    rc, _ = run_game(args, os.path.join(base, "morning"), os.path.join(E2E, "save_resume_1.script"))
    if rc != 0:
        sys.exit(f"kill_saves: preparing the morning folder failed (exit code {rc})")
    span = {}
    rc, span["new-game"] = run_game(args, os.path.join(base, "panel"),
                                    os.path.join(E2E, "chapter1.script"))
    if rc != 0:
        sys.exit(f"kill_saves: preparing the chapter-panel folder failed (exit code {rc})")
    for name in ("slots", "panel"):
        folder, script, _ = SCENARIOS[name]
        trial = os.path.join(args.work, "trial-" + name)
        shutil.rmtree(trial, ignore_errors=True)
        shutil.copytree(os.path.join(base, folder), trial)
        rc, span[name] = run_game(args, trial, script)
        if rc != 0:
            sys.exit(f"kill_saves: the {name} scenario fails uncut (exit code {rc}); "
                     f"see {trial}.log")
        shutil.rmtree(trial)
    return base, span


def read_check(args, data):
    """lantern-savecheck on a copy of the folder: (exit code, facts)."""
    copy = data + ".check"
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(data, copy)
    out = subprocess.run([args.check, copy], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True)
    shutil.rmtree(copy, ignore_errors=True)
    facts = {"faults": [], "kept-aside": [], "offered": [], "charter": 0, "slot0": None}
    for line in out.stdout.splitlines():
        key, _, rest = line.partition(" ")
        if key == "fault":
            facts["faults"].append(rest)
        elif key == "kept-aside":
            facts["kept-aside"].append(rest)
        elif key == "offered":
            facts["offered"] = [int(n) for n in rest.split()]
        elif key == "charter":
            facts["charter"] = int(rest)
        elif key == "slot0":
            facts["slot0"] = int(rest.split()[0])
    return out.returncode, facts


def end_map(path):
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("map "):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return None


def one_round(args, base, span, number):
    rnd = random.Random(args.seed * 1000003 + number)
    names = [n for n, s in SCENARIOS.items() for _ in range(s[2])]
    scenario = rnd.choice(names)
    folder, script, _ = SCENARIOS[scenario]
    at = rnd.uniform(0.0, span[scenario])
    where = os.path.join(args.work, "rounds", f"round-{number}")
    data = os.path.join(where, "data")
    shutil.rmtree(where, ignore_errors=True)
    shutil.copytree(os.path.join(base, folder), data)

    game = subprocess.Popen(game_command(args, data, script), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        game.wait(timeout=at)
        killed = False
    except subprocess.TimeoutExpired:
        game.send_signal(signal.SIGKILL)
        game.wait()
        killed = True

    problems = []
    rc, facts = read_check(args, data)
    if rc not in (0, 1):
        problems.append(f"lantern-savecheck could not read the folder (exit code {rc})")
    problems += ["fault: " + f for f in facts["faults"]]
    problems += ["kept aside: " + f for f in facts["kept-aside"]]
    pending = facts["charter"] == PANEL_CHARTER
    # Killed between the first save on the next chapter's map and the write of the store that
    # ends the change: the change is still pending with the save already there, and the game ends
    # it when the game is resumed, without the panel.
    last_write_cut = pending and facts["slot0"] == NEXT_CHAPTER_MAP
    if pending and not last_write_cut and facts["slot0"] != PANEL_MAP:
        problems.append(f"the chapter change is pending but the automatic save is on map "
                        f"{facts['slot0']}, not the panel's map {PANEL_MAP}")
    if scenario == "panel" and not pending and facts["slot0"] != NEXT_CHAPTER_MAP:
        problems.append(f"the chapter change is over but the automatic save is on map "
                        f"{facts['slot0']}, not the next chapter's map {NEXT_CHAPTER_MAP}")
    if not problems and 0 in facts["offered"]:
        state = os.path.join(where, "end-state.txt")
        panel = pending and not last_write_cut
        resume = os.path.join(HERE, "resume-panel.script" if panel else "resume.script")
        rc, _ = run_game(args, data, resume, ["--end-state", state])
        if rc != 0:
            problems.append(f"resuming failed (exit code {rc}; its log is {data}.log)")
        elif end_map(state) != facts["slot0"]:
            problems.append(f"resumed on map {end_map(state)}, the save holds map "
                            f"{facts['slot0']}")
        elif last_write_cut and read_check(args, data)[1]["charter"] == PANEL_CHARTER:
            problems.append("resumed on the next chapter's map, but the chapter change is "
                            "still pending")
    outcome = {"number": number, "scenario": scenario, "at": at, "killed": killed,
               "pending": pending, "offered": len(facts["offered"]), "problems": problems}
    if problems:
        failed = os.path.join(args.work, "failed", f"round-{number}")
        shutil.rmtree(failed, ignore_errors=True)
        shutil.move(where, failed)
    else:
        shutil.rmtree(where, ignore_errors=True)
    return outcome


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--kills", type=int, default=12)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    shutil.rmtree(os.path.join(args.work, "failed"), ignore_errors=True)

    started = time.monotonic()
    base, span = prepare(args)
    print("uncut: " + ", ".join(f"{n} {s:.1f} s" for n, s in span.items()), flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        outcomes = list(pool.map(lambda n: one_round(args, base, span, n), range(args.kills)))

    for o in outcomes:
        for p in o["problems"]:
            print(f"round {o['number']} ({o['scenario']}, killed at {o['at']:.2f} s): {p}")
    killed = sum(o["killed"] for o in outcomes)
    per = {n: sum(o["scenario"] == n for o in outcomes) for n in SCENARIOS}
    failed = sum(bool(o["problems"]) for o in outcomes)
    print(f"{len(outcomes)} rounds (seed {args.seed}): {killed} killed mid-run, "
          + ", ".join(f"{n} {c}" for n, c in per.items())
          + f"; {sum(o['pending'] for o in outcomes)} left the chapter change pending; "
          f"{failed} failed; {time.monotonic() - started:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
