#!/usr/bin/env python3
"""The files of the executor and the indenter on a disk that really fails.

Each target of the table is run in a folder where writing fails, in two ways when it can:
- "tmpfs": a 256 KB tmpfs mounted for the case (root only). Large, the run fills it itself;
  small, it is full before the run, so the few bytes sit in a buffer and the failure only shows
  when the buffer is flushed.
- "fsize": a file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored): 64 KB large, 1 KB small; and once
  with SIGXFSZ left as a shell leaves it, which the programs must ignore themselves.
Every folder holds the outcome of an earlier run. After the run the file is whole or the former
one intact, and the outcome says so: code 3 and the message naming what could not be written,
never "1 0" after a short file, never the earlier run's outcome left in place.

Then a folder that refuses new files while its files are writable (a shared installation): the
programs write in place. As root the programs run as "nobody" in a folder owned by root.

Usage: sorties.py EXECUTER INDENTER
Exits 77 (skipped) when neither a tmpfs nor a file-size limit can be had.
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

TIMEOUT = 120
SEED = "5"
STALE = "2 7\nancien message\n"  # the outcome of an earlier run
OUTPUTS = ("Donnees.vrx", "Resultats.vrx", "Simulation.vrx")
CAUSE = {"tmpfs": "disque plein", "fsize": "taille limite des fichiers atteinte"}
LIMIT = {True: 64 * 1024, False: 1024}  # file-size limit, large and small


# ---- the algorithms: each gives, large, far more than 256 KB, and small, 1 to 4 KB ----

def writes(large):
    n = 40000 if large else 100
    return ("SOIT i : ENTIER\nDEBUT\n  POUR i DE 1 JUSQUA %d FAIRE\n"
            "    ECRIRE('ligne de resultat numero ', i)\n  FINPOUR\nFIN\n" % n)


def reads(large):
    n = 40000 if large else 100
    return ("SOIT i, une_valeur_lue_au_hasard : ENTIER\nDEBUT\n  POUR i DE 1 JUSQUA %d FAIRE\n"
            "    LIRE(une_valeur_lue_au_hasard)\n  FINPOUR\nFIN\n" % n)


def assigns(large):
    n = 40000 if large else 40
    return ("SOIT i, somme : ENTIER\nDEBUT\n  somme := 0\n  POUR i DE 1 JUSQUA %d FAIRE\n"
            "    somme := somme + i\n  FINPOUR\nFIN\n" % n)


def recursion(large):
    # Under a loop limit only calls fill the trace.
    depth = 5000 if large else 15
    return ("SOIT n : ENTIER\nDEBUT\n  n := 0\n  APPEL Descendre(%d)\nFIN\n"
            "ACTION Descendre(k : ENTIER)\nDEBUT\n  SI k > 0 ALORS\n    APPEL Descendre(k - 1)\n"
            "  FINSI\nFIN\n" % depth)


def undeclared(large):
    return "DEBUT\n  n := 1\nFIN\n"


def unindented(large):
    n = 10000 if large else 150
    return "soit i : entier\ndebut\n" + "ecrire(i)\n" * n + "fin\n"


# name, program, words, algorithm, what could not be written (None: the outcome file itself),
# free bytes left on the tmpfs before a large run (None: the run fills it alone)
TARGETS = [
    ("résultats, exécution", "Executer", "F F 2 -h", writes, "les résultats", None),
    ("résultats, simulation", "Executer", "V F 1 - h", writes, "les résultats", None),
    ("données, exécution", "Executer", "F F 2 -h", reads, "les données", None),
    ("données, simulation", "Executer", "V F 1 - h", reads, "les données", None),
    ("trace", "Executer", "V V tours - h", assigns, "la trace", None),
    ("trace, limite de boucle", "Executer", "V F 5 - h", recursion, "la trace", None),
    ("compte rendu", "Executer", "F F 2 -h", undeclared, None, None),
    ("réécriture", "Indenter", "2 OUI -h", unindented, "réécrire", 40 * 1024),
]


def command(programs, program, folder, words):
    path = os.path.join(folder, "X")
    line = [programs[program], path] + words.split()
    return line + [SEED] if program == "Executer" else line


def run(programs, program, folder, words, preexec=None):
    return subprocess.run(command(programs, program, folder, words), stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=TIMEOUT, preexec_fn=preexec)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def write(path, text, mode=0o644):
    with open(path, "wb") as f:
        f.write(text.encode() if isinstance(text, str) else text)
    os.chmod(path, mode)


def fill(folder, free):
    """Leaves about `free` bytes of the filesystem unused (0: not one block)."""
    fd = os.open(os.path.join(folder, "remplissage"), os.O_WRONLY | os.O_CREAT)
    try:
        while os.statvfs(folder).f_bavail * os.statvfs(folder).f_frsize > free + 4096:
            os.write(fd, b"\0" * 4096)
        if free == 0:
            for chunk in (4096, 1):
                try:
                    while True:
                        os.write(fd, b"\0" * chunk)
                except OSError:
                    pass
    finally:
        os.close(fd)


def limited(limit, ignored=True):
    def preexec():
        if ignored:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return preexec


def reference(programs, program, words, source):
    """What the program leaves on a disk that does not fail."""
    folder = tempfile.mkdtemp(prefix="sorties-ref-")
    try:
        write(os.path.join(folder, "X"), source)
        done = run(programs, program, folder, words)
        files = {name: read(os.path.join(folder, name)) for name in OUTPUTS + ("X", "F_erreur.txt")}
        return done.returncode, files
    finally:
        shutil.rmtree(folder)


def check_failed(target, folder, done, source, cause):
    """The run could not write `what`: code 3, the message, nothing short left behind."""
    name, program, words, _, what, _ = target
    problems = []
    outcome = read(os.path.join(folder, "F_erreur.txt"))
    if program == "Executer":
        message = "impossible d'écrire %s : %s" % (what, cause)
        for output in OUTPUTS:
            data = read(os.path.join(folder, output))
            if data:  # a file not whole is emptied
                problems.append("%s non vide (%d octets) alors que l'exécution a échoué"
                                % (output, len(data)))
    else:
        message = ("impossible de réécrire \"%s\" : %s ; le fichier est resté tel qu'il était"
                   % (os.path.join(folder, "X"), cause))
        if read(os.path.join(folder, "X")) != source.encode():
            problems.append("X modifié alors que la réécriture a échoué")
    expected = ("3 0\n" + message + "\n").encode()
    if outcome != expected:
        problems.append("F_erreur.txt : %r au lieu de %r" % (outcome, expected))
    if done.returncode != 3:
        problems.append("code de sortie %d au lieu de 3" % done.returncode)
    return problems


def check_outcome(folder, done, expected, cause, written):
    """The outcome file itself: this run's outcome, or none at all and the failure on stderr."""
    outcome = read(os.path.join(folder, "F_erreur.txt"))
    if written:
        if outcome != expected[1]["F_erreur.txt"] or done.returncode != expected[0]:
            return ["F_erreur.txt : %r (code %d) au lieu de %r"
                    % (outcome, done.returncode, expected[1]["F_erreur.txt"])]
        return []
    problems = []
    if outcome is not None:
        problems.append("F_erreur.txt %r laissé alors qu'il n'a pas pu être écrit" % outcome)
    err = done.stderr.decode("utf-8", "replace")
    if done.returncode != 3 or "F_erreur.txt" not in err or cause not in err:
        problems.append("code %d, erreur %r : attendus 3 et F_erreur.txt, %s"
                        % (done.returncode, err.strip(), cause))
    return problems


