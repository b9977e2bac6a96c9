local function trier(t)
  for i = 1, 5999 do
    for j = 1, 6000 - i do
      if t[j] > t[j + 1] then t[j], t[j + 1] = t[j + 1], t[j] end
    end
  end
end

local t = {}
local x = 1
for i = 1, 6000 do
  x = (x * 1103515245 + 12345) % 2147483648
  t[i] = x / 2147483648
end
trier(t)
local s = 0
for i = 1, 6000 do s = (s + math.floor(t[i] * 1000000) * i) % 1000003 end
print(s)
