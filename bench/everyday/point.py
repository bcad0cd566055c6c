class Point:
    def __init__(self, x, y):
        self.x = x
        self.y = y


p = Point(0, 0)
n = 8000000
for i in range(n):
    p.x += 1
    p.y += p.x % 7
print(p.x + p.y)
