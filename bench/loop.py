s = 0
for i in range(50000000):
    s += i
print(s)
