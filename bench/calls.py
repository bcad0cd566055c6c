def f(x):
    return x + 1
s = 0
i = 0
while i < 8000000:
    s = f(s)
    i += 1
print(s)
