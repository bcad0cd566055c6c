def mix(a, b, c):
    return (a + b * c) % 1000003


s = 0
n = 8000000
for i in range(n):
    s = mix(s, i, 7)
print(s)
