def main():
    n = 200
    a = [[0.0] * (n + 1) for _ in range(n + 1)]
    b = [[0.0] * (n + 1) for _ in range(n + 1)]
    c = [[0.0] * (n + 1) for _ in range(n + 1)]
    d = [[0.0] * (n + 1) for _ in range(n + 1)]
    for i in range(1, n + 1):
        for j in range(1, n + 1):
            a[i][j] = ((i + j) % 7) / 7
            b[i][j] = (i * j) % 5 + 0.5
    for i in range(1, n + 1):
        for j in range(1, n + 1):
            s = 0.0
            for k in range(1, n + 1):
                s = s + a[i][k] * b[k][j]
            c[i][j] = s
    for i in range(1, n + 1):
        for j in range(1, n + 1):
            s = 0.0
            for k in range(1, n + 1):
                s = s + c[i][k] * b[k][j]
            d[i][j] = s
    total = 0.0
    for i in range(1, n + 1):
        for j in range(1, n + 1):
            total = total + d[i][j]
    print(int(total * 1000))


main()
