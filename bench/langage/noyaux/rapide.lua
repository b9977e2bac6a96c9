local function triRapide(t, g, d)
  local i, j = g, d
  local pivot = t[(g + d) // 2]
  while i <= j do
    while t[i] < pivot do i = i + 1 end
    while t[j] > pivot do j = j - 1 end
    if i <= j then
      local tmp = t[i]
      t[i] = t[j]
      t[j] = tmp
      i = i + 1
      j = j - 1
    end
  end
  if g < j then triRapide(t, g, j) end
  if i < d then triRapide(t, i, d) end
end

local t = {}
local x = 1
for i = 1, 700000 do
  x = (x * 1103515245 + 12345) % 2147483648
  t[i] = x
end
triRapide(t, 1, 700000)
local s = 0
for i = 1, 700000 do s = (s + t[i] % 1000 * i) % 1000003 end
print(s)
