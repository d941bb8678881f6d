local function load_config()
  error("the config table is missing")
end

function Main()
  load_config()
  Engine.Application.Quit(0)
end
