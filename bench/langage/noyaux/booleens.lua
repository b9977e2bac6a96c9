local p = false
local n, m = 0, 0
for i = 1, 8000000 do
  local a = i % 3 == 0
  local b = i % 5 == 0
  local c = (a or b) and not (a and b)
  if c and not p then n = n + 1 end
  if c then p = not p end
  if p == a or b then m = m + 1 end
end
print(n .. ' ' .. m .. ' ' .. (p and 'VRAI' or 'FAUX'))
