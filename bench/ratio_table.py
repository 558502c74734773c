#!/usr/bin/env python3
"""Prints the rows the benchmark executables declare, from their JSON results, as one table.

A row is declared in an executable's context as
"tolvenqui.row.<key>": "<kind>;<label>;<names>;<target>", target 0 meaning none:
  ratio     names "A,B": median real time of A over that of B;
  ratio:C   names "A,B": the same for the median of counter C (e.g. a peak memory); A may be
            "A1|A2|...", the largest of their medians;
  perbyte:Z names "A,B": median time per byte (counter "bytes") of A over that of B, after the
            median time and bytes of benchmark Z, if named, are taken off each;
  limit:C   names "A,B,...": the largest median of counter C, in seconds, against a target in
            seconds rather than a ratio.
"""
import json
import os
import re
import sys

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    medians, errors, rows, context = {}, {}, {}, {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            result = json.load(f)
        context = result["context"]
        for key, value in context.items():
            if key.startswith("tolvenqui.row."):
                kind, label, names, target = value.split(";")
                rows[key[len("tolvenqui.row."):]] = (kind, label, names.split(","), float(target))
        for run in result["benchmarks"]:
            name = run.get("run_name", run["name"])
            if run.get("error_occurred"):
                errors[name] = run.get("error_message", "failed")
            elif run.get("run_type") == "aggregate" and run.get("aggregate_name") == "median":
                medians[name] = dict(run, real_time=run["real_time"] * UNIT_NS[run["time_unit"]])
    return medians, errors, rows, context


def measure(kind, names, medians, errors):
    kind, _, arg = kind.partition(":")
    wanted = [n for name in names for n in name.split("|")] + ([arg] if kind == "perbyte" and arg else [])
    missing = [n for n in wanted if n not in medians]
    if missing:
        reasons = dict.fromkeys(errors.get(n, n + " did not run") for n in missing)
        return None, "; ".join(reasons)
    if kind == "ratio" and not arg:
        a, b = (medians[n]["real_time"] for n in names)
        return a / b, "%.1f µs / %.1f µs" % (a / 1e3, b / 1e3)
    if kind == "ratio":
        numerators = [medians[n][arg] for n in names[0].split("|")]
        a, b = max(numerators), medians[names[1]][arg]
        shown = ", ".join("%g" % x for x in numerators)
        return a / b, "%s / %g %s" % (shown if len(numerators) == 1 else "largest of " + shown,
                                        b, arg)
    if kind == "limit":
        values = [medians[n][arg] for n in names]
        return max(values), ", ".join("%.3f s" % v for v in values)
    time0, bytes0 = (medians[arg]["real_time"], medians[arg]["bytes"]) if arg else (0.0, 0.0)
    a, b = ((medians[n]["real_time"] - time0) / (medians[n]["bytes"] - bytes0) for n in names)
    detail = "%.3f / %.3f ns/B" % (a, b)
    if arg:
        detail += " (%.1f µs of %s taken off)" % (time0 / 1e3, arg)
    return a / b, detail


def row_order(key):
    number, rest = re.match(r"(\d*)(.*)", key).groups()
    return (int(number or 0), rest)


def main(paths):
    medians, errors, rows, context = load(paths)
    print("Measured %s, nproc %d, load %s" % (
        context.get("date", "?"), len(os.sched_getaffinity(0)),
        ", ".join("%.2f" % x for x in context.get("load_avg", []))))
    print()
    print("| Row | Ratio | Target | Met | Medians |")
    print("|---|---|---|---|---|")
    for key in sorted(rows, key=row_order):
        kind, label, names, target = rows[key]
        value, detail = measure(kind, names, medians, errors)
        unit = " s" if kind.startswith("limit:") else "×"
        goal = "≤ %.2f%s" % (target, unit) if target else "—"
        if value is None:
            met = "no" if target else "—"
            print("| %s. %s | n/a | %s | %s | %s |" % (key, label, goal, met, detail))
            continue
        met = ("yes" if value <= target else "no") if target else "—"
        print("| %s. %s | %.2f%s | %s | %s | %s |" % (key, label, value, unit, goal, met, detail))


if __name__ == "__main__":
    main(sys.argv[1:])
