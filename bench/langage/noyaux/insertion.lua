local function triInsertion(t, n)
  for i = 2, n do
    local x = t[i]
    local j = i - 1
    while j >= 1 and t[j] > x do
      t[j + 1] = t[j]
      j = j - 1
    end
    t[j + 1] = x
  end
end

local t = {}
local x = 1
for i = 1, 10000 do
  x = (x * 1103515245 + 12345) % 2147483648
  t[i] = x
end
triInsertion(t, 10000)
local s = 0
for i = 1, 10000 do s = (s + t[i] * i) % 1000003 end
print(s)
