#!/usr/bin/env python3
"""Runs the language's golden cases through the real executor.

Every file *.orvo in the sub-folders of this folder is one case: an algorithm whose first lines
say what the executor must leave, as comments of the language:

    //@ mots: V F 3 - h          words after the file name (default: F F 2 -h)
    //@ graine: 7                seed (default 1; "aucune" for none)
    //@ code: 2                  outcome code (default 1)
    //@ ligne: 4                 outcome line (checked when given)
    //@ message: texte exact     outcome message (default empty when the code is 1)
    //@ contient: morceau        the message contains this text
    //@ resultats                the lines of Resultats.vrx follow, each as  //| text
    //@ donnees                  the lines of Donnees.vrx follow
    //@ simulation               the lines of Simulation.vrx follow
    //@ genere: nom              the algorithm is made by the generator `nom` below
    //@ fin-simulation           the last record of Simulation.vrx (checks only that line)
    //@ lignes-simulation: 12    the number of records of Simulation.vrx
    //@ environnement: N=V       a variable of the executor's environment (the tests' settings
                                 ORVO_LIMITE_SECONDES, ORVO_LIMITE_INSTRUCTIONS: see Executer/main.cpp)

The cases of the folders execution and erreurs_execution are also simulated (V F 1 - h), and the
simulation must leave the same outcome, data and results as the execution.

Usage: lancer_cas.py EXECUTER CASES_FOLDER|- [EXAMPLES_FOLDER]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 120
# Folders whose cases are also simulated, and must then leave the same outcome, data and results.
SAME_IN_SIMULATION = {"execution", "erreurs_execution"}


def generated(name):
    """Inputs too big or too odd to keep as files."""
    if name == "vide":
        return b""
    if name == "binaire":
        import random
        rnd = random.Random(5)
        return bytes(rnd.randrange(256) for _ in range(20000))
    if name == "cent-mega":
        return b"DEBUT\n" + (b"x := 1 // " + b"a" * 1000 + b"\n") * 100000 + b"FIN\n"
    if name == "ligne-million":
        return b"SOIT x : ENTIER\nDEBUT\n x := 0" + b" + 1" * 250000 + b"\nFIN\n"
    if name == "si-imbriques":
        return b"DEBUT\n" + b"SI VRAI ALORS\n" * 10000 + b"FINSI\n" * 10000 + b"FIN\n"
    if name == "parentheses":
        return b"SOIT x : ENTIER\nDEBUT\n x := " + b"(" * 10000 + b"1" + b")" * 10000 + b"\nFIN\n"
    if name == "mille-lignes":
        return b"SOIT x : ENTIER\nDEBUT\n" + b"x := 1\n" * 1000 + b"FIN\n"
    if name == "moins-imbriques":
        return b"SOIT x : ENTIER\nDEBUT\n x := " + b"-" * 10000 + b"1\nFIN\n"
    raise ValueError("générateur inconnu : " + name)


def parse_case(path):
    with open(path, "rb") as f:
        source = f.read()
    exp = {"mots": "F F 2 -h", "graine": "1", "code": "1"}
    blocks = {}
    current = None
    for raw in source.decode("utf-8", "replace").splitlines():
        if raw.startswith("//@"):
            body = raw[3:].strip()
            key, _, value = body.partition(":")
            key = key.strip()
            if key in ("resultats", "donnees", "simulation"):
                current = key
                blocks[key] = []
            else:
                current = None
                exp[key] = value[1:] if key == "fin-simulation" else value.strip()
        elif raw.startswith("//|") and current:
            blocks[current].append(raw[4:] if raw.startswith("//| ") else raw[3:])
        elif not raw.startswith("//"):
            break
    if "genere" in exp:
        source = generated(exp["genere"])
    return source, exp, blocks


def read_lines(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace").split("\n")[:-1] if os.path.getsize(path) else []


def run(executer, folder, words, settings=None):
    env = dict(os.environ)
    env.update(settings or {})
    try:
        done = subprocess.run([executer, os.path.join(folder, "F_A_X")] + words, env=env,
                              timeout=TIMEOUT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except subprocess.TimeoutExpired:
        return "l'exécuteur ne s'est pas arrêté en %d s" % TIMEOUT
    # The executor writes nothing there: anything is a fault (a sanitizer's report, say).
    if done.stderr:
        return "sortie d'erreur de l'exécuteur : " + done.stderr.decode("utf-8", "replace")[:4000]
    lines = read_lines(os.path.join(folder, "F_erreur.txt"))
    if lines is None:
        return "pas de F_erreur.txt"
    return lines


def check_case(executer, path, same_in_simulation=False):
    source, exp, blocks = parse_case(path)
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "F_A_X"), "wb") as f:
            f.write(source)
        words = exp["mots"].split()
        if exp["graine"] != "aucune":
            words.append(exp["graine"])
        settings = {}
        if "environnement" in exp:
            name, _, value = exp["environnement"].partition("=")
            settings[name.strip()] = value.strip()
        out = run(executer, tmp, words, settings)
        if isinstance(out, str):
            return [out]
        first = out[0].split() if out else []
        message = out[1] if len(out) > 1 else ""
        if len(first) != 2:
            problems.append("ligne 1 de F_erreur.txt mal formée : %r" % (out[:1],))
        else:
            if first[0] != exp["code"]:
                problems.append("code %s au lieu de %s (message : %s)" % (first[0], exp["code"], message))
            if "ligne" in exp and first[1] != exp["ligne"]:
                problems.append("ligne %s au lieu de %s (message : %s)" % (first[1], exp["ligne"], message))
        if "message" in exp and message != exp["message"]:
            problems.append("message %r au lieu de %r" % (message, exp["message"]))
        if exp["code"] == "1" and message != "":
            problems.append("message non vide en cas de succès : %r" % message)
        if "contient" in exp and exp["contient"] not in message:
            problems.append("message %r sans %r" % (message, exp["contient"]))
        if message.startswith("Erreur interne"):
            problems.append("erreur interne : " + message)
        names = {"resultats": "Resultats.vrx", "donnees": "Donnees.vrx", "simulation": "Simulation.vrx"}
        for key, expected in blocks.items():
            got = read_lines(os.path.join(tmp, names[key]))
            if got != expected:
                problems.append("%s différent :\n    attendu %r\n    obtenu  %r" % (names[key], expected, got))
        if "fin-simulation" in exp or "lignes-simulation" in exp:
            got = read_lines(os.path.join(tmp, "Simulation.vrx")) or []
            if "fin-simulation" in exp and (not got or got[-1] != exp["fin-simulation"]):
                problems.append("dernier enregistrement %r au lieu de %r" % (got[-1:] , exp["fin-simulation"]))
            if "lignes-simulation" in exp and str(len(got)) != exp["lignes-simulation"]:
                problems.append("%d enregistrements au lieu de %s" % (len(got), exp["lignes-simulation"]))
        leftovers = set(os.listdir(tmp)) - {"F_A_X", "F_erreur.txt", "Donnees.vrx", "Resultats.vrx",
                                            "Simulation.vrx"}
        if leftovers:
            problems.append("fichiers inattendus : %s" % sorted(leftovers))
        if same_in_simulation and words[:1] == ["F"]:
            # The trace observes the run without changing it: a simulation leaves the same data,
            # results and outcome.
            executed = [read_lines(os.path.join(tmp, n)) for n in ("F_erreur.txt", "Donnees.vrx", "Resultats.vrx")]
            out = run(executer, tmp, ["V", "F", "1", "-", "h"] + words[4:], settings)
            simulated = [read_lines(os.path.join(tmp, n)) for n in ("F_erreur.txt", "Donnees.vrx", "Resultats.vrx")]
            if executed != simulated:
                problems.append("la simulation ne donne pas la même issue, les mêmes données et résultats")
    return problems


def check_example(executer, path):
    problems = []
    for words in (["F", "F", "2", "-h"], ["V", "F", "5", "-", "h"]):
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copy(path, os.path.join(tmp, "F_A_X"))
            out = run(executer, tmp, words + ["3"])
            if isinstance(out, str):
                problems.append(out)
            elif not out or out[0].split()[:1] != ["1"]:
                problems.append("%s : %r" % (" ".join(words), out))
    return problems


def main():
    executer, cases = sys.argv[1], sys.argv[2]
    failures = 0
    count = 0
    for folder in sorted(os.listdir(cases)) if cases != "-" else []:
        full = os.path.join(cases, folder)
        if not os.path.isdir(full):
            continue
        for name in sorted(os.listdir(full)):
            if not name.endswith(".orvo"):
                continue
            count += 1
            problems = check_case(executer, os.path.join(full, name), folder in SAME_IN_SIMULATION)
            if problems:
                failures += 1
                print("ÉCHEC %s/%s" % (folder, name))
                for p in problems:
                    print("    " + p)
    if len(sys.argv) > 3:
        examples = sys.argv[3]
        for name in sorted(os.listdir(examples)):
            if name.endswith(".Txt"):
                count += 1
                problems = check_example(executer, os.path.join(examples, name))
                if problems:
                    failures += 1
                    print("ÉCHEC exemple %s" % name)
                    for p in problems:
                        print("    " + p)
    print("%d cas, %d échecs" % (count, failures))
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
