def f(x):
    return 4.0 / (1.0 + x * x)


def main():
    n = 20000000
    h = 1.0 / n
    s = 0.0
    for i in range(1, n + 1):
        s = s + f((i - 0.5) * h)
    print(int(s * h * 1000000000000.0))


main()