def leftovers(folder):
    allowed = set(OUTPUTS) | {"X", "F_erreur.txt", "remplissage"}
    return ["fichier temporaire laissé : " + n for n in sorted(set(os.listdir(folder)) - allowed)]


def case(programs, target, way, large, folder, preexec):
    name, program, words, algorithm, what, free = target
    source = algorithm(large)
    write(os.path.join(folder, "X"), source)
    write(os.path.join(folder, "F_erreur.txt"), STALE)
    if way == "tmpfs" and (not large or free is not None):
        fill(folder, free if large else 0)
    done = run(programs, program, folder, words, preexec)
    cause = CAUSE[way]
    if what is None:
        # On the tmpfs the former outcome's block takes the new one; past the size limit nothing can.
        problems = check_outcome(folder, done, reference(programs, program, words, source), cause,
                                 written=(way == "tmpfs"))
    else:
        problems = check_failed(target, folder, done, source, cause)
    return problems + leftovers(folder)


def mount_tmpfs():
    if os.geteuid() != 0:
        return None
    folder = tempfile.mkdtemp(prefix="sorties-tmpfs-")
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", folder],
                      stderr=subprocess.DEVNULL).returncode != 0:
        os.rmdir(folder)
        return None
    return folder


def unmount(folder):
    subprocess.run(["umount", folder], check=True)
    os.rmdir(folder)


def run_table(programs, ways):
    failures = 0
    for target in TARGETS:
        for way in ways:
            for large in (True, False):
                if target[4] is None and large:
                    continue  # the outcome file is small whatever the run
                label = "%s, %s, %s" % (target[0], way, "gros" if large else "petit")
                if way == "tmpfs":
                    folder = mount_tmpfs()
                    preexec = None
                else:
                    folder = tempfile.mkdtemp(prefix="sorties-fsize-")
                    preexec = limited(8 if target[4] is None else LIMIT[large])
                try:
                    problems = case(programs, target, way, large, folder, preexec)
                finally:
                    unmount(folder) if way == "tmpfs" else shutil.rmtree(folder)
                failures += report(label, problems)
    return failures


