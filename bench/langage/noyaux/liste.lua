local tete = nil
for i = 1, 1000000 do
  local p = {val = (i * 7919) % 1000, suiv = tete}
  tete = p
end
local s = 0
for tour = 1, 3 do
  local p = tete
  while p ~= nil do
    s = s + p.val * tour
    p = p.suiv
  end
end
local n = 0
while tete ~= nil do
  local p = tete
  tete = tete.suiv
  p.suiv = nil
  n = n + 1
end
print(s .. ' ' .. n)
