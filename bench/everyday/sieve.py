n = 3000000
composite = [0] * n
for i in range(2, int(n ** 0.5) + 1):
    if composite[i] == 0:
        for j in range(i * i, n, i):
            composite[j] = 1
count = 0
for i in range(2, n):
    if composite[i] == 0:
        count += 1
print(count)
