#!/usr/bin/env python3
"""Summarises a folder of balance runs (scripts/balance.sh) and draws its charts.

Reads OUT/runs/<steering>-<seed>.json (the program's --report files) and writes
OUT/summary.json, OUT/summary.md and the charts OUT/survival.png, OUT/level.png,
OUT/enemies.png and OUT/damage-share.png.
"""
import json
import pathlib
import statistics
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402


def quartiles(values):
    if not values:
        return {"median": None, "q1": None, "q3": None, "runs": 0}
    if len(values) == 1:
        return {"median": values[0], "q1": values[0], "q3": values[0], "runs": 1}
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return {"median": median, "q1": q1, "q3": q3, "runs": len(values)}


def load(out):
    runs = {}
    for path in sorted((out / "runs").glob("*.json")):
        steering, _, seed = path.stem.rpartition("-")
        try:
            report = json.loads(path.read_text())
        except json.JSONDecodeError as error:
            print(f"balance: {path} is not a report ({error}); left out", file=sys.stderr)
            continue
        runs.setdefault(steering, {})[int(seed)] = report
    return runs


def skill_shares(reports):
    damage, picks = {}, {}
    for report in reports:
        for skill in report.get("skills", []):
            name = f'{skill["hero"]} ({skill["part"]})'
            damage[name] = damage.get(name, 0) + skill.get("damage", 0)
            picks[name] = picks.get(name, 0) + skill.get("picks", 0)
    total_damage = sum(damage.values()) or 1
    total_picks = sum(picks.values()) or 1
    return {
        name: {"damageShare": damage[name] / total_damage, "pickShare": picks.get(name, 0) / total_picks}
        for name in sorted(set(damage) | set(picks))
    }


def summarise(runs):
    summary = {}
    for steering, by_seed in runs.items():
        reports = list(by_seed.values())
        summary[steering] = {
            "seeds": sorted(by_seed),
            "survivedSeconds": quartiles([r.get("survived", 0) for r in reports]),
            "level": quartiles([r.get("level", 0) for r in reports]),
            "kills": quartiles([r.get("kills", {}).get("total", 0) for r in reports]),
            "died": sum(1 for r in reports if r.get("died")),
            "errors": sum(r.get("errors", 0) for r in reports),
            "warnings": sum(r.get("warnings", 0) for r in reports),
            "frameMsP99": quartiles([r.get("frameMs", {}).get("p99", 0) for r in reports]),
            "skills": skill_shares(reports),
        }
    return summary


def minutes(seconds):
    return "-" if seconds is None else f"{seconds / 60:.1f} min"


def markdown(summary):
    lines = ["| steering | runs | died | survival median (q1–q3) | level median (q1–q3) | kills median |",
             "|---|---|---|---|---|---|"]
    for steering, s in sorted(summary.items()):
        sv, lv = s["survivedSeconds"], s["level"]
        lines.append(f'| {steering} | {sv["runs"]} | {s["died"]} | {minutes(sv["median"])} '
                     f'({minutes(sv["q1"])}–{minutes(sv["q3"])}) | {lv["median"]} ({lv["q1"]}–{lv["q3"]}) '
                     f'| {s["kills"]["median"]} |')
    for steering, s in sorted(summary.items()):
        if s["skills"]:
            lines += ["", f"Skills, {steering}:", "", "| skill | pick share | damage share |", "|---|---|---|"]
            for name, share in sorted(s["skills"].items(), key=lambda kv: -kv[1]["damageShare"]):
                lines.append(f'| {name} | {share["pickShare"]:.0%} | {share["damageShare"]:.0%} |')
    return "\n".join(lines) + "\n"


def charts(out, runs, summary):
    colours = {"autopilot": "tab:blue", "random": "tab:orange"}
    steerings = sorted(runs)

    fig, ax = plt.subplots(figsize=(9, 4))
    seeds = sorted({seed for by_seed in runs.values() for seed in by_seed})
    width = 0.8 / max(len(steerings), 1)
    for i, steering in enumerate(steerings):
        xs = [s + (i - (len(steerings) - 1) / 2) * width for s in seeds]
        ys = [runs[steering].get(s, {}).get("survived", 0) / 60 for s in seeds]
        ax.bar(xs, ys, width, label=steering, color=colours.get(steering))
    ax.set_xlabel("seed")
    ax.set_ylabel("survived (minutes)")
    ax.set_title("Survival per seed")
    ax.set_xticks(seeds)
    ax.legend()
    fig.tight_layout()
    fig.savefig(out / "survival.png", dpi=100)
    plt.close(fig)

    for key, name, title, label in (("level", "level.png", "Level over time", "level"),
                                    ("enemiesAlive", "enemies.png", "Enemies alive over time", "enemies alive")):
        fig, ax = plt.subplots(figsize=(9, 4))
        for steering in steerings:
            for n, report in enumerate(runs[steering].values()):
                timeline = report.get("timeline", [])
                ax.plot([p["time"] / 60 for p in timeline], [p[key] for p in timeline],
                        color=colours.get(steering), alpha=0.35, linewidth=1,
                        label=steering if n == 0 else None)
        ax.set_xlabel("game time (minutes)")
        ax.set_ylabel(label)
        ax.set_title(title + " (one line per run)")
        ax.legend()
        fig.tight_layout()
        fig.savefig(out / name, dpi=100)
        plt.close(fig)

    shares = summary.get("autopilot", {}).get("skills", {})
    fig, ax = plt.subplots(figsize=(9, 4))
    if shares:
        ordered = sorted(shares.items(), key=lambda kv: -kv[1]["damageShare"])
        ax.barh([n for n, _ in ordered], [s["damageShare"] * 100 for _, s in ordered], color="tab:blue")
        ax.invert_yaxis()
        ax.set_xlabel("share of all damage dealt (%)")
    else:
        ax.text(0.5, 0.5, "no skill dealt damage in these runs", ha="center", va="center")
        ax.set_axis_off()
    ax.set_title("Damage share per skill (autopilot)")
    fig.tight_layout()
    fig.savefig(out / "damage-share.png", dpi=100)
    plt.close(fig)


def main():
    if len(sys.argv) != 2:
        print("usage: balance_summary.py OUT", file=sys.stderr)
        return 2
    out = pathlib.Path(sys.argv[1])
    runs = load(out)
    if not runs:
        print(f"balance: no run reports in {out / 'runs'}", file=sys.stderr)
        return 1
    summary = summarise(runs)
    (out / "summary.json").write_text(json.dumps(summary, indent=2) + "\n")
    table = markdown(summary)
    (out / "summary.md").write_text(table)
    charts(out, runs, summary)
    print(table, end="")
    print(f"balance: summary and charts in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
