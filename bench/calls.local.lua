local function f(x) return x + 1 end
local s = 0
local i = 0
while i < 8000000 do s = f(s); i = i + 1 end
print(s)
