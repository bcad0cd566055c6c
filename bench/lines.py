import sys
g = {"x": 0}
for line in sys.stdin:
    exec(line, g)
print(g["x"])
