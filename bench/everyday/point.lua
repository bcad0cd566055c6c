p = {x = 0, y = 0}
n = 8000000
for i = 0, n - 1 do
  p.x = p.x + 1
  p.y = p.y + p.x % 7
end
print(p.x + p.y)
