class Particule:
    __slots__ = ("x", "v", "rebonds")


def main():
    t = [None] * 1001
    for i in range(1, 1001):
        p = Particule()
        p.x = (i * 37) % 1000
        p.v = i % 7 - 3
        p.rebonds = 0
        t[i] = p
    for etape in range(1, 12001):
        for i in range(1, 1001):
            t[i].x = t[i].x + t[i].v
            if t[i].x < 0 or t[i].x > 1000:
                t[i].v = -t[i].v
                t[i].rebonds = t[i].rebonds + 1
    s = 0
    for i in range(1, 1001):
        s = s + t[i].x * i + t[i].rebonds
    print(s)


main()
