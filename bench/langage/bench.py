#!/usr/bin/env python3
"""Benchmark of the Orvo executor against CPython and Lua 5.4.

Usage: bench.py BUILD_FOLDER [--repeat N] [--kernels NAME,NAME,...]

Builds nothing: it runs BUILD_FOLDER/installation/Executer/Executer on the kernels below, the same
kernels written for /usr/bin/python3.11 and /usr/bin/lua5.4, checks that the three print the same
checksum and prints the median times and ratios. It also times a simulation of kernel 1 with loop limit 5,
each run beside an execute run of it (the machine's speed may change from one minute to the next),
and measures the resident memory of an algorithm holding an array of 1,000,000 ENTIER.

Besides the five kernels written here, the folder noyaux/ holds a wider set, each kernel three times
(NAME.orvo, NAME.lua, NAME.py): the algorithms a student writes, with modules, VAR parameters,
records, pointers, REEL, BOOLEEN, CAR, CHAINE, PILE and FILE. For every kernel the three programs run
one after the other, N turns (3 by default); a ratio is the median of the turns' ratios, so that a
change of the machine's speed touches both sides of a ratio. The peak resident size of each process
comes from /usr/bin/time. The end of the output compares the figures with the targets.

--kernels takes the names of the table (somme, double, fib, bulles, chaine for the five, 1 to 5 also
accepted, the file names of noyaux/ for the others); without it every kernel runs.
"""
import argparse
import os
import sys
import tempfile
import time

PYTHON = "/usr/bin/python3.11"
LUA = "/usr/bin/lua5.4"

KERNELS = [
    ("1 somme des i MOD 7", """
SOIT i, s : ENTIER
DEBUT
  s := 0
  POUR i DE 1 JUSQUA 20000000 FAIRE
    s := s + i MOD 7
  FINPOUR
  ECRIRE(s)
FIN
""", """
s = 0
for i in range(1, 20000001):
    s += i % 7
print(s)
""", """
local s = 0
for i = 1, 20000000 do s = s + i % 7 end
print(s)
"""),
    ("2 double boucle 3000x3000", """
SOIT i, j, s : ENTIER
DEBUT
  s := 0
  POUR i DE 1 JUSQUA 3000 FAIRE
    POUR j DE 1 JUSQUA 3000 FAIRE
      s := s + (i * j) MOD 11
    FINPOUR
  FINPOUR
  ECRIRE(s)
FIN
""", """
s = 0
for i in range(1, 3001):
    for j in range(1, 3001):
        s += (i * j) % 11
print(s)
""", """
local s = 0
for i = 1, 3000 do
  for j = 1, 3000 do s = s + (i * j) % 11 end
end
print(s)
"""),
    ("3 fib(30) récursif", """
DEBUT
  ECRIRE(Fib(30))
FIN
FONCTION Fib(n : ENTIER) : ENTIER
DEBUT
  SI n < 2 ALORS Fib := n SINON Fib := Fib(n - 1) + Fib(n - 2) FINSI
FIN
""", """
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
print(fib(30))
""", """
local function fib(n)
  if n < 2 then return n else return fib(n - 1) + fib(n - 2) end
end
print(fib(30))
"""),
    ("4 tri à bulles de 3000", """
SOIT t : TABLEAU [1..3000] DE ENTIER
     i, j, x, tmp, s : ENTIER
DEBUT
  x := 1
  POUR i DE 1 JUSQUA 3000 FAIRE
    x := (x * 1103515245 + 12345) MOD 2147483648
    t[i] := x
  FINPOUR
  POUR i DE 1 JUSQUA 2999 FAIRE
    POUR j DE 1 JUSQUA 3000 - i FAIRE
      SI t[j] > t[j + 1] ALORS
        tmp := t[j] ; t[j] := t[j + 1] ; t[j + 1] := tmp
      FINSI
    FINPOUR
  FINPOUR
  s := 0
  POUR i DE 1 JUSQUA 3000 FAIRE
    s := (s + t[i] * i) MOD 1000003
  FINPOUR
  ECRIRE(s)
FIN
""", """
t = [0] * 3001
x = 1
for i in range(1, 3001):
    x = (x * 1103515245 + 12345) % 2147483648
    t[i] = x
for i in range(1, 3000):
    for j in range(1, 3001 - i):
        if t[j] > t[j + 1]:
            t[j], t[j + 1] = t[j + 1], t[j]
s = 0
for i in range(1, 3001):
    s = (s + t[i] * i) % 1000003
print(s)
""", """
local t = {}
local x = 1
for i = 1, 3000 do
  x = (x * 1103515245 + 12345) % 2147483648
  t[i] = x
end
for i = 1, 2999 do
  for j = 1, 3000 - i do
    if t[j] > t[j + 1] then t[j], t[j + 1] = t[j + 1], t[j] end
  end
end
local s = 0
for i = 1, 3000 do s = (s + t[i] * i) % 1000003 end
print(s)
"""),
    ("5 chaîne de 200000 caractères", """
SOIT ch : CHAINE ; i, n : ENTIER
DEBUT
  ch := ''
  POUR i DE 1 JUSQUA 200000 FAIRE
    SI i MOD 3 = 0 ALORS ch := ch + 'a' SINON ch := ch + 'b' FINSI
  FINPOUR
  n := 0
  POUR i DE 1 JUSQUA LONG(ch) FAIRE
    SI ch[i] = 'a' ALORS n := n + 1 FINSI
  FINPOUR
  ECRIRE(n)
FIN
""", """
ch = ''
for i in range(1, 200001):
    if i % 3 == 0:
        ch = ch + 'a'
    else:
        ch = ch + 'b'
n = 0
for i in range(len(ch)):
    if ch[i] == 'a':
        n += 1
print(n)
""", """
local ch = ''
for i = 1, 200000 do
  if i % 3 == 0 then ch = ch .. 'a' else ch = ch .. 'b' end
end
local n = 0
for i = 1, #ch do
  if ch:sub(i, i) == 'a' then n = n + 1 end
end
print(n)
"""),
]

