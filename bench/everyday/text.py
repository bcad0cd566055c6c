def label(i, n):
    return f"<{i}/{n}>"


parts = []
n = 1300000
for i in range(n):
    parts.append(label(i, n))
s = "".join(parts)
print(s)
