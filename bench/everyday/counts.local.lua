-- sigil adds no key to a map at run time, so its script starts from a literal map of all 997
-- keys, each counting 0; here the counts start empty and grow, as Lua's users count.
local counts = {}
local n = 8000000
for i = 0, n - 1 do
  local k = (i * i + 3 * i) % 997 * 10007
  counts[k] = (counts[k] or 0) + 1
end
local t = 0
for k, c in pairs(counts) do
  -- LuaJIT runs this script too, and has no integer division "//".
  t = t + c * (math.floor(k / 10007) + 1)
end
print(t)