# ---- a folder that refuses new files; its files are writable ----

# name, program, words, algorithm, what could not be written under a 1 KB size limit (None: no limit)
LOCKED = [
    ("exécution", "Executer", "F F 2 -h", writes, None),
    ("simulation", "Executer", "V V tours - h", assigns, None),
    ("réécriture", "Indenter", "2 OUI -h", unindented, None),
    ("exécution, limite", "Executer", "F F 2 -h", writes, "les résultats"),
    ("simulation, limite", "Executer", "V V tours - h", assigns, "la trace"),
    # In place the new text's space is reserved first: the limit leaves X whole.
    ("réécriture, limite", "Indenter", "2 OUI -h", unindented, "réécrire"),
]


def run_locked(programs, program, folder, words, limit):
    size = limited(limit) if limit else (lambda: None)
    if os.geteuid() != 0:
        os.chmod(folder, 0o555)
        try:
            return run(programs, program, folder, words, size)
        finally:
            os.chmod(folder, 0o755)
    # A copy of the program "nobody" can surely run, outside the build folder.
    own = dict(programs)
    own[program] = os.path.join(folder, program)
    shutil.copy(programs[program], own[program])
    os.chmod(own[program], 0o755)

    def preexec():
        size()
        os.setgid(65534)
        os.setuid(65534)
    try:
        return run(own, program, folder, words, preexec)
    finally:
        os.remove(own[program])


def locked_case(programs, target):
    name, program, words, algorithm, what = target
    source = algorithm(False)
    folder = tempfile.mkdtemp(prefix="sorties-ferme-")
    try:
        os.chmod(folder, 0o755)
        for output in OUTPUTS + ("F_erreur.txt",):
            write(os.path.join(folder, output), "" if output != "F_erreur.txt" else STALE, 0o666)
        write(os.path.join(folder, "X"), source, 0o666)
        done = run_locked(programs, program, folder, words, LIMIT[False] if what else None)
        if what:
            problems = check_failed((name, program, words, algorithm, what, None), folder, done,
                                    source, CAUSE["fsize"])
            return problems + leftovers(folder)
        expected = reference(programs, program, words, source)
        problems = []
        if done.returncode != expected[0]:
            problems.append("code %d au lieu de %d (%s)" % (done.returncode, expected[0],
                                                            done.stderr.decode("utf-8", "replace").strip()))
        for output, data in expected[1].items():
            got = read(os.path.join(folder, output))
            if data is not None and got != data:
                problems.append("%s : %d octets au lieu de %d" % (output, len(got or b""), len(data)))
        return problems + leftovers(folder)
    finally:
        os.chmod(folder, 0o755)
        shutil.rmtree(folder)


def signal_case(programs):
    """A shell's "ulimit -f" leaves SIGXFSZ as it is: the programs themselves must not die of it."""
    failures = 0
    for target in (TARGETS[0], TARGETS[-1]):
        folder = tempfile.mkdtemp(prefix="sorties-signal-")
        try:
            source = target[3](False)
            write(os.path.join(folder, "X"), source)
            write(os.path.join(folder, "F_erreur.txt"), STALE)
            done = run(programs, target[1], folder, target[2], limited(LIMIT[False], ignored=False))
            problems = check_failed(target, folder, done, source, CAUSE["fsize"]) + leftovers(folder)
        finally:
            shutil.rmtree(folder)
        failures += report("%s, fsize, SIGXFSZ non ignoré" % target[0], problems)
    return failures


def report(label, problems):
    if problems:
        print("ÉCHEC " + label)
        for p in problems:
            print("    " + p)
        return 1
    print("ok " + label)
    return 0


def fsize_works():
    try:
        return subprocess.run(["true"], preexec_fn=limited(1024)).returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def main():
    programs = {"Executer": sys.argv[1], "Indenter": sys.argv[2]}
    ways = []
    probe = mount_tmpfs()
    if probe:
        unmount(probe)
        ways.append("tmpfs")
    else:
        print("tmpfs non monté (il faut être root) : seule la limite de taille des fichiers sert")
    if fsize_works():
        ways.append("fsize")
    if not ways:
        print("ni tmpfs ni limite de taille des fichiers : rien ne peut faire échouer une écriture, "
              "tests sautés")
        return 77
    failures = run_table(programs, ways)
    if "fsize" in ways:
        failures += signal_case(programs)
    for target in LOCKED:
        failures += report("dossier fermé, " + target[0], locked_case(programs, target))
    print("%d échec(s)" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
