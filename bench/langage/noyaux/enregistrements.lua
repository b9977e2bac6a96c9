local t = {}
for i = 1, 1000 do
  t[i] = {x = (i * 37) % 1000, v = i % 7 - 3, rebonds = 0}
end
for etape = 1, 12000 do
  for i = 1, 1000 do
    t[i].x = t[i].x + t[i].v
    if t[i].x < 0 or t[i].x > 1000 then
      t[i].v = -t[i].v
      t[i].rebonds = t[i].rebonds + 1
    end
  end
end
local s = 0
for i = 1, 1000 do s = s + t[i].x * i + t[i].rebonds end
print(s)
