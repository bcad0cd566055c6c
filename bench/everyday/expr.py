s = 0
n = 10000000
for i in range(n):
    s = (s + i * 3 - i % 7 * 2 + i % 11 * (i % 13)) % 1000003
print(s)
