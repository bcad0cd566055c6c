local s = 0
for i = 0, 50000000 - 1 do
  s = s + i
end
print(s)