MEMORY_KERNEL = """
SOIT t : TABLEAU [1..1000000] DE ENTIER ; i : ENTIER
DEBUT
  POUR i DE 1 JUSQUA 1000000 FAIRE t[i] := i FINPOUR
  ECRIRE(t[1000000])
FIN
"""

# The five kernels' short names, for --kernels and the detailed table.
SHORT = ["somme", "double", "fib", "bulles", "chaine"]

# The wider set, in noyaux/: file name, what it exercises.
NOUVEAUX = [
    ("crible", "crible d'Ératosthène, 6 M BOOLEEN"),
    ("collatz", "longueurs de Collatz, FONCTION"),
    ("liste", "liste chaînée de 1 M maillons"),
    ("insertion", "tri par insertion, ACTION VAR"),
    ("chaines", "CHAINE construite CAR par CAR"),
    ("matrice", "produits 200x200 de REEL"),
    ("rapide", "tri rapide récursif, ACTION VAR"),
    ("pilefile", "PILE et FILE, 5 M de chaque"),
    ("enregistrements", "tableau de STRUCTURE"),
    ("ackermann", "Ackermann A(3, 9) deux fois"),
    ("integration", "intégration REEL, FONCTION"),
    ("pairimpair", "FONCTION BOOLEEN croisées"),
    ("booleens", "logique BOOLEEN en boucle"),
    ("caracteres", "comptage de CAR"),
    ("bulles_action", "tri à bulles dans ACTION Trier"),
    ("bulles_reel", "tri à bulles de REEL"),
]

NOYAUX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "noyaux")

# Targets: executor/Lua median over the wider set, every kernel, the five; executor/CPython on every
# kernel; simulation against its execute run; the 1,000,000 ENTIER array.
T_MEDIAN, T_WORST, T_FIVE, T_PY, T_SIM, T_MEM = 0.8, 1.2, 0.7, 0.35, 1.15, 12.0



TIME = "/usr/bin/time"


