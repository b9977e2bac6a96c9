#!/usr/bin/env python3
"""Differential test of the executor's specialised nodes against its general ones.

Makes random algorithms aimed at every shape the compiler runs on a specialised node (v := w,
v := a OP b, s := s + e, s := s + e MOD k, c := c + e, t[e] := v, v := t[e], the exchange of three
statements, SI v OP k, SI t[i] OP t[i + 1], the ENTIER functions and the recursive choice
function, POUR and SI with short bodies, ch[i], DIV and MOD by a literal, conditions of ET, OU and
NON on several levels over ENTIER, CAR, REEL and BOOLEEN operands) and at their edges:
the extremes of ENTIER, array bounds and one past them, variables without a value, VAR
parameters changed by a call in each operand position, statements spread over lines, the
statement limit. Each algorithm runs four times: executed and simulated with a loop limit, with
the specialised nodes and without them (ORVO_SANS_RACCOURCIS=1); every output file must be the
same both ways.

Usage: differentiel.py EXECUTER [--graine N] [--nombre N] [--limites N] [--garder DOSSIER] [--travaux N]
  --graine   the seed of the generator (default 1; CI keeps it fixed, any other by hand)
  --nombre   the number of algorithms (default 400)
  --limites  the number of those that loop without end up to the statement limit, lowered by
             ORVO_LIMITE_INSTRUCTIONS as for a third of the others (default 3)
  --garder   where to copy the algorithms that differ (default: none kept)
  --travaux  how many run at once (default: one per processor)
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

MAX = 9223372036854775807
FILES = ("F_erreur.txt", "Donnees.vrx", "Resultats.vrx", "Simulation.vrx")
TIMEOUT = 120


class Generator:
    """One random algorithm; every choice comes from rnd, so a seed gives the same text."""

    INTS = ["a", "b", "c", "d", "s", "v", "w"]  # targets of assignments
    LOOPS = ["i", "j", "k"]                      # POUR variables and indices

    def __init__(self, rnd, endless=False):
        self.r = rnd
        self.endless = endless
        # How often an edge is chosen: some algorithms run long, others stop at once on a fault.
        self.edge = rnd.choice([0.003, 0.01, 0.03, 0.08, 0.2])
        self.low = rnd.choice([MAX - 5, -MAX]) if self.rare() else rnd.choice([1, 1, 0, -3])
        self.high = self.low + 5
        self.busy = set()  # POUR and TANTQUE variables of the loops around: not assignable
        self.depth = 0
        self.lines = 0
        self.inModule = False  # writing the body of Bloc, which does not call itself

    def rare(self):
        return self.r.random() < self.edge

    # ---- expressions -------------------------------------------------------------------

    def literal(self):
        r = self.r
        if self.rare():
            return self.number(r.choice([MAX, MAX - 1, -MAX, -MAX - 1, 3037000499, 3037000500, -3037000500,
                                         4611686018427387904, -4611686018427387904, 1 << 32]))
        return self.number(r.choice([0, 1, 1, 2, 3, 7, 10, 100, -1, -2]))

    @staticmethod
    def number(x):
        """x as an ENTIER expression; one past the extremes is the extreme."""
        x = max(min(x, MAX), -MAX - 1)
        if x == -MAX - 1:
            return "(-9223372036854775807 - 1)"
        return str(x) if x >= 0 else "(%d)" % x

    def small(self):
        return str(self.r.choice([0, 1, 2, 3, 5, 7, 10]))

    def var(self):
        return self.r.choice(self.INTS + self.LOOPS + ["n", "tmp"])

    def index(self):
        """An index of t: a variable, a variable plus or minus a literal, a literal at a bound
        or one past it, any expression."""
        r = self.r
        if self.rare():
            return r.choice([self.number(self.low - 1), self.number(self.high + 1), self.expr(1),
                             "%s %s %d" % (r.choice(self.LOOPS), r.choice("+-"), r.choice([2, 5]))])
        p = r.random()
        if p < 0.5:
            return r.choice(self.LOOPS)
        if p < 0.7:
            return "%s %s 1" % (r.choice(self.LOOPS), r.choice("+-"))
        return self.number(r.choice([self.low, self.high, self.low + 1, self.high - 1]))

    def leaf(self):
        r = self.r
        p = r.random()
        if p < 0.25:
            return self.literal()
        if p < 0.55:
            return self.var()
        if p < 0.65:
            return "%s %s %s" % (self.var(), r.choice("+-"), r.choice(["1", "2", "7", str(MAX)]))
        if p < 0.75:
            return "t[%s]" % self.index()
        if p < 0.8:
            return "F(%s)" % self.varTarget()  # changes its argument
        if p < 0.82:
            return "F(t[%s])" % self.index()  # an element bound to a VAR parameter
        if p < 0.9:
            arg = r.choice([self.var(), self.var() + " + 1", "t[%s]" % self.index(), self.literal()]
                           if self.rare() else [self.small(), self.small(), "%s MOD 8" % self.var()])
            return "%s(%s%s)" % (r.choice(["C1", "C2", "C3"]), "\n      " if r.random() < 0.05 else "", arg)
        if p < 0.95:
            return "P(%s, %s)" % (self.var(), self.leaf())
        return "LONG(ch)"

    def varTarget(self):
        """A variable that may be changed here (not a loop's)."""
        free = [x for x in self.INTS + ["tmp"] if x not in self.busy]
        return self.r.choice(free)

    def expr(self, depth=0):
        r = self.r
        if depth >= 2 or r.random() < 0.45:
            return self.leaf()
        op = r.choice(["+", "-", "*", "+", "-", "DIV", "MOD"])
        left = self.expr(depth + 1)
        if op in ("DIV", "MOD") and r.random() < 0.7:
            right = r.choice(["0", "(-1)", str(MAX)] if self.rare() else ["1", "2", "3", "7", "10", "(-3)"])
        else:
            right = self.expr(depth + 1)
        p = r.random()
        if p < 0.1:
            sep = " %s\n      " % op  # a binary operator at a line end
        elif p < 0.18 and depth > 0:
            sep = "\n      %s " % op  # inside parentheses, before the operator
        else:
            sep = " %s " % op
        text = left + sep + right
        return "(" + text + ")" if depth > 0 else text

    def cond(self):
        r = self.r
        if r.random() < 0.35:
            return self.logic(0)
        op = r.choice(["=", "<>", "<", "<=", ">", ">="])
        p = r.random()
        if p < 0.05:
            return "%s %s\n      %s" % (self.var(), op, self.leaf())  # spread over two lines
        if p < 0.35:
            return "%s %s %s" % (self.var(), op, r.choice([self.small(), self.literal()]))
        if p < 0.55:
            i = r.choice(self.LOOPS)
            return "t[%s + %d] %s t[%s + %d]" % (i, r.choice([0, 1]), op, i, r.choice([1, 2, -1]))
        if p < 0.7:
            return "t[%s] %s t[%s]" % (self.index(), op, self.index())
        if p < 0.8:
            return "(%s %s %s) %s (%s < %s)" % (self.var(), op, self.leaf(), r.choice(["ET", "OU"]),
                                              self.var(), self.small())
        if p < 0.87:
            return "%s %s %s" % (self.realElement(), op, r.choice([self.realElement(), "x", "1.5"]))
        if p < 0.92:
            i = r.choice(self.LOOPS)
            b = "bb[%s]" % r.choice([self.small3(3), i, i + " + 1", i + " - 1"])
            return r.choice([b, "NON " + b, "%s %s (%s < %s)" % (b, r.choice(["ET", "OU"]), self.var(), self.small()),
                             "%s = bb[%s]" % (b, self.small3(3))])
        return "%s %s %s" % (self.expr(1), op, self.expr(1))

    def logic(self, depth):
        """ET, OU and NON on several levels over comparisons of ENTIER, CAR, REEL and BOOLEEN
        operands and BOOLEEN ones, each of which may be without value or out of bounds."""
        r = self.r
        p = r.random()
        if depth < 3 and p < 0.3:
            return "(%s) %s (%s)" % (self.logic(depth + 1), r.choice(["ET", "OU"]), self.logic(depth + 1))
        if depth < 3 and p < 0.4:
            word = r.choice(["ET", "OU"])
            return (" %s " % word).join("(%s)" % self.logic(depth + 1) for _ in range(r.choice([3, 4])))
        if depth < 3 and p < 0.5:
            return "NON (%s)" % self.logic(depth + 1)
        op = r.choice(["=", "<>", "<", "<=", ">", ">="])
        p = r.random()
        if p < 0.15:
            # F changes its argument and t[i + 5] is mostly out of bounds: a test that runs when
            # it should not changes the results or the fault reported.
            return r.choice(["t[%s + 5] %s %s" % (r.choice(self.LOOPS), op, self.small()),
                             "F(%s) %s %s" % (self.varTarget(), op, self.small())])
        if p < 0.35:
            return r.choice(["%s %s %s" % (self.var(), op, r.choice([self.small(), self.literal()])),
                             "t[%s] %s %s" % (self.index(), op, self.var()),
                             "%s %s %s" % (self.var(), op, self.leaf())])
        if p < 0.55:
            char = r.choice(["lettre", "lettre", "cc[%s]" % self.small3(3), "ch[%s]" % self.small3(3),
                             "'%s'" % r.choice("akmz")])
            return "%s %s %s" % (r.choice(["lettre", char]), op, r.choice(["'m'", "'a'", char]))
        if p < 0.67:
            return "%s %s %s" % (r.choice(["x", self.realElement()]), op,
                                 r.choice(["1.5", "x", self.realElement(), self.var()]))
        if p < 0.9:
            b = r.choice(["ok", "ok", "bb[%s]" % self.small3(3), "bb[%s]" % r.choice(self.LOOPS)])
            return r.choice([b, "NON " + b, "%s = %s" % (b, r.choice(["ok", "bb[%s]" % self.small3(3), "VRAI"])),
                             "%s <> (%s < %s)" % (b, self.var(), self.small())])
        return r.choice(["VRAI", "FAUX", "%s %s\n      %s" % (self.var(), op, self.leaf())])

    def realElement(self):
        """An element of the REEL array u, indexed by a literal or by a loop variable (plus one)."""
        if self.r.random() < 0.5:
            return "u[%s]" % self.small3(4)
        i = self.r.choice(self.LOOPS)
        return "u[%s]" % self.r.choice([i, i + " + 1", i + " - 1"])

    def small3(self, count):
        """An index of an array 1..count: mostly in its bounds."""
        if self.rare():
            return self.r.choice(["0", str(count + 1), "i", "j"])
        return str(self.r.randint(1, count))

    def strExpr(self):
        r = self.r
        return r.choice(["'ab'", "''", "dh", "G(dh)", "G(ch)", "ch", "cc[%s]" % self.small3(3),
                         "ch[%s]" % (self.small3(2) if not self.rare() else r.choice(["LONG(ch)", "0", "i"])),
                         "'x''y'"])

    # ---- statements --------------------------------------------------------------------

    def stmt(self, pad):
        r = self.r
        p = r.random()
        self.lines += 1
        if self.depth < 2 and p < 0.12:
            return self.loop(pad)
        if self.depth < 3 and p < 0.22:
            return self.choice(pad)
        T = self.varTarget()
        p = r.random()
        if p < 0.1:
            return pad + "%s := %s" % (T, self.leaf())
        if p < 0.22:
            sep = " %s\n%s   " % (r.choice("+-"), pad) if r.random() < 0.15 else " %s " % r.choice("+-")
            return pad + "%s := %s%s%s" % (T, T, sep, self.expr(1))
        if p < 0.24:
            return pad + "%s := (%s\n%s   %s %s)" % (T, T, pad, r.choice("+-"), self.leaf())
        if p < 0.3:
            e = self.leaf() if r.random() < 0.7 else "%s %s %s" % (self.var(), r.choice("+-*"), self.var())
            return pad + "%s := %s %s %s %s %s" % (T, T, r.choice("+-"), e, r.choice(["MOD", "DIV"]),
                                                  r.choice(["(-3)", "0", str(MAX)] if self.rare()
                                                           else ["1", "2", "7", "10"]))
        if p < 0.42:
            return pad + "%s := %s" % (T, self.expr())
        if p < 0.48:
            return pad + "%s := t[%s]" % (T, self.index())
        if p < 0.58:
            return pad + "t[%s] := %s" % (self.index(), self.expr(1))
        if p < 0.63:
            x, y = r.choice(self.LOOPS), r.choice(self.LOOPS)
            ix = x if r.random() < 0.5 else "%s + 1" % x
            iy = y if r.random() < 0.5 else "%s - 1" % y
            return pad + "tmp := t[%s]\n%st[%s] := t[%s]\n%st[%s] := tmp" % (ix, pad, ix, iy, pad, iy)
        if p < 0.7:
            return pad + "ECRIRE(%s%s)" % (self.expr(), ",\n%s  ' ', %s" % (pad, self.leaf()) if r.random() < 0.1 else "")
        if p < 0.74:
            return pad + "ECRIRE(%s, ' ', %s, ' ', t[%s])" % (self.var(), self.var(), self.index())
        if p < 0.77:
            return pad + "LIRE(%s)" % T
        if p < 0.83:
            return pad + "ch := ch + %s" % self.strExpr()
        if p < 0.85:
            return pad + "ch := %s" % self.strExpr()
        if p < 0.87:
            return pad + "ECRIRE(ch, LONG(ch))"
        if p < 0.9:
            # 0.0 * (-1.0) is minus zero, whose word is the one an element without value holds.
            return pad + "%s := %s" % (self.realElement(), r.choice(["x", "1.5", self.leaf(), self.realElement()] +
                                                                    (["0.0 * (-1.0)"] if self.rare() else [])))
        if p < 0.92:
            if r.random() < 0.4:
                return pad + "x := %s" % r.choice([self.realElement(), "2.5", self.var()])
            return pad + "x := %s + %s" % (self.realElement(), r.choice(["1", "x", self.var(), self.realElement()]))
        if p < 0.94:
            i = r.choice(self.LOOPS)
            return pad + "bb[%s] := %s" % (r.choice([self.small3(3), i, i + " + 1"]), r.choice([self.cond(), "VRAI", "FAUX"]))
        if p < 0.96:
            i = r.choice(self.LOOPS)
            return pad + "cc[%s] := %s" % (r.choice([self.small3(3), i]), r.choice(["'q'", "ch[1]", "cc[2]"]))
        if p < 0.97:
            return pad + "APPEL Ajoute(%s)" % (T if r.random() < 0.6 else "t[%s]" % self.index())
        if p < 0.98 and not self.inModule:
            return pad + "APPEL Bloc(%s)" % (T if r.random() < 0.6 else "t[%s]" % self.index())
        return pad + "ECRIRE(x, bb[%s], cc[%s])" % (self.small3(3), self.small3(3))

    def body(self, pad, count):
        self.depth += 1
        out = [self.stmt(pad) for _ in range(count)]
        self.depth -= 1
        return "\n".join(out)

    def choice(self, pad):
        r = self.r
        text = pad + "SI %s ALORS\n%s" % (self.cond(), self.body(pad + "  ", r.choice([1, 1, 2, 3])))
        if r.random() < 0.7:
            text += "\n" + pad + "SINON\n" + self.body(pad + "  ", r.choice([1, 1, 2]))
        return text + "\n" + pad + "FINSI"

    def loop(self, pad):
        r = self.r
        free = [x for x in self.LOOPS if x not in self.busy]
        if "n" not in self.busy and (not free or r.random() < 0.3):
            self.busy.add("n")
            limit = r.choice(["3", "5", "0", "n"])
            text = (pad + "n := 0\n" + pad + "TANTQUE n < %s FAIRE\n" % limit +
                    self.body(pad + "  ", r.choice([1, 2, 3])) + "\n" + pad + "  n := n + 1\n" + pad + "FINTANTQUE")
            self.busy.discard("n")
            return text
        if not free:
            return pad + "ECRIRE(1)"
        i = r.choice(free)
        p = r.random()
        if p < 0.6:
            a, b = self.number(self.low), self.number(self.high + r.choice([0, 0, 1, -1]))
            step = r.choice(["", "", " PAS 2"])
        elif p < 0.8:
            a, b, step = self.small(), self.small(), r.choice(["", " PAS -1", " PAS 3"])
        elif p < 0.9 and self.rare():
            a, b, step = str(MAX - 3), str(MAX), r.choice(["", " PAS 2", " PAS 0"])
        elif p < 0.9:
            a, b, step = self.small(), self.small(), ""
        else:
            a, b, step = self.var(), self.var(), ""
        self.busy.add(i)
        text = pad + "POUR %s DE %s JUSQUA %s%s FAIRE\n" % (i, a, b, step)
        text += self.body(pad + "  ", r.choice([1, 1, 2, 3])) + "\n" + pad + "FINPOUR"
        self.busy.discard(i)
        if not self.rare():
            text += "\n" + pad + "%s := %s" % (i, self.number(self.low + 1))  # mostly put back in the bounds
        return text

    # ---- modules -----------------------------------------------------------------------

    def choiceFunction(self, name):
        r = self.r
        k = r.choice([0, 1, 2])
        test = r.choice(["n <= %d" % k, "n < %d" % (k + 1), "n = %d" % k, "n > %d" % k, "n >= %d" % (k + 1),
                         "n <> %d" % k])
        stop = r.choice(["1", "n", "0", str(MAX), "n + 1"])
        op = r.choice(["+", "-", "*"])
        rec = r.choice(["%s(n - 1)" % name, "%s(n - 2)" % name])
        more = r.choice(["n %s %s" % (op, rec), "%s %s n" % (rec, op), "%s %s %s" % (rec, op, rec),
                         "n %s\n    %s" % (op, rec), "%s %s 3" % (rec, op)])
        if test.startswith("n >") or test.startswith("n <>"):
            then, otherwise = more, stop
        else:
            then, otherwise = stop, more
        if rec.endswith("2)"):
            test = test.replace("n = %d" % k, "n <= %d" % k).replace("n <> %d" % k, "n > %d" % k)
        return ("FONCTION %s(n : ENTIER) : ENTIER\nDEBUT\n  SI %s ALORS %s := %s SINON %s := %s FINSI\nFIN\n"
                % (name, test, name, then, name, otherwise))

    def modules(self):
        r = self.r
        text = ("FONCTION F(VAR x : ENTIER) : ENTIER\nDEBUT\n  x := %s\n  F := %s\nFIN\n"
                % (r.choice(["100", "x + 1", "0", str(MAX), "(-7)"]), r.choice(["5", "x", "0", "(-1)", str(MAX)])))
        text += ("FONCTION G(VAR y : CHAINE) : CHAINE\nDEBUT\n  y := %s\n  G := %s\nFIN\n"
                 % (r.choice(["'zzz'", "y + 'q'", "''"]), r.choice(["'b'", "y", "''"])))
        text += "FONCTION P(m : ENTIER ; q : ENTIER) : ENTIER\nDEBUT\n  P := m %s q\nFIN\n" % r.choice("+-*")
        text += "ACTION Ajoute(VAR z : ENTIER)\nDEBUT\n  z := z %s 3\nFIN\n" % r.choice("+-*")
        for name in ("C1", "C2", "C3"):
            text += self.choiceFunction(name)
        return text

    def declarations(self):
        return ["SOIT a, b, c, d, s, v, w, i, j, k, n, tmp : ENTIER",
                 "     t : TABLEAU [%s..%s] DE ENTIER" % (self.low, self.high),
                 "     u : TABLEAU [1..4] DE REEL",
                 "     bb : TABLEAU [1..3] DE BOOLEEN",
                 "     cc : TABLEAU [1..3] DE CAR",
                 "     lettre : CAR",
                 "     ok : BOOLEEN",
                 "     ch, dh : CHAINE",
                 "     x : REEL"]

    def start(self):
        """Values given to most variables, the edges aside."""
        r = self.r
        lines = []
        low = self.number(self.low)
        for name in self.INTS + ["i", "j", "k", "tmp"]:
            if not self.rare():
                value = r.choice([self.small(), self.literal()] if name in self.INTS
                                 else [self.number(self.low + 1), self.number(self.low + 2)])
                lines.append("  %s := %s" % (name, value))
        if not self.rare():
            lines.append("  POUR n DE %s JUSQUA %s FAIRE" % (low, self.high))
            lines.append("    t[n] := %s" % r.choice(["7", "n", "n MOD 5", "-n MOD 3"]))
            lines.append("  FINPOUR")
        for text in ["  ch := 'abc'", "  dh := 'de'", "  x := 2.5", "  u[1] := 1.0", "  u[2] := 2", "  u[3] := 0.5",
                     "  u[4] := 4", "  bb[1] := VRAI", "  bb[2] := FAUX", "  bb[3] := VRAI", "  cc[1] := 'k'",
                     "  cc[2] := 'l'", "  cc[3] := 'm'", "  lettre := 'k'", "  ok := VRAI"]:
            if not self.rare():
                lines.append(text)
        return lines

    def block(self):
        """ACTION Bloc: the same shapes on the variables of a module, its first parameter a VAR
        (given a variable or an element of an array)."""
        self.inModule = True
        lines = ["ACTION Bloc(VAR a : ENTIER)"] + self.declarations()[0:1]
        lines[1] = lines[1].replace("SOIT a, ", "SOIT ")
        lines += self.declarations()[1:] + ["DEBUT"] + [x for x in self.start() if not x.startswith("  a :=")]
        for _ in range(self.r.randint(3, 12)):
            lines.append(self.stmt("  "))
        lines.append("  ECRIRE(a, ' ', s, ' ', ch)")
        lines.append("FIN")
        self.inModule = False
        return "\n".join(lines) + "\n"

    def program(self):
        r = self.r
        lines = self.declarations() + ["DEBUT"] + self.start()
        if self.endless:
            lines.append("  TANTQUE VRAI FAIRE")
            self.busy.add("n")
            self.depth = 1
            lines.append("\n".join(self.stmt("    ") for _ in range(r.choice([1, 2, 3]))))
            lines.append("  FINTANTQUE")
        else:
            for _ in range(r.randint(8, 30)):
                lines.append(self.stmt("  "))
        lines.append("  ECRIRE(a, ' ', b, ' ', s, ' ', v, ' ', w, ' ', ch)")
        lines.append("FIN")
        return "\n".join(lines) + "\n" + self.modules() + self.block()


def runOnce(executer, folder, words, general, limit):
    env = dict(os.environ)
    for name in ("ORVO_SANS_RACCOURCIS", "ORVO_LIMITE_INSTRUCTIONS", "ORVO_LIMITE_SECONDES"):
        env.pop(name, None)
    if limit:
        env["ORVO_LIMITE_INSTRUCTIONS"] = str(limit)
    # Building a string by c := c + e is linear on the specialised node, quadratic on the general
    # one: a few seconds are enough to tell the two.
    env["ORVO_LIMITE_SECONDES"] = "3"
    if general:
        env["ORVO_SANS_RACCOURCIS"] = "1"
    for name in FILES:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.remove(path)
    try:
        done = subprocess.run([executer, os.path.join(folder, "F_A_X")] + words, env=env, timeout=TIMEOUT,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        status, err = done.returncode, done.stderr
    except subprocess.TimeoutExpired:
        status, err = "délai dépassé", b""
    got = {"statut": status, "erreur": err}
    for name in FILES:
        path = os.path.join(folder, name)
        got[name] = open(path, "rb").read() if os.path.exists(path) else None
    return got


def describe(a, b):
    """The first file that differs, from its first line that differs."""
    for key in a:
        if a[key] == b[key]:
            continue
        if not isinstance(a[key], bytes) or not isinstance(b[key], bytes):
            return "%s :\n  avec raccourcis : %r\n  sans raccourcis : %r" % (key, a[key], b[key])
        x = a[key].decode("utf-8", "replace").split("\n")
        y = b[key].decode("utf-8", "replace").split("\n")
        n = next(k for k in range(max(len(x), len(y))) if x[k:k + 1] != y[k:k + 1])
        return "%s, ligne %d :\n  avec raccourcis : %s\n  sans raccourcis : %s" % (
            key, n + 1, "\n    ".join(x[n:n + 4])[:1500], "\n    ".join(y[n:n + 4])[:1500])
    return ""


def check(executer, number, args, endless, keep):
    """Runs algorithm `number` in every mode both ways; the first difference, or None."""
    rnd = random.Random("%d-%d" % (args.graine, number))
    text = Generator(rnd, number in endless).program()
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "F_A_X"), "w", encoding="utf-8") as f:
            f.write(text)
        seed = str(rnd.randrange(1000))
        modes = [["F", "F", "2", "-h", seed], ["V", "F", str(rnd.randint(1, 5)), "-", "h", seed]]
        if rnd.random() < 0.2:
            modes.append(["V", "V", "tours", "-", "h", seed])
        # A lowered statement limit stops the run anywhere, inside any specialised node's
        # counting; the loops without end reach it always. It also keeps every run short: the
        # general nodes are slower, and a time limit reached one way only is no difference.
        limit = 300000
        if number in endless:
            limit = rnd.randint(100000, 300000)
        elif rnd.random() < 0.4:
            limit = rnd.randint(1, rnd.choice([100, 1500]))
        for words in modes:
            fast = runOnce(executer, tmp, words, False, limit)
            general = runOnce(executer, tmp, words, True, limit)
            if any(b"secondes de calcul" in (run["F_erreur.txt"] or b"") for run in (fast, general)):
                continue  # the machine's speed, not the nodes'
            difference = describe(fast, general)
            if fast["erreur"] or general["erreur"]:
                difference = difference or "sortie d'erreur : %r" % (fast["erreur"] or general["erreur"])[:2000]
            if difference:
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    shutil.copy(os.path.join(tmp, "F_A_X"), os.path.join(keep, "diff_%d_%d.orvo" % (args.graine, number)))
                return "DIFFÉRENCE algorithme %d (graine %d), mots %s, limite %s\n%s" % (
                    number, args.graine, " ".join(words), limit, difference)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executer")
    parser.add_argument("--graine", type=int, default=1)
    parser.add_argument("--nombre", type=int, default=400)
    parser.add_argument("--limites", type=int, default=3)
    parser.add_argument("--garder", default=None)
    parser.add_argument("--travaux", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    started = time.time()
    endless = set(random.Random(args.graine).sample(range(args.nombre), min(args.limites, args.nombre)))
    # The executor spends most of a short run waiting for its files to reach the disk: the
    # algorithms run side by side.
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.travaux)) as pool:
        found = pool.map(lambda n: check(args.executer, n, args, endless, args.garder), range(args.nombre))
        failures = 0
        for report in found:
            if report:
                failures += 1
                print(report, flush=True)
    print("%d algorithmes (graine %d), %d différences, %.1f s" % (args.nombre, args.graine, failures,
                                                                 time.time() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
