local function f(x)
  return 4.0 / (1.0 + x * x)
end

local n = 20000000
local h = 1.0 / n
local s = 0.0
for i = 1, n do
  s = s + f((i - 0.5) * h)
end
print(math.floor(s * h * 1000000000000.0))
