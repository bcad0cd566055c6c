a = {}
for i = 0, 5000000 - 1 do
  a[i] = i
end
t = 0
for i = 0, 5000000 - 1 do
  t = t + a[i]
end
print(t)
