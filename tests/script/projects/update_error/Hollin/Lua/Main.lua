-- A handler fails on its second frame; nothing ever quits, so only the error can end the run early.
function Main()
  local n = 0
  UpdateBeat:Add(function()
    n = n + 1
    if n == 2 then local t = nil; print(t.field) end
  end)
end
