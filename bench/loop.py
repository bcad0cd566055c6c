s = 0
for i in range(30000000):
    s += i
print(s)
