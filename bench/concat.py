parts = []
for i in range(15000000):
    parts.append("x")
s = "".join(parts)
print(len(s))
