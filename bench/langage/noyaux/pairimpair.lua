local impair

local function pair(n)
  if n == 0 then return true else return impair(n - 1) end
end

function impair(n)
  if n == 0 then return false else return pair(n - 1) end
end

local np = 0
for k = 1, 12000 do
  local n = (k * 7919) % 5000
  if pair(n) then np = np + 1 end
end
print(np)
