function f(x) return x + 1 end
s = 0
i = 0
while i < 8000000 do s = f(s); i = i + 1 end
print(s)
