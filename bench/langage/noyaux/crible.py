def main():
    N = 6000000
    premier = [False] * (N + 1)
    for i in range(1, N + 1):
        premier[i] = True
    premier[1] = False
    i = 2
    while i * i <= N:
        if premier[i]:
            for j in range(i * i, N + 1, i):
                premier[j] = False
        i += 1
    n = 0
    s = 0
    for i in range(1, N + 1):
        if premier[i]:
            n += 1
            s = (s + i) % 1000000007
    print(n, s)


main()
