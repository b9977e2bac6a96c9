def main():
    texte = 'Le vif Renard brun saute par-dessus le chien paresseux, puis il dort. '
    for i in range(1, 17):
        texte = texte + texte
    minus = 0
    voy = 0
    blancs = 0
    majus = 0
    autres = 0
    for i in range(len(texte)):
        c = texte[i]
        if c >= 'a' and c <= 'z':
            minus += 1
            if c == 'a' or c == 'e' or c == 'i' or c == 'o' or c == 'u' or c == 'y':
                voy += 1
        elif c == ' ':
            blancs += 1
        elif c >= 'A' and c <= 'Z':
            majus += 1
        else:
            autres += 1
    print(minus, voy, blancs, majus, autres)


main()
