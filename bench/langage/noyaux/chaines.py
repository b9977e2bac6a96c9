def main():
    alphabet = 'abcdefghijklmnopqrstuvwxyz      '
    texte = ''
    x = 1
    for i in range(1, 1500001):
        x = (x * 1103515245 + 12345) % 2147483648
        c = alphabet[x // 65536 % 32]
        texte = texte + c
    n = 0
    ne = 0
    mot = ''
    plus_grand = ''
    for i in range(len(texte)):
        c = texte[i]
        if c == ' ':
            if len(mot) > 0:
                n += 1
                if mot > plus_grand:
                    plus_grand = mot
                mot = ''
        else:
            mot = mot + c
            if c == 'e':
                ne += 1
    if len(mot) > 0:
        n += 1
        if mot > plus_grand:
            plus_grand = mot
    print(n, ne, plus_grand)


main()
