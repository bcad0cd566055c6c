a = [None] * 5000000
for i in range(5000000):
    a[i] = i
t = 0
for i in range(5000000):
    t += a[i]
print(t)
