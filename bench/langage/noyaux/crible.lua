local N = 6000000
local premier = {}
for i = 1, N do premier[i] = true end
premier[1] = false
local i = 2
while i * i <= N do
  if premier[i] then
    for j = i * i, N, i do premier[j] = false end
  end
  i = i + 1
end
local n, s = 0, 0
for i = 1, N do
  if premier[i] then
    n = n + 1
    s = (s + i) % 1000000007
  end
end
print(n .. ' ' .. s)
