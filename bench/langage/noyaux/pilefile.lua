-- the stack is a table and its height, the queue a table between a head and a tail index
local p, np = {}, 0
local f, debut, fin = {}, 1, 0
local s = 0
for i = 1, 5000000 do
  np = np + 1
  p[np] = i
  fin = fin + 1
  f[fin] = i % 1000
  if i % 2 == 0 then
    local x = p[np]
    p[np] = nil
    np = np - 1
    local y = f[debut]
    f[debut] = nil
    debut = debut + 1
    s = (s + x * y) % 1000003
  end
end
while np > 0 do
  local x = p[np]
  p[np] = nil
  np = np - 1
  s = (s + x) % 1000003
end
while debut <= fin do
  local y = f[debut]
  f[debut] = nil
  debut = debut + 1
  s = (s * 3 + y) % 1000003
end
print(s)
