# Recursion by the function's name, as Python's users write it: a sigil function sees no
# globals, so sigil's script passes the function to itself.
def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


print(fib(31))
