local function label(i, n)
  return "<" .. i .. "/" .. n .. ">"
end

local parts = {}
local n = 1300000
for i = 0, n - 1 do
  parts[i + 1] = label(i, n)
end
local s = table.concat(parts)
print(s)
