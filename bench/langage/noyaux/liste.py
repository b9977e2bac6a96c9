class Maillon:
    __slots__ = ("val", "suiv")


def main():
    tete = None
    for i in range(1, 1000001):
        p = Maillon()
        p.val = (i * 7919) % 1000
        p.suiv = tete
        tete = p
    s = 0
    for tour in range(1, 4):
        p = tete
        while p is not None:
            s += p.val * tour
            p = p.suiv
    n = 0
    while tete is not None:
        p = tete
        tete = tete.suiv
        p.suiv = None
        n += 1
    print(s, n)


main()
