import sys


def ack(m, n):
    if m == 0:
        r = n + 1
    elif n == 0:
        r = ack(m - 1, 1)
    else:
        r = ack(m - 1, ack(m, n - 1))
    return r


def main():
    s = 0
    for k in range(1, 3):
        s = s + ack(3, 9)
    print(s)


sys.setrecursionlimit(20000)
main()
