-- Exit codes that an exit status cannot hold are refused; the largest one that fits is kept.
function Main()
  for _, code in ipairs({256, -1, 1.5}) do
    local ok, err = pcall(function() Engine.Application.Quit(code) end)
    print("Quit(" .. code .. ") refused: " .. tostring(not ok) .. ": " .. tostring(err))
  end
  Engine.Application.Quit(255)
end
