t = {}
for i = 0, 25000000 - 1 do
  t[i + 1] = "x"
end
s = table.concat(t)
print(#s)
