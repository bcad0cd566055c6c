n = 5000000
a = {}
for i = 0, n - 1 do
  a[i] = i * 2
end
t = 0
for i = 0, n - 1 do
  t = t + a[i]
end
print(t)
