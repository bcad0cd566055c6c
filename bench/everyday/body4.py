a = b = c = d = 0
n = 8000000
for i in range(n):
    a = (a + i) % 1000
    b = (b + a) % 1001
    c = (c + b * 3) % 1002
    d += c
print(d)
