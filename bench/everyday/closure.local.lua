local function make_bump(step)
  return function(x) return (x + step) % 1000003 end
end

local bump = make_bump(7)
local s = 0
local n = 11000000
for i = 0, n - 1 do
  s = bump(s)
end
print(s)
