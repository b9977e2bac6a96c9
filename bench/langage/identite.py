#!/usr/bin/env python3
"""Runs every golden case, example and benchmark kernel with the executor's fast paths and without
them (ORVO_SANS_RACCOURCIS=1), executed and simulated, and checks that every output file is the same.

Usage: identite.py EXECUTER [--travaux N] [--sans-noyaux]
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "langage"))
sys.path.insert(0, HERE)
import lancer_cas  # noqa: E402

FILES = ("F_erreur.txt", "Donnees.vrx", "Resultats.vrx", "Simulation.vrx")
MODES = (["F", "F", "2", "-h"], ["V", "F", "1", "-", "h"], ["V", "V", "w", "-", "h"])


def sources(with_kernels):
    """(name, bytes, words, environment) of every algorithm to compare."""
    cases = os.path.join(ROOT, "tests", "langage")
    for folder, _, files in sorted(os.walk(cases)):
        for name in sorted(files):
            if not name.endswith(".orvo"):
                continue
            path = os.path.join(folder, name)
            source, exp, _ = lancer_cas.parse_case(path)
            env = {}
            if "ORVO_LIMITE_SECONDES" in exp.get("environnement", ""):
                continue  # where a time limit stops a run depends on the machine's speed
            if "environnement" in exp:
                key, _, value = exp["environnement"].partition("=")
                env[key.strip()] = value.strip()
            yield path, source, exp["mots"].split(), env
    examples = os.path.join(ROOT, "installation", "Exemples")
    for folder, _, files in sorted(os.walk(examples)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                yield path, f.read(), ["F", "F", "2", "-h"], {}
    if with_kernels:
        kernels = os.path.join(HERE, "noyaux")
        for name in sorted(os.listdir(kernels)):
            if name.endswith(".orvo"):
                with open(os.path.join(kernels, name), "rb") as f:
                    yield name, f.read(), ["F", "F", "2", "-h"], {}
        import bench
        for kernel in bench.KERNELS:
            yield kernel[0], kernel[1].encode("utf-8"), ["F", "F", "2", "-h"], {}


def outputs(executer, source, words, env):
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "F_A_X"), "wb") as f:
            f.write(source)
        subprocess.run([executer, os.path.join(tmp, "F_A_X")] + words, env=env, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        got = {}
        for name in FILES:
            p = os.path.join(tmp, name)
            got[name] = open(p, "rb").read() if os.path.exists(p) else None
        return got


def compare(executer, item):
    path, source, words, env = item
    problems = []
    modes = [words + ["1"]] + [m + ["1"] for m in MODES[1:]] if words[:1] == ["F"] else [words + ["1"]]
    for w in modes:
        on = outputs(executer, source, w, dict(os.environ, **env))
        off = outputs(executer, source, w, dict(os.environ, ORVO_SANS_RACCOURCIS="1", **env))
        for name in FILES:
            if on[name] != off[name]:
                problems.append("%s (%s) : %s diffère" % (path, " ".join(w), name))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("executer")
    ap.add_argument("--travaux", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--sans-noyaux", action="store_true")
    args = ap.parse_args()
    items = list(sources(not args.sans_noyaux))
    problems = []
    with concurrent.futures.ThreadPoolExecutor(args.travaux) as pool:
        for p in pool.map(lambda i: compare(args.executer, i), items):
            problems += p
    for p in problems:
        print(p)
    print("%d algorithmes, %d différences" % (len(items), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
