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

Usage: verifier_exemples.py PAGE.htm... (exit 0 all good, 1 a failure,
77 when fpc or gcc is not installed).
"""
import html.parser
import os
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

    def __init__(self, page):
        super().__init__(convert_charrefs=True)
        self.page = page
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
        if {"programme", "fragment", "sortie"} & set(classes):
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


def main(pages):
    if shutil.which("fpc") is None or shutil.which("gcc") is None:
        print("fpc (paquet fp-compiler) ou gcc manque")
        return 77
    echecs = 0
    total = 0
    with tempfile.TemporaryDirectory(prefix="traduction-") as dossier:
        for page in pages:
            lecteur = Lecteur(page)
            with open(page, encoding="utf-8") as f:
                lecteur.feed(f.read())
            lecteur.close()
            code = [b for b in lecteur.blocs if "sortie" not in b.classe()]
            sorties = {b.attributs.get("data-pour"): b for b in lecteur.blocs
                       if "sortie" in b.classe()}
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
    sys.exit(main(sys.argv[1:]))
