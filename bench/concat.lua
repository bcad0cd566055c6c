t = {}
i = 0
while i < 15000000 do t[i + 1] = "x"; i = i + 1 end
s = table.concat(t)
print(#s)
