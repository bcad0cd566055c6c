local a, b, c, d = 0, 0, 0, 0
local n = 8000000
for i = 0, n - 1 do
  local r = i % 4
  if r == 0 then
    a = a + 1
  elseif r == 1 then
    b = b + 2
  elseif r == 2 then
    c = c + 3
  else
    d = d + i % 5
  end
end
print(a + b + c + d)
