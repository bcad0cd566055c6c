s = ""
i = 0
while i < 200000 do s = s .. "x"; i = i + 1 end
print(#s)
