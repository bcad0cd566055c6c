parts = []
i = 0
while i < 15000000:
    parts.append("x")
    i += 1
s = "".join(parts)
print(len(s))
