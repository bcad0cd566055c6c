rows, cols = 2000, 2000
g = {}
for i = 0, rows - 1 do
  g[i] = {}
end
for i = 0, rows - 1 do
  for j = 0, cols - 1 do
    g[i][j] = i * j % 10
  end
end
t = 0
for i = 0, rows - 1 do
  for j = 0, cols - 1 do
    t = t + g[i][j]
  end
end
print(t)
