def f(x):
    return x + 1


s = 0
for i in range(8000000):
    s = f(s)
print(s)
