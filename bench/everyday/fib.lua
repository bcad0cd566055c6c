-- Recursion by the function's name, as Lua's users write it: a sigil function sees no globals,
-- so sigil's script passes the function to itself.
function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

print(fib(31))
