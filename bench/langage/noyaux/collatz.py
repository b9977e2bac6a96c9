def longueur(n):
    k = 1
    while n != 1:
        if n % 2 == 0:
            n = n // 2
        else:
            n = 3 * n + 1
        k += 1
    return k


def main():
    s = 0
    lmax = 0
    imax = 0
    for i in range(1, 150001):
        l = longueur(i)
        s += l
        if l > lmax:
            lmax = l
            imax = i
    print(s, imax, lmax)


main()