def timed(argv, cwd):
    """Runs argv; returns (seconds, maximum resident KiB, standard output).

    The peak resident size comes from /usr/bin/time: a child forked from this script would count
    the script's own pages, copied by the fork, in its maximum."""
    rss_file = os.path.join(cwd, "rss.txt")
    wrapped = [TIME, "-f", "%M", "-o", rss_file] + argv if os.path.exists(TIME) else argv
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        fd = os.open("stdout.txt", os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        os.dup2(fd, 1)
        os.execv(wrapped[0], wrapped)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    with open(os.path.join(cwd, "stdout.txt")) as f:
        out = f.read().strip()
    rss = usage.ru_maxrss
    if wrapped is not argv:
        with open(rss_file) as f:
            rss = int(f.read().split()[-1])
    return elapsed, rss, out


def run_orvo(executer, folder, source, words):
    with open(os.path.join(folder, "F_A_X"), "w") as f:
        f.write(source)
    seconds, rss, _ = timed([executer, os.path.join(folder, "F_A_X")] + words + ["1"], folder)
    with open(os.path.join(folder, "F_erreur.txt")) as f:
        outcome = f.read().split("\n")
    with open(os.path.join(folder, "Resultats.vrx")) as f:
        result = f.read().strip()
    if not outcome[0].startswith("1 "):
        result = "ERREUR " + " ".join(outcome[:2])
    return seconds, rss, result


def median(times):
    ordered = sorted(times)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def paired(executer, tmp, orvo, py, lua, repeat, sim=None):
    """Runs the three programs `repeat` turns, one after the other in each turn; returns a row."""
    t_orvo, t_py, t_lua, rss_orvo, rss_lua = [], [], [], [], []
    r_orvo = r_py = r_lua = None
    for _ in range(repeat):
        s, rss, r_orvo = run_orvo(executer, tmp, orvo, ["F", "F", "2", "-h"])
        t_orvo.append(s)
        rss_orvo.append(rss)
        if sim is not None:  # kernel 1 is also simulated, in the same turns as its execute runs
            sim.append(run_orvo(executer, tmp, orvo, ["V", "F", "5", "-", "h"])[0])
        s, _, r_py = timed([PYTHON, py], tmp)
        t_py.append(s)
        s, rss, r_lua = timed([LUA, lua], tmp)
        t_lua.append(s)
        rss_lua.append(rss)
    return {
        "orvo": median(t_orvo), "py": median(t_py), "lua": median(t_lua),
        "o/py": median([o / p for o, p in zip(t_orvo, t_py)]),
        "o/lua": median([o / l for o, l in zip(t_orvo, t_lua)]),
        "rss_orvo": max(rss_orvo) / 1024.0, "rss_lua": max(rss_lua) / 1024.0,
        "r_orvo": r_orvo, "r_py": r_py, "r_lua": r_lua, "same": r_orvo == r_py == r_lua,
    }


def selection(names):
    """The five kernels' indexes and the wider set's names asked for by --kernels (None: all)."""
    if names is None:
        return list(range(len(KERNELS))), [n for n, _ in NOUVEAUX]
    known = {n for n, _ in NOUVEAUX}
    five, wider = [], []
    for word in names.split(","):
        word = word.strip()
        if not word:
            continue
        if word in SHORT or word in ("1", "2", "3", "4", "5"):
            k = SHORT.index(word) if word in SHORT else int(word) - 1
            if k not in five:
                five.append(k)
        elif word in known:
            if word not in wider:
                wider.append(word)
        else:
            raise SystemExit("noyau inconnu : %s (connus : %s)" % (word, ", ".join(SHORT + [n for n, _ in NOUVEAUX])))
    return sorted(five), [n for n, _ in NOUVEAUX if n in wider]


def verdict(label, ok, detail):
    print("  %-52s %-7s %s" % (label, "atteint" if ok else "MANQUÉ", detail))
    return ok


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1].replace("Usage: ", ""))
    parser.add_argument("build")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--kernels")
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    args = parser.parse_args()
    build = os.path.abspath(args.build)  # the runs change folder
    repeat = max(1, args.repeat)
    five, wider = selection(args.kernels)
    executer = os.path.join(build, "installation", "Executer", "Executer")
    if not os.path.exists(executer):
        print("exécuteur introuvable :", executer)
        return 2
    ok = True
    rows = []      # the five, in the present table's form
    detail = []    # every kernel run: (name, what, row)
    sim = []
    rss = r_mem = None
    with tempfile.TemporaryDirectory() as tmp:
        for k in five:
            name, orvo, py, lua = KERNELS[k]
            with open(os.path.join(tmp, "k.py"), "w") as f:
                f.write(py)
            with open(os.path.join(tmp, "k.lua"), "w") as f:
                f.write(lua)
            row = paired(executer, tmp, orvo, "k.py", "k.lua", repeat, sim if k == 0 else None)
            ok = ok and row["same"]
            rows.append((name, row["orvo"], row["py"], row["lua"], row["r_orvo"], row["r_py"], row["r_lua"], row["same"]))
            detail.append((SHORT[k], name[2:], row))
        if five:
            _, rss, r_mem = run_orvo(executer, tmp, MEMORY_KERNEL, ["F", "F", "2", "-h"])
        for name in wider:
            with open(os.path.join(NOYAUX, name + ".orvo"), encoding="utf-8") as f:
                orvo = f.read()
            row = paired(executer, tmp, orvo, os.path.join(NOYAUX, name + ".py"),
                         os.path.join(NOYAUX, name + ".lua"), repeat)
            ok = ok and row["same"]
            detail.append((name, dict(NOUVEAUX)[name], row))

    if rows:
        print("%-30s %9s %9s %9s %8s %8s  %s" % ("noyau", "Orvo (s)", "Python", "Lua", "O/Py", "O/Lua", "somme de contrôle"))
        for name, to, tp, tl, ro, rp, rl, same in rows:
            check = ro if same else "DIFFÉRENT : %s / %s / %s" % (ro, rp, rl)
            print("%-30s %9.3f %9.3f %9.3f %8.2f %8.2f  %s" % (name, to, tp, tl, to / tp, to / tl, check))
        print()
        if sim:
            print("simulation du noyau 1 (V F 5 - h) : %.3f s, soit %.2f fois l'exécution" % (median(sim), median(sim) / rows[0][1]))
        print("tableau de 1000000 ENTIER : %.1f Mo résidents (résultat %s)" % (rss / 1024.0, r_mem))
        print()
        print("objectifs : O/Lua <= 0.7 et O/Py <= 0.35 partout ; simulation <= 1.15 ; < 12 Mo")
        print()

    print("%d tour(s) par noyau ; O/Py et O/Lua : médianes des rapports des tours ; pointe résidente en Mo" % repeat)
    print("%-16s %-36s %8s %8s %8s %6s %6s %8s %8s  %s" % (
        "noyau", "", "Orvo (s)", "Python", "Lua", "O/Py", "O/Lua", "Mo Orvo", "Mo Lua", "somme de contrôle"))
    for name, what, row in detail:
        check = row["r_orvo"] if row["same"] else "DIFFÉRENT : %s / %s / %s" % (row["r_orvo"], row["r_py"], row["r_lua"])
        print("%-16s %-36s %8.3f %8.3f %8.3f %6.2f %6.2f %8.1f %8.1f  %s" % (
            name, what, row["orvo"], row["py"], row["lua"], row["o/py"], row["o/lua"],
            row["rss_orvo"], row["rss_lua"], check))
    print()

    print("objectifs :")
    met = True
    if detail:
        met &= verdict("sommes de contrôle égales", all(r["same"] for _, _, r in detail),
                       ", ".join(n for n, _, r in detail if not r["same"]))
    news = [(n, r) for n, w, r in detail if n not in SHORT]
    if news:
        m = median([r["o/lua"] for _, r in news])
        met &= verdict("médiane O/Lua du nouvel ensemble <= %.2f" % T_MEDIAN, m <= T_MEDIAN,
                       "%.2f sur %d noyaux" % (m, len(news)))
    if detail:
        worst = max(detail, key=lambda d: d[2]["o/lua"])
        met &= verdict("aucun noyau O/Lua > %.2f" % T_WORST, worst[2]["o/lua"] <= T_WORST,
                       "pire : %s %.2f ; au-dessus : %s" % (worst[0], worst[2]["o/lua"], ", ".join(
                           "%s %.2f" % (n, r["o/lua"]) for n, _, r in detail if r["o/lua"] > T_WORST) or "aucun"))
    olds = [(n, r) for n, w, r in detail if n in SHORT]
    if olds:
        bad = ["%s %.2f" % (n, r["o/lua"]) for n, r in olds if r["o/lua"] > T_FIVE]
        met &= verdict("les cinq noyaux O/Lua <= %.2f" % T_FIVE, not bad, ", ".join(bad) or "")
    if detail:
        bad = ["%s %.2f" % (n, r["o/py"]) for n, _, r in detail if r["o/py"] > T_PY]
        met &= verdict("O/Py <= %.2f sur chaque noyau" % T_PY, not bad,
                       ("%d au-dessus : " % len(bad) + ", ".join(bad)) if bad else "")
        bad = ["%s %.1f/%.1f" % (n, r["rss_orvo"], r["rss_lua"]) for n, _, r in detail if r["rss_orvo"] > r["rss_lua"]]
        met &= verdict("pointe résidente <= celle de Lua sur chaque noyau", not bad,
                       ("%d au-dessus : " % len(bad) + ", ".join(bad)) if bad else "")
    if sim:
        q = median(sim) / rows[0][1]
        met &= verdict("simulation du noyau 1 <= %.2f fois l'exécution" % T_SIM, q <= T_SIM, "%.2f" % q)
    if rss is not None:
        met &= verdict("tableau de 1000000 ENTIER < %.0f Mo" % T_MEM, rss / 1024.0 < T_MEM, "%.1f Mo" % (rss / 1024.0))
    print("bilan :", "tous les objectifs atteints" if met else "objectifs manqués")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
