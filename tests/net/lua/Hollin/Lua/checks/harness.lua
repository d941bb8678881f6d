-- Check helpers for the script-face checks. A failing check is recorded, not raised, so that one run
-- reports every failure; finish() then raises with the whole list.
--
-- Error lines: where the host offers the global HostLogLines() (the lines written to its log at error
-- level since the last call), refusals are checked for their exact line too; the player offers no such
-- function, and there only the results are checked.

local M = {}

local function hex(s)
  return (s:gsub(".", function(c) return string.format("%02X", c:byte()) end))
end

local function raw(x)
  if type(x) == "userdata" then return tostring(x) end
  return x
end

local function show(x)
  if x == nil then return "nil" end
  if type(x) == "userdata" then return "byte array " .. hex(tostring(x)) end
  if type(x) == "string" then
    if x:find("^[ -~]*$") then return "'" .. x .. "'" end
    return "hex " .. hex(x)
  end
  return tostring(x)
end

function M.new()
  local t = { failures = {} }

  function t.check(ok, what)
    if not ok then t.failures[#t.failures + 1] = what end
  end

  --- got (a value, or a byte array compared by its bytes) equals want.
  function t.eq(got, want, what)
    t.check(raw(got) == want, what .. ": expected " .. show(want) .. ", got " .. show(got))
  end

  --- x is a byte array holding `want`.
  function t.array_eq(x, want, what)
    t.check(type(x) == "userdata", what .. ": expected a byte array, got " .. type(x))
    t.eq(x, want, what)
  end

  --- f(...) raises an error whose text contains `text`.
  function t.raises(text, f, ...)
    local ok, err = pcall(f, ...)
    t.check(not ok and string.find(tostring(err), text, 1, true) ~= nil,
            "expected an error containing '" .. text .. "', got " .. (ok and "no error" or tostring(err)))
  end

  --- The first result of f(...) and the error lines it logged (nil where the host does not show them).
  function t.logged(f, ...)
    if HostLogLines then HostLogLines() end
    local r = f(...)
    return r, HostLogLines and HostLogLines() or nil
  end

  --- f(...) gives nil and logs exactly the one line `line`.
  function t.refused(what, line, f, ...)
    local r, lines = t.logged(f, ...)
    t.check(r == nil, what .. ": expected nil, got " .. show(r))
    if lines then
      t.check(#lines == 1 and lines[1] == line,
              what .. ": expected the line '" .. line .. "', got '" .. table.concat(lines, "' '") .. "'")
    end
  end

  --- "12 34 ab" as the bytes it names.
  function t.bytes(h)
    h = h:gsub(" ", "")
    return (h:gsub("..", function(b) return string.char(tonumber(b, 16)) end))
  end

  --- A string or byte array as upper-case hexadecimal digits.
  function t.hex(x) return hex(raw(x)) end

  --- A byte array holding the bytes of s, made by the host.
  function t.array(s) return Hollin.ByteBuffer.New(s):ToBytes() end

  function t.random_bytes(n)
    local out = {}
    for i = 1, n do out[i] = string.char(math.random(0, 255)) end
    return table.concat(out)
  end

  --- Raises with every recorded failure, or prints that all checks passed.
  function t.finish()
    if #t.failures > 0 then
      error(#t.failures .. " check(s) failed:\n  " .. table.concat(t.failures, "\n  "), 0)
    end
    print("ALL CHECKS PASSED")
  end

  return t
end

return M
