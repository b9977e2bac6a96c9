local function longueur(n)
  local k = 1
  while n ~= 1 do
    if n % 2 == 0 then n = n // 2 else n = 3 * n + 1 end
    k = k + 1
  end
  return k
end

local s, lmax, imax = 0, 0, 0
for i = 1, 150000 do
  local l = longueur(i)
  s = s + l
  if l > lmax then
    lmax = l
    imax = i
  end
end
print(s .. ' ' .. imax .. ' ' .. lmax)
