n = 5000000
a = [None] * n
for i in range(n):
    a[i] = i * 2
t = 0
for i in range(n):
    t += a[i]
print(t)
