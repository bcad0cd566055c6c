rows = 2000
cols = 2000
g = [[None] * cols for _ in range(rows)]
for i in range(rows):
    for j in range(cols):
        g[i][j] = i * j % 10
t = 0
for i in range(rows):
    for j in range(cols):
        t += g[i][j]
print(t)
