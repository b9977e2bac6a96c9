from collections import deque


def main():
    p = []
    f = deque()
    s = 0
    for i in range(1, 5000001):
        p.append(i)
        f.append(i % 1000)
        if i % 2 == 0:
            x = p.pop()
            y = f.popleft()
            s = (s + x * y) % 1000003
    while p:
        x = p.pop()
        s = (s + x) % 1000003
    while f:
        y = f.popleft()
        s = (s * 3 + y) % 1000003
    print(s)


main()
