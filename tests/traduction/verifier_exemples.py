#!/usr/bin/env python3
"""Compiles every translated example of the two translation guides.

The pages mark their code blocks so that this driver finds them all by itself:
  <pre class="programme" data-langage="pascal|c" id="..." [data-entree="..."]>
      a whole program, compiled as it stands;
  <pre class="sortie" data-pour="id">
      what that program prints: the program is then run (standard input from
      its data-entree) and its output compared with the block;
  <pre class="fragment" data-langage="pascal|c" data-forme="declarations|instructions"
       [data-avant="..."]>
      a piece of a program, wrapped in a minimal program before compiling;
      data-avant holds what the piece needs (declarations), placed before it.
A page with no marked block, a block without a language, or a compiler
missing are failures, so a page cannot silently drop out of the check.

With --executeur EXECUTER, the algorithms themselves are checked instead:
  <pre class="orvo" data-forme="algorithme" data-traduction="id">
      a whole Orvo algorithm, executed by the executor, which must report
      success; when it reads nothing (no LIRE), its results must be the
      output shown for its translation "id".

With --orvo EXECUTER, every <pre class="orvo"> block of the pages (the Orvo
language page) is executed as it stands, its margin numbers taken away when
every line has one: it must succeed, or end with the code of its data-issue;
a block with data-forme="schema" is a plan, not an algorithm, and is skipped.

Usage: verifier_exemples.py [--executeur EXECUTER | --orvo EXECUTER] PAGE.htm...
(exit 0 all good, 1 a failure, 77 when fpc or gcc is not installed).
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile

EN_TETE_C = """#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>
"""


class Bloc:
    def __init__(self, page, ligne, attributs):
        self.page = page
        self.ligne = ligne
        self.attributs = attributs
        self.texte = ""

    def classe(self):
        return self.attributs.get("class", "").split()

    def nom(self):
        return "%s:%d" % (os.path.basename(os.path.dirname(self.page)) + "/" +
                          os.path.basename(self.page), self.ligne)


class Lecteur(html.parser.HTMLParser):
    """Collects the text of every <pre> block with one of our classes."""

    def __init__(self, page, tout_orvo=False):
        super().__init__(convert_charrefs=True)
        self.page = page
        self.tout_orvo = tout_orvo
        self.blocs = []
        self.courant = None
        self.profondeur = 0

    def handle_starttag(self, balise, attrs):
        if self.courant is not None:
            if balise == "pre":
                self.profondeur += 1
            return
        if balise != "pre":
            return
        attributs = {k: (v or "") for k, v in attrs}
        classes = attributs.get("class", "").split()
        algorithme = "orvo" in classes and (self.tout_orvo or attributs.get("data-forme") == "algorithme")
        if {"programme", "fragment", "sortie"} & set(classes) or algorithme:
            self.courant = Bloc(self.page, self.getpos()[0], attributs)
            self.profondeur = 0

    def handle_endtag(self, balise):
        if self.courant is None or balise != "pre":
            return
        if self.profondeur > 0:
            self.profondeur -= 1
            return
        self.blocs.append(self.courant)
        self.courant = None

    def handle_data(self, donnees):
        if self.courant is not None:
            self.courant.texte += donnees


def indenter(code):
    # The wrapper's own lines are indented; so must be the piece, or gcc's
    # misleading-indentation warning fires on a loop that ends the piece.
    return "\n".join("    " + ligne if ligne else ligne for ligne in code.split("\n"))


def source_pascal(bloc):
    code = bloc.texte
    if "programme" in bloc.classe():
        return code
    avant = bloc.attributs.get("data-avant", "")
    if bloc.attributs.get("data-forme") == "declarations":
        return "program fragment;\n%s\n%s\nbegin\nend.\n" % (avant, code)
    return "program fragment;\n%s\nbegin\n%s\nend.\n" % (avant, code)


def source_c(bloc):
    code = bloc.texte
    if "programme" in bloc.classe():
        return code
    avant = bloc.attributs.get("data-avant", "")
    if bloc.attributs.get("data-forme") == "declarations":
        return "%s%s\n%s\nint main(void)\n{\n    return 0;\n}\n" % (EN_TETE_C, avant, code)
    return "%s%s\nint main(void)\n{\n%s\n    return 0;\n}\n" % (EN_TETE_C, avant, indenter(code))


def compiler(bloc, dossier, numero):
    """Compiles one block; returns the executable's path or None on failure."""
    langage = bloc.attributs.get("data-langage")
    executable = os.path.join(dossier, "ex%d" % numero)
    if langage == "pascal":
        source = os.path.join(dossier, "ex%d.pas" % numero)
        texte = source_pascal(bloc)
        # A fragment's variables come from data-avant without values: the
        # compiler's "not initialized" warnings are expected there.
        strict = ["-Sew"] if "programme" in bloc.classe() else []
        commande = ["fpc", "-v0ew"] + strict + ["-FE" + dossier, "-o" + executable, source]
    elif langage == "c":
        source = os.path.join(dossier, "ex%d.c" % numero)
        texte = source_c(bloc)
        commande = ["gcc", "-std=c11", "-Wall", "-Wextra", "-Werror", "-o", executable,
                    source, "-lm"]
    else:
        print("%s: bloc sans data-langage pascal ou c" % bloc.nom())
        return None
    if "fragment" in bloc.classe() and bloc.attributs.get("data-forme") not in (
            "declarations", "instructions"):
        print("%s: fragment sans data-forme declarations ou instructions" % bloc.nom())
        return None
    with open(source, "w", encoding="utf-8") as f:
        f.write(texte)
    resultat = subprocess.run(commande, capture_output=True, text=True)
    if resultat.returncode != 0 or not os.path.exists(executable):
        print("%s: la compilation %s échoue\n--- source\n%s--- compilateur\n%s%s" % (
            bloc.nom(), langage, texte, resultat.stdout, resultat.stderr))
        return None
    return executable


