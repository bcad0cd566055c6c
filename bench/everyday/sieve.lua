n = 3000000
composite = {}
for i = 0, n - 1 do
  composite[i] = false
end
for i = 2, math.floor(math.sqrt(n)) do
  if not composite[i] then
    for j = i * i, n - 1, i do
      composite[j] = true
    end
  end
end
count = 0
for i = 2, n - 1 do
  if not composite[i] then count = count + 1 end
end
print(count)
