a = b = c = d = 0
n = 8000000
for i in range(n):
    r = i % 4
    if r == 0:
        a += 1
    elif r == 1:
        b += 2
    elif r == 2:
        c += 3
    else:
        d += i % 5
print(a + b + c + d)
