def trier(t):
    for i in range(1, 6000):
        for j in range(1, 6001 - i):
            if t[j] > t[j + 1]:
                t[j], t[j + 1] = t[j + 1], t[j]


def main():
    t = [0.0] * 6001
    x = 1
    for i in range(1, 6001):
        x = (x * 1103515245 + 12345) % 2147483648
        t[i] = x / 2147483648
    trier(t)
    s = 0
    for i in range(1, 6001):
        s = (s + int(t[i] * 1000000) * i) % 1000003
    print(s)


main()
