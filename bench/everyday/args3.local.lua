local function mix(a, b, c)
  return (a + b * c) % 1000003
end

local s = 0
local n = 8000000
for i = 0, n - 1 do
  s = mix(s, i, 7)
end
print(s)
