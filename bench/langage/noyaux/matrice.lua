local N = 200
local a, b, c, d = {}, {}, {}, {}
for i = 1, N do
  a[i], b[i], c[i], d[i] = {}, {}, {}, {}
  for j = 1, N do
    a[i][j] = ((i + j) % 7) / 7
    b[i][j] = (i * j) % 5 + 0.5
  end
end
for i = 1, N do
  for j = 1, N do
    local s = 0.0
    for k = 1, N do
      s = s + a[i][k] * b[k][j]
    end
    c[i][j] = s
  end
end
for i = 1, N do
  for j = 1, N do
    local s = 0.0
    for k = 1, N do
      s = s + c[i][k] * b[k][j]
    end
    d[i][j] = s
  end
end
local total = 0.0
for i = 1, N do
  for j = 1, N do total = total + d[i][j] end
end
print(math.floor(total * 1000))
