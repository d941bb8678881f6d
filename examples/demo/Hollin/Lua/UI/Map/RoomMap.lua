-- The room map panel's view script (packed into lua/lua_ui_map.unity3d): draws the rooms of the
-- exported map configuration at their grid cells, the links between them as lines, and a walk
-- highlighted: one line through its rooms and each room's step on it in a badge.
RoomMap = {}

local CELL_X, CELL_Y = 180, 120
local NORMAL = {r = 0.3, g = 0.36, b = 0.5, a = 1}
local ON_WALK = {r = 0.78, g = 0.45, b = 0.14, a = 1}
local LINK = {r = 0.55, g = 0.6, b = 0.7, a = 1}
local LINK_ON_WALK = {r = 0.93, g = 0.6, b = 0.2, a = 1}

local function place(obj, parent, x, y, w, h)
    obj.transform:SetParent(parent, false)
    obj.transform.anchoredPosition = Vector2.New(x, y)
    if w then obj.transform.sizeDelta = Vector2.New(w, h) end
end

--- Draws `rooms` (the exported configuration) into the panel. `cell` and `link` are the templates;
--- `walk` is a list of room ids to highlight. Returns the number of cells and links drawn.
function RoomMap.Draw(panel, rooms, cell, link, walk)
    local grid = panel.transform:Find("window/grid")
    local resources = Hollin.LuaHelper.GetResManager()
    local min_x, max_x, min_y, max_y = math.huge, -math.huge, math.huge, -math.huge
    for _, room in pairs(rooms) do
        min_x, max_x = math.min(min_x, room.pos.x), math.max(max_x, room.pos.x)
        min_y, max_y = math.min(min_y, room.pos.y), math.max(max_y, room.pos.y)
    end
    local function at(room)
        return (room.pos.x - (min_x + max_x) / 2) * CELL_X, (room.pos.y - (min_y + max_y) / 2) * CELL_Y
    end
    local step_of = {}
    for i, id in ipairs(walk or {}) do step_of[id] = i end

    -- The links as lines between the rooms' centres (beneath the cells), and the way over them as one
    -- line through its rooms, with round ends and bends.
    local links = 0
    local function line(points, color, thickness)
        local obj = resources:GetInstance(link)
        place(obj, grid, 0, 0)
        local l = obj:GetComponent("UILine")
        l.points = points
        l.color = color
        l.lineThickness = thickness
        obj.transform:SetAsFirstSibling()
        return l
    end
    local way = {}
    for i, id in ipairs(walk or {}) do
        way[i] = Vector2.New(at(rooms[id]))
    end
    if #way > 1 then line(way, LINK_ON_WALK, 10) end
    for id, room in pairs(rooms) do
        for _, dir in ipairs({"right", "up"}) do  -- each link once
            local other = rooms[room.connect[dir]]
            if other then
                local both = step_of[id] and step_of[other.id] and math.abs(step_of[id] - step_of[other.id]) == 1
                if not both then line({Vector2.New(at(room)), Vector2.New(at(other))}, LINK, 6) end
                links = links + 1
            end
        end
    end
    local cells = 0
    for id, room in pairs(rooms) do
        local box = resources:GetInstance(cell)
        place(box, grid, at(room))
        box:GetComponent("Image").color = step_of[id] and ON_WALK or NORMAL
        box.transform:Find("name").gameObject:GetComponent("Text").text = room.name .. " " .. id
        local notes = {}
        if room.shop then notes[#notes + 1] = "商店 shop" end
        if #room.monster > 0 then notes[#notes + 1] = "怪 " .. #room.monster end
        if #room.npc > 0 then notes[#notes + 1] = "人 " .. #room.npc end
        box.transform:Find("info").gameObject:GetComponent("Text").text = table.concat(notes, "  ")
        if step_of[id] then  -- the room's place on the way, in a round badge at its corner
            local step = box.transform:Find("step").gameObject
            step:SetActive(true)
            step.transform:Find("number").gameObject:GetComponent("Text").text = tostring(step_of[id])
        end
        cells = cells + 1
    end
    return cells, links
end

return RoomMap
