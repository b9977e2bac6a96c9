def main():
    p = False
    n = 0
    m = 0
    for i in range(1, 8000001):
        a = i % 3 == 0
        b = i % 5 == 0
        c = (a or b) and not (a and b)
        if c and not p:
            n += 1
        if c:
            p = not p
        if p == a or b:
            m += 1
    print(n, m, 'VRAI' if p else 'FAUX')


main()
