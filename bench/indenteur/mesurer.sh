#!/usr/bin/env bash
# Times the indenter on a generated algorithm of 10,000 lines (target: under 0.3 s).
# Usage: bench/indenteur/mesurer.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
indenter=$build/installation/Arranger/Indenter
[ -x "$indenter" ] || { echo "Indenter absent : $indenter" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Modules of 25 lines, written carelessly (case, blanks, several statements a line), until the
# text holds 10,000 lines; the main algorithm calls the first module.
awk 'BEGIN {
    print "soit n,i : entier; t : tableau[1..100] de entier"
    print "  type Point=structure x,y:reel finstructure"
    print "debut"
    print "n:=10 ; appel M1(n)"
    print "fin"
    lines = 5
    for (m = 1; lines + 25 <= 10000; m++) {
        print "// module " m
        print "action M" m "(var a:entier)"
        print "soit k,s:entier ; r:reel ; ch : chaine"
        print "debut"
        print "s:=0;r:=-1.5"
        print "   pour k de 1 jusqua a pas 2 faire"
        print "s:=s+k*2-(k div 3) mod 5 // somme"
        print "  si (s>100) et non (k=3) alors s:=s-100 sinon"
        print "        s := s+ 1"
        print "finsi"
        print "finpour"
        print "tantque s > 0 faire s:=s-7 ; r:=r*2.0/ 3"
        print "fintantque"
        print "ch:=\047l\047\047arbre\047+ ch"
        print "/* un commentaire"
        print "   sur deux lignes */"
        print "si a<=0 ou a>=1000 alors"
        print "ecrire(\047a = \047,a)"
        print "sinon si a<>5 alors ecrire( - a ) finsi"
        print "finsi"
        print "a := abs(-a) + long(ch)"
        print "lire ( k )"
        print "ecrire(k,s,r)"
        print "a:=a"
        print "fin"
        lines += 25
    }
    while (lines < 10000) { print "// fin"; lines++ }
}' > "$work/algorithme"
[ "$(wc -l < "$work/algorithme")" -eq 10000 ] || { echo "texte de $(wc -l < "$work/algorithme") lignes" >&2; exit 1; }

best=""
for run in 1 2 3 4 5; do
    cp "$work/algorithme" "$work/F_A_X"
    start=$(date +%s%N)
    "$indenter" "$work/F_A_X" 4 OUI -h || true
    end=$(date +%s%N)
    outcome=$(head -1 "$work/F_erreur.txt")
    [ "$outcome" = "1 0" ] || { echo "issue inattendue : $outcome $(sed -n 2p "$work/F_erreur.txt")" >&2; exit 1; }
    t=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
echo "Indenter, 10000 lignes ($(wc -l < "$work/F_A_X") lignes indentées) : meilleur temps ${best} ms sur 5 (objectif < 300 ms)"