def executer(bloc, executable, sortie):
    entree = bloc.attributs.get("data-entree", "")
    resultat = subprocess.run([executable], input=entree, capture_output=True, text=True,
                              timeout=20)
    attendu = sortie.texte.strip("\n")
    obtenu = resultat.stdout.rstrip("\n")
    if resultat.returncode != 0 or obtenu.splitlines() != attendu.splitlines():
        print("%s: la sortie diffère (code %d)\n--- attendu\n%s\n--- obtenu\n%s" % (
            bloc.nom(), resultat.returncode, attendu, obtenu))
        return False
    return True


def lire_page(page, tout_orvo=False):
    lecteur = Lecteur(page, tout_orvo)
    with open(page, encoding="utf-8") as f:
        lecteur.feed(f.read())
    lecteur.close()
    return lecteur.blocs


def verifier_algorithme(bloc, executeur, dossier, numero, sorties):
    """Executes one algorithm; True when it succeeds with the expected output."""
    sous_dossier = os.path.join(dossier, "algo%d" % numero)
    os.mkdir(sous_dossier)
    source = os.path.join(sous_dossier, "F_A_X")
    with open(source, "w", encoding="utf-8") as f:
        f.write(bloc.texte + "\n")
    subprocess.run([executeur, source, "F", "F", "2", "-h"], capture_output=True, timeout=60)
    try:
        with open(os.path.join(sous_dossier, "F_erreur.txt"), encoding="utf-8") as f:
            issue = f.read()
    except OSError:
        issue = ""
    mots = issue.split()
    if not mots or mots[0] != "1":
        print("%s: l'algorithme échoue\n--- algorithme\n%s\n--- F_erreur.txt\n%s" % (
            bloc.nom(), bloc.texte, issue))
        return False
    sortie = sorties.get(bloc.attributs.get("data-traduction"))
    if sortie is None or "LIRE" in bloc.texte.upper():
        return True
    with open(os.path.join(sous_dossier, "Resultats.vrx"), encoding="utf-8") as f:
        obtenu = f.read().rstrip("\n")
    attendu = sortie.texte.strip("\n")
    if [l.rstrip() for l in obtenu.splitlines()] != [l.rstrip() for l in attendu.splitlines()]:
        print("%s: les résultats diffèrent de ceux de la traduction\n--- traduction\n%s\n"
              "--- algorithme\n%s" % (bloc.nom(), attendu, obtenu))
        return False
    return True


