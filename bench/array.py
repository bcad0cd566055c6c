a = [None] * 4000000
i = 0
while i < 4000000:
    a[i] = i
    i += 1
t = 0
i = 0
while i < 4000000:
    t += a[i]
    i += 1
print(t)
