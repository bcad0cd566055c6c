local t = {}
for i = 0, 25000000 - 1 do
  t[i + 1] = "x"
end
local s = table.concat(t)
print(#s)
