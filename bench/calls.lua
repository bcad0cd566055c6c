function f(x)
  return x + 1
end

s = 0
for i = 0, 8000000 - 1 do
  s = f(s)
end
print(s)
