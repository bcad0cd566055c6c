parts = []
for i in range(25000000):
    parts.append("x")
s = "".join(parts)
print(len(s))
