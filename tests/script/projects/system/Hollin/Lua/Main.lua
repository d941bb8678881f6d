-- The System module as scripts use it: lists and dictionaries with their enumerators and views, delegates
-- over script functions, dates and time spans. Every failure is printed; the run ends with a script error
-- then, else with "ALL CHECKS PASSED" and Quit(0).

local checks = require("checks")
local check, fails_with = checks.check, checks.fails_with

local S = System

-- Lists: 0-based positions, searching and sorting with script functions.
local list = S.List.New()
for _, v in ipairs({5, 3, 9, 1}) do list:Add(v) end
check(list.Count == 4 and list:get_Item(0) == 5, "List.Add and get_Item")
list:Insert(1, 7)
check(list:IndexOf(7) == 1 and list:Contains(9) and not list:Contains(4), "Insert, IndexOf, Contains")
list:Sort()
check(table.concat(list:ToArray(), ",") == "1,3,5,7,9", "Sort: " .. table.concat(list:ToArray(), ","))
list:Sort(S.Comparison_int.New(function(a, b) return b - a end))
check(table.concat(list:ToArray(), ",") == "9,7,5,3,1", "Sort with a comparison")
check(list:Find(function(x) return x < 6 end) == 5, "Find")
check(list:RemoveAll(function(x) return x > 6 end) == 2 and list.Count == 3, "RemoveAll")
fails_with("out of range", list.get_Item, list, 3)
fails_with("boom", list.Sort, list, S.Comparison_int.New(function() error("boom") end))

-- Enumerators: step through, and fail once their collection changed.
local e, seen = list:GetEnumerator(), {}
while e:MoveNext() do seen[#seen + 1] = e.Current end
check(table.concat(seen, ",") == "5,3,1", "a list's enumerator")
local stale = list:GetEnumerator()
list:Add(2)
fails_with("modified", stale.MoveNext, stale)
local view = list:AsReadOnly()
check(view.Count == 4, "a read-only view follows its list")
check(view.Add == nil or not pcall(view.Add, view, 1), "a read-only view cannot be added to")

-- Dictionaries: insertion order, keys by value, and the errors scripts see.
local d = S.Dictionary.New()
d:Add("b", 2)
d:Add("a", 1)
d:set_Item(10, "ten")
fails_with("same key", d.Add, d, "a", 3)
local found, value = d:TryGetValue("a")
check(found and value == 1, "TryGetValue of a key")
found, value = d:TryGetValue("zz")
check(not found and value == nil, "TryGetValue of no key")
fails_with("nil", d.set_Item, d, nil, 1)
local keys, ke = {}, d.Keys:GetEnumerator()
while ke:MoveNext() do keys[#keys + 1] = tostring(ke.Current) end
check(table.concat(keys, ",") == "b,a,10", "keys in insertion order: " .. table.concat(keys, ","))
check(d.Values:Contains("ten") and d.Keys.Count == 3, "the value and key collections")
local pairs_seen, pe = {}, d:GetEnumerator()
while pe:MoveNext() do pairs_seen[#pairs_seen + 1] = tostring(pe.Current.Key) .. "=" .. tostring(pe.Current.Value) end
check(pairs_seen[1] == "b=2", "key-value pairs: " .. tostring(pairs_seen[1]))
check(d:Remove("b") and not d:ContainsKey("b") and d.Count == 2, "Remove")
local day = S.DateTime.New(2027, 3, 1)
d:set_Item(day, "spring")
check(d:get_Item(S.DateTime.New(2027, 3, 1)) == "spring", "two boxes of one date are one key")

-- Delegates: combined in order, the last one's result, arguments checked against the signature.
local calls = {}
local a = S.Action_int.New(function(x) calls[#calls + 1] = "a" .. x end)
local b = S.Action_int.New(function(x) calls[#calls + 1] = "b" .. x end)
local both = S.Delegate.Combine(a, b)
both:Invoke(4)
check(table.concat(calls, ",") == "a4,b4", "a combined delegate calls both in order")
calls = {}
S.Delegate.Remove(both, a):Invoke(5)
check(table.concat(calls, ",") == "b5", "Remove takes one out")
fails_with("invalid arguments to method: Action_int.Invoke", a.Invoke, a, "four")
check(S.Func_int_int.New(function(x) return x * 2 end):Invoke(21) == 42, "Func_int_int")
check(S.Predicate_int.New(function(x) return x > 0 end):Invoke(1) == true, "Predicate_int")
fails_with("", S.Delegate.Combine, a, S.Func_bool.New(function() return true end))

-- Dates and spans.
local d1 = S.DateTime.New(2023, 2, 28, 23, 0, 0)
local d2 = d1:AddHours(2)
check(d2.Month == 3 and d2.Day == 1 and d2.Hour == 1, "AddHours across a leap day's end: " .. d2.Month .. "/" .. d2.Day)
local span = d2:Subtract(d1)
check(span.TotalMinutes == 120, "Subtract gives a span")
check(S.DateTime.IsLeapYear(2024) and not S.DateTime.IsLeapYear(2100), "IsLeapYear")
check(S.DateTime.DaysInMonth(2023, 2) == 28, "DaysInMonth")
check(S.DateTime.New(2027, 1, 1).DayOfWeek == S.DayOfWeek.Friday, "DayOfWeek")
fails_with("", S.DateTime.New, 2027, 13, 1)

checks.Finish()

function Main()
  Engine.Application.Quit(0)
end
