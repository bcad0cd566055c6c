function make_bump(step)
  return function(x) return (x + step) % 1000003 end
end

bump = make_bump(7)
s = 0
n = 11000000
for i = 0, n - 1 do
  s = bump(s)
end
print(s)
