def tri_rapide(t, g, d):
    i = g
    j = d
    pivot = t[(g + d) // 2]
    while i <= j:
        while t[i] < pivot:
            i += 1
        while t[j] > pivot:
            j -= 1
        if i <= j:
            tmp = t[i]
            t[i] = t[j]
            t[j] = tmp
            i += 1
            j -= 1
    if g < j:
        tri_rapide(t, g, j)
    if i < d:
        tri_rapide(t, i, d)


def main():
    t = [0] * 700001
    x = 1
    for i in range(1, 700001):
        x = (x * 1103515245 + 12345) % 2147483648
        t[i] = x
    tri_rapide(t, 1, 700000)
    s = 0
    for i in range(1, 700001):
        s = (s + t[i] % 1000 * i) % 1000003
    print(s)


main()
