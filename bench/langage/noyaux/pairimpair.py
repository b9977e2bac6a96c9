import sys


def pair(n):
    if n == 0:
        return True
    else:
        return impair(n - 1)


def impair(n):
    if n == 0:
        return False
    else:
        return pair(n - 1)


def main():
    np = 0
    for k in range(1, 12001):
        n = (k * 7919) % 5000
        if pair(n):
            np += 1
    print(np)


sys.setrecursionlimit(20000)
main()
