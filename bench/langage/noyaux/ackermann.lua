local function ack(m, n)
  local r
  if m == 0 then
    r = n + 1
  elseif n == 0 then
    r = ack(m - 1, 1)
  else
    r = ack(m - 1, ack(m, n - 1))
  end
  return r
end

local s = 0
for k = 1, 2 do s = s + ack(3, 9) end
print(s)
