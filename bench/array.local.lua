local a = {}
local i = 0
while i < 4000000 do a[i] = false; i = i + 1 end
i = 0
while i < 4000000 do a[i] = i; i = i + 1 end
local t = 0
i = 0
while i < 4000000 do t = t + a[i]; i = i + 1 end
print(t)
