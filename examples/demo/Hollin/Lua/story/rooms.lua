-- Step: the room map. hollin-mapedit exported examples/demo/maps/demo.map.json as a Lua configuration
-- (share/config/roomdemo.lua), packed with the scripts; the game reads its rooms and walks their links.
local Story = Story

local DIRECTIONS = {"up", "right", "down", "left"}

-- The shortest walk from one room to another along the rooms' links (breadth first).
local function walk(rooms, from, to)
    local previous, queue = {[from] = false}, {from}
    while #queue > 0 do
        local id = table.remove(queue, 1)
        if id == to then break end
        for _, dir in ipairs(DIRECTIONS) do
            local next_id = rooms[id].connect[dir]
            if next_id ~= 0 and rooms[next_id] and previous[next_id] == nil then
                previous[next_id] = id
                queue[#queue + 1] = next_id
            end
        end
    end
    if previous[to] == nil then return nil end
    local path, id = {}, to
    while id do
        table.insert(path, 1, id)
        id = previous[id]
    end
    return path
end

return function(ctx)
    local ok, rooms = pcall(require, "share/config/roomdemo")
    Story.Check(ok and type(rooms) == "table", "the exported room map does not load: %s", tostring(rooms))
    local count, shops = 0, {}
    for id, room in pairs(rooms) do
        count = count + 1
        Story.Check(room.id == id, "room %s is filed under %s", tostring(room.id), tostring(id))
        if room.shop then shops[#shops + 1] = room.name end
    end
    Story.Check(count == 6, "the map has %d rooms, not the 6 drawn in the editor", count)
    Story.Say("%d rooms; shops in %s; room 2's merchant is %s", count, table.concat(shops, ", "),
              tostring(rooms[2].npc[1][2].name))
    local path = walk(rooms, 1, 6)
    Story.Check(path ~= nil, "no way leads from room 1 to room 6")
    local names = {}
    for _, id in ipairs(path) do names[#names + 1] = rooms[id].name .. "(" .. id .. ")" end
    Story.Say("the way from %s to %s: %s", rooms[1].name, rooms[6].name, table.concat(names, " -> "))
    Story.Say("%s: %s", rooms[6].name, (rooms[6].desc:gsub("\n", " / ")))

    require "UI/Map/RoomMap"
    Story.UiRoot()
    local panel = Story.OpenPanel("map/RoomMap")
    local templates = {}
    local resources = Hollin.LuaHelper.GetResManager()
    resources:LoadPrefab("map/RoomCell", function(assets) templates.cell = assets[1] end)
    resources:LoadPrefab("map/RoomLink", function(assets) templates.link = assets[1] end)
    Story.WaitUntil(function() return templates.cell and templates.link end, "the map's cell templates", 10)
    local cells, links = RoomMap.Draw(panel, rooms, templates.cell, templates.link, path)
    Story.Check(cells == count, "the map panel drew %d of %d rooms", cells, count)
    panel.transform:Find("window/walk").gameObject:GetComponent("Text").text = table.concat(names, " → ")
    Story.Say("the map panel shows %d rooms and %d links, the way highlighted", cells, links)
    WaitFrames(1)
    Story.Show("05_room_map.png")
    Hollin.LuaHelper.GetPanelManager():ClosePanel(panel.transform)
end
