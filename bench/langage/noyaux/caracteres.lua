local texte = 'Le vif Renard brun saute par-dessus le chien paresseux, puis il dort. '
for i = 1, 16 do texte = texte .. texte end
local minus, voy, blancs, majus, autres = 0, 0, 0, 0, 0
for i = 1, #texte do
  local c = texte:sub(i, i)
  if c >= 'a' and c <= 'z' then
    minus = minus + 1
    if c == 'a' or c == 'e' or c == 'i' or c == 'o' or c == 'u' or c == 'y' then
      voy = voy + 1
    end
  elseif c == ' ' then
    blancs = blancs + 1
  elseif c >= 'A' and c <= 'Z' then
    majus = majus + 1
  else
    autres = autres + 1
  end
end
print(minus .. ' ' .. voy .. ' ' .. blancs .. ' ' .. majus .. ' ' .. autres)
