# sigil adds no key to a map at run time, so its script starts from a literal map of all 997
# keys, each counting 0; here the counts start empty and grow, as Python's users count.
counts = {}
n = 8000000
for i in range(n):
    k = (i * i + 3 * i) % 997 * 10007
    counts[k] = counts.get(k, 0) + 1
t = 0
for k, c in counts.items():
    t += c * (k // 10007 + 1)
print(t)
