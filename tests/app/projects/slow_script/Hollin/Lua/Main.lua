-- A game whose one frame runs a slow script function: the profile must put it first.
Slow = {}

local function Work(n)
    local x = 0
    for i = 1, n do x = x + i % 7 end
    return x
end

function Slow.Burn(ms)
    local deadline = os.clock() + ms / 1000
    local x = 0
    while os.clock() < deadline do
        for i = 1, 200 do x = x + i % 7 end
    end
    return x
end

function Slow.Quick()
    return Work(50)
end

function Main()
    local frame = 0
    UpdateBeat:Add(function()
        frame = frame + 1
        Slow.Quick()
        if frame == 5 then Slow.Burn(40) end
        if frame == 20 then Engine.Application.Quit(0) end
    end)
end
