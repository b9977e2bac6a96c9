#!/usr/bin/env python3
"""Benchmark of the Orvo executor against CPython and Lua 5.4 on five kernels.

Usage: bench.py BUILD_FOLDER [--repeat N]

Builds nothing: it runs BUILD_FOLDER/installation/Executer/Executer on the kernels below, the same
kernels written for /usr/bin/python3.11 and /usr/bin/lua5.4, checks that the three print the same
checksum and prints the median times and ratios. It also times a simulation of kernel 1 with loop limit 5,
each run beside an execute run of it (the machine's speed may change from one minute to the next),
and measures the resident memory of an algorithm holding an array of 1,000,000 ENTIER.
"""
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


def timed(argv, cwd):
    """Runs argv; returns (seconds, maximum resident KiB, standard output)."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        fd = os.open("stdout.txt", os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        os.dup2(fd, 1)
        os.execv(argv[0], argv)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    with open(os.path.join(cwd, "stdout.txt")) as f:
        out = f.read().strip()
    return elapsed, usage.ru_maxrss, out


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


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])  # the runs change folder
    repeat = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[2] == "--repeat" else 3
    executer = os.path.join(build, "installation", "Executer", "Executer")
    if not os.path.exists(executer):
        print("exécuteur introuvable :", executer)
        return 2
    ok = True
    rows = []
    sim = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, orvo, py, lua in KERNELS:
            with open(os.path.join(tmp, "k.py"), "w") as f:
                f.write(py)
            with open(os.path.join(tmp, "k.lua"), "w") as f:
                f.write(lua)
            t_orvo, t_py, t_lua = [], [], []
            for _ in range(repeat):
                s, _, r_orvo = run_orvo(executer, tmp, orvo, ["F", "F", "2", "-h"])
                t_orvo.append(s)
                if not rows:  # kernel 1 is also simulated, in the same turns as its execute runs
                    sim.append(run_orvo(executer, tmp, orvo, ["V", "F", "5", "-", "h"])[0])
                s, _, r_py = timed([PYTHON, "k.py"], tmp)
                t_py.append(s)
                s, _, r_lua = timed([LUA, "k.lua"], tmp)
                t_lua.append(s)
            same = r_orvo == r_py == r_lua
            ok = ok and same
            rows.append((name, median(t_orvo), median(t_py), median(t_lua), r_orvo, r_py, r_lua, same))
        _, rss, r_mem = run_orvo(executer, tmp, MEMORY_KERNEL, ["F", "F", "2", "-h"])

    print("%-30s %9s %9s %9s %8s %8s  %s" % ("noyau", "Orvo (s)", "Python", "Lua", "O/Py", "O/Lua", "somme de contrôle"))
    for name, to, tp, tl, ro, rp, rl, same in rows:
        check = ro if same else "DIFFÉRENT : %s / %s / %s" % (ro, rp, rl)
        print("%-30s %9.3f %9.3f %9.3f %8.2f %8.2f  %s" % (name, to, tp, tl, to / tp, to / tl, check))
    print()
    print("simulation du noyau 1 (V F 5 - h) : %.3f s, soit %.2f fois l'exécution" % (median(sim), median(sim) / rows[0][1]))
    print("tableau de 1000000 ENTIER : %.1f Mo résidents (résultat %s)" % (rss / 1024.0, r_mem))
    print()
    print("objectifs : O/Lua <= 0.7 et O/Py <= 0.35 partout ; simulation <= 1.1 ; < 12 Mo")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
