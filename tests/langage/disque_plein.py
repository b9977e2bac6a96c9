#!/usr/bin/env python3
"""The outcome file is written whatever the outputs take of the disk.

On a small tmpfs filled up to 8 KB free, algorithms whose results take less than, exactly, or
more than what is left run in a folder with no earlier outcome: every run must leave a whole
F_erreur.txt (code 1 with whole results, or code 3 naming the file that could not be written) and
nothing on the error output. Mounting needs root (as in CI); otherwise the test is skipped
(exit status 77).

Usage: disque_plein.py EXECUTER
"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
FREE = 8192


def fill(folder, free):
    """Leaves `free` bytes of the disk of `folder` to what comes next."""
    st = os.statvfs(folder)
    left = st.f_bavail * st.f_frsize - free
    if left < 0:
        raise RuntimeError("disque trop petit")
    with open(os.path.join(folder, "remplissage"), "wb") as f:
        f.write(b"\0" * left)
        f.flush()
        os.fsync(f.fileno())
    st = os.statvfs(folder)
    return st.f_bavail * st.f_frsize


def case(executer, mount, lines, width):
    """One run whose results are `lines` lines of `width` characters; a problem or None."""
    shutil.rmtree(os.path.join(mount, "Tmp"), ignore_errors=True)
    if os.path.exists(os.path.join(mount, "remplissage")):
        os.remove(os.path.join(mount, "remplissage"))
    tmp = os.path.join(mount, "Tmp")
    os.makedirs(tmp, exist_ok=True)
    x = os.path.join(tmp, "F_A_X")
    with open(x, "w") as f:
        f.write("SOIT i : ENTIER\nDEBUT\n  POUR i DE 1 JUSQUA %d FAIRE\n    ECRIRE('%s')\n  FINPOUR\nFIN\n"
                % (lines, "r" * width))
    left = fill(mount, FREE)
    done = subprocess.run([executer, x, "F", "F", "2", "-h", "1"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    where = "%d lignes de %d caractères (%d octets, %d libres)" % (lines, width, lines * (width + 1), left)
    if done.stderr:
        return where + " : sortie d'erreur %r" % done.stderr.decode("utf-8", "replace")
    outcome = os.path.join(tmp, "F_erreur.txt")
    if not os.path.exists(outcome):
        return where + " : pas de F_erreur.txt (statut %d)" % done.returncode
    text = open(outcome, "rb").read().decode("utf-8", "replace")
    parts = text.split("\n")
    if len(parts) != 3 or parts[2] != "" or len(parts[0].split()) != 2:
        return where + " : F_erreur.txt mal formé %r" % text
    code = parts[0].split()[0]
    results = os.path.join(tmp, "Resultats.vrx")
    size = os.path.getsize(results) if os.path.exists(results) else -1
    if code == "1" and size != lines * (width + 1):
        return where + " : code 1 avec des résultats de %d octets" % size
    if code == "3" and "impossible d'écrire" not in parts[1]:
        return where + " : code 3 sans le fichier en cause : %s" % parts[1]
    if code not in ("1", "3"):
        return where + " : issue inattendue %r" % text
    leftovers = set(os.listdir(tmp)) - {"F_A_X", "F_erreur.txt", "Donnees.vrx", "Resultats.vrx"}
    if leftovers:
        return where + " : fichiers laissés %s" % sorted(leftovers)
    if done.returncode != int(code):
        return where + " : statut %d pour le code %s" % (done.returncode, code)
    return None


def main():
    executer = sys.argv[1]
    if os.geteuid() != 0:
        print("ignoré : il faut être root pour monter un tmpfs")
        return SKIPPED
    with tempfile.TemporaryDirectory() as top:
        mount = os.path.join(top, "disque")
        os.makedirs(mount)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", mount],
                          stderr=subprocess.DEVNULL).returncode != 0:
            print("ignoré : le tmpfs n'a pas pu être monté")
            return SKIPPED
        problems = []
        try:
            # Below, at and beyond the pages left: the results fit, take the last page, or fail.
            for lines, width in ((10, 99), (40, 99), (64, 63), (80, 101), (128, 63), (127, 63), (100, 99),
                                 (8191, 0), (2048, 3), (300, 99)):
                p = case(executer, mount, lines, width)
                if p:
                    problems.append(p)
        finally:
            subprocess.run(["umount", mount])
    for p in problems:
        print("ÉCHEC " + p)
    print("%d problèmes" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
