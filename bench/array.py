a = [None] * 4000000
for i in range(4000000):
    a[i] = i
t = 0
for i in range(4000000):
    t += a[i]
print(t)
