-- the text is built in a buffer and joined once: ".." in a loop would copy it at every character
local alphabet = 'abcdefghijklmnopqrstuvwxyz      '
local buf = {}
local x = 1
for i = 1, 1500000 do
  x = (x * 1103515245 + 12345) % 2147483648
  local k = x // 65536 % 32 + 1
  buf[i] = alphabet:sub(k, k)
end
local texte = table.concat(buf)
buf = nil
local n, ne = 0, 0
local mot, plusGrand = '', ''
for i = 1, #texte do
  local c = texte:sub(i, i)
  if c == ' ' then
    if #mot > 0 then
      n = n + 1
      if mot > plusGrand then plusGrand = mot end
      mot = ''
    end
  else
    mot = mot .. c
    if c == 'e' then ne = ne + 1 end
  end
end
if #mot > 0 then
  n = n + 1
  if mot > plusGrand then plusGrand = mot end
end
print(n .. ' ' .. ne .. ' ' .. plusGrand)
