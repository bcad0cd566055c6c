local a, b, c, d = 0, 0, 0, 0
local n = 8000000
for i = 0, n - 1 do
  a = (a + i) % 1000
  b = (b + a) % 1001
  c = (c + b * 3) % 1002
  d = d + c
end
print(d)
