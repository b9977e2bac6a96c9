def tri_insertion(t, n):
    for i in range(2, n + 1):
        x = t[i]
        j = i - 1
        while j >= 1 and t[j] > x:
            t[j + 1] = t[j]
            j -= 1
        t[j + 1] = x


def main():
    t = [0] * 10001
    x = 1
    for i in range(1, 10001):
        x = (x * 1103515245 + 12345) % 2147483648
        t[i] = x
    tri_insertion(t, 10000)
    s = 0
    for i in range(1, 10001):
        s = (s + t[i] * i) % 1000003
    print(s)


main()
