s = 0
for i = 0, 30000000 - 1 do
  s = s + i
end
print(s)
