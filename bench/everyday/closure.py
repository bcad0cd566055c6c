def make_bump(step):
    def bump(x):
        return (x + step) % 1000003
    return bump


bump = make_bump(7)
s = 0
n = 11000000
for i in range(n):
    s = bump(s)
print(s)