def main_algorithmes(executeur, pages):
    echecs = 0
    total = 0
    with tempfile.TemporaryDirectory(prefix="traduction-") as dossier:
        for page in pages:
            blocs = lire_page(page)
            sorties = {b.attributs.get("data-pour"): b for b in blocs if "sortie" in b.classe()}
            algorithmes = [b for b in blocs if "orvo" in b.classe()]
            if not algorithmes:
                print("%s: aucun algorithme marqué" % page)
                echecs += 1
            for bloc in algorithmes:
                total += 1
                if bloc.attributs.get("data-traduction") not in sorties and \
                        "LIRE" not in bloc.texte.upper():
                    print("%s: algorithme sans traduction à la sortie connue" % bloc.nom())
                    echecs += 1
                elif not verifier_algorithme(bloc, executeur, dossier, total, sorties):
                    echecs += 1
    print("%d algorithmes, %d échecs" % (total, echecs))
    return 1 if echecs else 0


def sans_marge(texte):
    """The algorithm without the line numbers of the editor's margin, when it shows them."""
    lignes = texte.split("\n")
    pleines = [l for l in lignes if l.strip()]
    if not pleines or not all(re.match(r"\s*\d+( |$)", l) for l in pleines):
        return texte
    largeur = max(len(re.match(r"\s*\d+", l).group(0)) for l in pleines) + 1
    return "\n".join(l[largeur:] if len(l) > largeur else "" for l in lignes)


def main_orvo(executeur, pages):
    echecs = 0
    total = 0
    with tempfile.TemporaryDirectory(prefix="orvo-") as dossier:
        for page in pages:
            blocs = [b for b in lire_page(page, True) if "orvo" in b.classe() and
                     b.attributs.get("data-forme") != "schema"]
            if not blocs:
                print("%s: aucun algorithme" % page)
                echecs += 1
            for bloc in blocs:
                total += 1
                sous_dossier = os.path.join(dossier, "algo%d" % total)
                os.mkdir(sous_dossier)
                source = os.path.join(sous_dossier, "F_A_X")
                with open(source, "w", encoding="utf-8") as f:
                    f.write(sans_marge(bloc.texte) + "\n")
                subprocess.run([executeur, source, "F", "F", "2", "-h"], capture_output=True,
                               timeout=60)
                try:
                    with open(os.path.join(sous_dossier, "F_erreur.txt"), encoding="utf-8") as f:
                        issue = f.read()
                except OSError:
                    issue = ""
                attendu = bloc.attributs.get("data-issue", "1")
                if issue.split()[:1] != [attendu]:
                    print("%s: issue %r au lieu du code %s\n--- algorithme\n%s" % (
                        bloc.nom(), issue, attendu, sans_marge(bloc.texte)))
                    echecs += 1
    print("%d algorithmes, %d échecs" % (total, echecs))
    return 1 if echecs else 0


def main(pages):
    if shutil.which("fpc") is None or shutil.which("gcc") is None:
        print("fpc (paquet fp-compiler) ou gcc manque")
        return 77
    echecs = 0
    total = 0
    with tempfile.TemporaryDirectory(prefix="traduction-") as dossier:
        for page in pages:
            blocs = lire_page(page)
            code = [b for b in blocs if {"programme", "fragment"} & set(b.classe())]
            sorties = {b.attributs.get("data-pour"): b for b in blocs if "sortie" in b.classe()}
            if not code:
                print("%s: aucun exemple marqué" % page)
                echecs += 1
            ids = {b.attributs.get("id") for b in code}
            for cible in sorties:
                if cible not in ids:
                    print("%s: sortie pour un programme inconnu %r" % (page, cible))
                    echecs += 1
            for bloc in code:
                total += 1
                executable = compiler(bloc, dossier, total)
                if executable is None:
                    echecs += 1
                    continue
                sortie = sorties.get(bloc.attributs.get("id"))
                if sortie is not None and "programme" in bloc.classe():
                    if not executer(bloc, executable, sortie):
                        echecs += 1
    print("%d exemples, %d échecs" % (total, echecs))
    return 1 if echecs else 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments[:1] == ["--executeur"]:
        sys.exit(main_algorithmes(arguments[1], arguments[2:]))
    if arguments[:1] == ["--orvo"]:
        sys.exit(main_orvo(arguments[1], arguments[2:]))
    sys.exit(main(arguments))
