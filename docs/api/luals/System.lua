---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

System = {}

---@class System.Delegate: System.Object
---@field Count integer read-only
System.Delegate = {}

---@param p1 System.Delegate
---@param p2 System.Delegate
---@return System.Delegate
function System.Delegate.Combine(p1, p2) end

---@param p1 System.Delegate
---@param p2 System.Delegate
---@return System.Delegate
function System.Delegate.Remove(p1, p2) end

---@class System.Action: System.Delegate
System.Action = {}

---@param p1 function
---@return System.Action
function System.Action.New(p1) end

function System.Action:Invoke() end

---@class System.Predicate_int: System.Delegate
System.Predicate_int = {}

---@param p1 function
---@return System.Predicate_int
function System.Predicate_int.New(p1) end

---@param p1 integer
---@return boolean
function System.Predicate_int:Invoke(p1) end

---@class System.Action_int: System.Delegate
System.Action_int = {}

---@param p1 function
---@return System.Action_int
function System.Action_int.New(p1) end

---@param p1 integer
function System.Action_int:Invoke(p1) end

---@class System.Comparison_int: System.Delegate
System.Comparison_int = {}

---@param p1 function
---@return System.Comparison_int
function System.Comparison_int.New(p1) end

---@param p1 integer
---@param p2 integer
---@return integer
function System.Comparison_int:Invoke(p1, p2) end

---@class System.Func_int_int: System.Delegate
System.Func_int_int = {}

---@param p1 function
---@return System.Func_int_int
function System.Func_int_int.New(p1) end

---@param p1 integer
---@return integer
function System.Func_int_int:Invoke(p1) end

---@class System.Func_bool: System.Delegate
System.Func_bool = {}

---@param p1 function
---@return System.Func_bool
function System.Func_bool.New(p1) end

---@return boolean
function System.Func_bool:Invoke() end

---@class System.String
System.String = {}
System.String.Empty = ""

---@param p1? string
---@return boolean
function System.String.IsNullOrEmpty(p1) end

---@param p1? string
---@return boolean
function System.String.IsNullOrWhiteSpace(p1) end

---@param p1 string
---@param p2 any[]
---@return string
function System.String.Join(p1, p2) end

---@param p1 string
---@param p2 string
---@param p3? boolean
---@return integer
function System.String.Compare(p1, p2, p3) end

---@class System.Object
System.Object = {}

---@return string
function System.Object:ToString() end

---@param p1 any
---@return boolean
function System.Object:Equals(p1) end

---@return number
function System.Object:GetHashCode() end

---@return System.Type
function System.Object:GetType() end

---@param p1 any
---@param p2 any
---@return boolean
function System.Object.ReferenceEquals(p1, p2) end

---@class System.Array
System.Array = {}

---@param p1 table
---@param p2 any
---@return integer
function System.Array.IndexOf(p1, p2) end

---@param p1 table
function System.Array.Reverse(p1) end

---@param p1 table
---@param p2? function
function System.Array.Sort(p1, p2) end

---@param p1 table
---@param p2 function
---@return any
function System.Array.Find(p1, p2) end

---@param p1 table
---@param p2 function
---@return integer
function System.Array.FindIndex(p1, p2) end

---@param p1 table
---@param p2 function
---@return boolean
function System.Array.Exists(p1, p2) end

---@param p1 table
---@param p2 function
function System.Array.ForEach(p1, p2) end

---@class System.Enum
System.Enum = {}

---@param p1 table<string, integer>
---@param p2 number
---@return string?
function System.Enum.GetName(p1, p2) end

---@param p1 table<string, integer>
---@return string[]
function System.Enum.GetNames(p1) end

---@param p1 table<string, integer>
---@return number[]
function System.Enum.GetValues(p1) end

---@param p1 table<string, integer>
---@param p2 string
---@param p3? boolean
---@return number
function System.Enum.Parse(p1, p2, p3) end

---@param p1 table<string, integer>
---@param p2 any
---@return boolean
function System.Enum.IsDefined(p1, p2) end

---@class System.Type: System.Object
---@field Name string read-only
---@field FullName string read-only
---@field BaseType System.Type read-only
System.Type = {}

---@param p1 string|userdata
---@return System.Type
function System.Type.GetType(p1) end

---@param p1 System.Type
---@return boolean
function System.Type:IsSubclassOf(p1) end

---@enum System.DateTimeKind
System.DateTimeKind = {
    Unspecified = 0,
    Utc = 1,
    Local = 2,
}

---@class System.DayOfWeek
System.DayOfWeek = {}
System.DayOfWeek.Sunday = 0
System.DayOfWeek.Monday = 1
System.DayOfWeek.Tuesday = 2
System.DayOfWeek.Wednesday = 3
System.DayOfWeek.Thursday = 4
System.DayOfWeek.Friday = 5
System.DayOfWeek.Saturday = 6

---@class System.DateTime: System.Object
---@field Now System.DateTime read-only (on the class)
---@field UtcNow System.DateTime read-only (on the class)
---@field Today System.DateTime read-only (on the class)
---@field MinValue System.DateTime read-only (on the class)
---@field MaxValue System.DateTime read-only (on the class)
---@field Year integer read-only
---@field Month integer read-only
---@field Day integer read-only
---@field Hour integer read-only
---@field Minute integer read-only
---@field Second integer read-only
---@field Millisecond integer read-only
---@field DayOfWeek integer read-only
---@field DayOfYear integer read-only
---@field Ticks number read-only
---@field Kind System.DateTimeKind read-only
---@field Date System.DateTime read-only
---@field TimeOfDay System.TimeSpan read-only
System.DateTime = {}

---@param p1 integer
---@return System.DateTime
---@overload fun(p1: integer, p2: integer, p3: integer): System.DateTime
---@overload fun(p1: integer, p2: integer, p3: integer, p4: integer, p5: integer, p6: integer): System.DateTime
---@overload fun(p1: integer, p2: integer, p3: integer, p4: integer, p5: integer, p6: integer, p7: integer): System.DateTime
function System.DateTime.New(p1) end

---@param p1 integer
---@return boolean
function System.DateTime.IsLeapYear(p1) end

---@param p1 integer
---@param p2 integer
---@return integer
function System.DateTime.DaysInMonth(p1, p2) end

---@param p1 System.DateTime
---@param p2 System.DateTime
---@return integer
function System.DateTime.Compare(p1, p2) end

---@param p1 System.TimeSpan
---@return System.DateTime
function System.DateTime:Add(p1) end

---@param p1 integer
---@return System.DateTime
function System.DateTime:AddTicks(p1) end

---@param p1 number
---@return System.DateTime
function System.DateTime:AddMilliseconds(p1) end

---@param p1 number
---@return System.DateTime
function System.DateTime:AddSeconds(p1) end

---@param p1 number
---@return System.DateTime
function System.DateTime:AddMinutes(p1) end

---@param p1 number
---@return System.DateTime
function System.DateTime:AddHours(p1) end

---@param p1 number
---@return System.DateTime
function System.DateTime:AddDays(p1) end

---@param p1 integer
---@return System.DateTime
function System.DateTime:AddMonths(p1) end

---@param p1 integer
---@return System.DateTime
function System.DateTime:AddYears(p1) end

---@param p1 System.DateTime
---@return System.TimeSpan
---@overload fun(self: System.DateTime, p1: System.TimeSpan): System.DateTime
function System.DateTime:Subtract(p1) end

---@param p1 System.DateTime
---@return integer
function System.DateTime:CompareTo(p1) end

---@return System.DateTime
function System.DateTime:ToUniversalTime() end

---@return System.DateTime
function System.DateTime:ToLocalTime() end

---@param p1? string
---@return string
function System.DateTime:ToString(p1) end

---@class System.TimeSpan: System.Object
---@field Zero System.TimeSpan read-only (on the class)
---@field MaxValue System.TimeSpan read-only (on the class)
---@field MinValue System.TimeSpan read-only (on the class)
---@field Days integer read-only
---@field Hours integer read-only
---@field Minutes integer read-only
---@field Seconds integer read-only
---@field Milliseconds integer read-only
---@field Ticks number read-only
---@field TotalDays number read-only
---@field TotalHours number read-only
---@field TotalMinutes number read-only
---@field TotalSeconds number read-only
---@field TotalMilliseconds number read-only
System.TimeSpan = {}

---@param p1 integer
---@return System.TimeSpan
---@overload fun(p1: integer, p2: integer, p3: integer): System.TimeSpan
---@overload fun(p1: integer, p2: integer, p3: integer, p4: integer): System.TimeSpan
---@overload fun(p1: integer, p2: integer, p3: integer, p4: integer, p5: integer): System.TimeSpan
function System.TimeSpan.New(p1) end

---@param p1 number
---@return System.TimeSpan
function System.TimeSpan.FromDays(p1) end

---@param p1 number
---@return System.TimeSpan
function System.TimeSpan.FromHours(p1) end

---@param p1 number
---@return System.TimeSpan
function System.TimeSpan.FromMinutes(p1) end

---@param p1 number
---@return System.TimeSpan
function System.TimeSpan.FromSeconds(p1) end

---@param p1 number
---@return System.TimeSpan
function System.TimeSpan.FromMilliseconds(p1) end

---@param p1 System.TimeSpan
---@param p2 System.TimeSpan
---@return integer
function System.TimeSpan.Compare(p1, p2) end

---@param p1 System.TimeSpan
---@return System.TimeSpan
function System.TimeSpan:Add(p1) end

---@param p1 System.TimeSpan
---@return System.TimeSpan
function System.TimeSpan:Subtract(p1) end

---@return System.TimeSpan
function System.TimeSpan:Negate() end

---@return System.TimeSpan
function System.TimeSpan:Duration() end

---@param p1 System.TimeSpan
---@return integer
function System.TimeSpan:CompareTo(p1) end

---@class System.TimeZone: System.Object
---@field CurrentTimeZone System.TimeZone read-only (on the class)
---@field StandardName string read-only
---@field DaylightName string read-only
System.TimeZone = {}

---@param p1 System.DateTime
---@return System.TimeSpan
function System.TimeZone:GetUtcOffset(p1) end

---@param p1 System.DateTime
---@return boolean
function System.TimeZone:IsDaylightSavingTime(p1) end

---@param p1 System.DateTime
---@return System.DateTime
function System.TimeZone:ToLocalTime(p1) end

---@param p1 System.DateTime
---@return System.DateTime
function System.TimeZone:ToUniversalTime(p1) end

---@class System.List: System.Object
---@field Count integer read-only
System.List = {}

---@return System.List
---@overload fun(p1: any[]): System.List
function System.List.New() end

---@param p1 integer
---@return any
function System.List:get_Item(p1) end

---@param p1 integer
---@param p2 any
function System.List:set_Item(p1, p2) end

---@param p1 any
function System.List:Add(p1) end

---@param p1 any[]
function System.List:AddRange(p1) end

---@param p1 integer
---@param p2 any
function System.List:Insert(p1, p2) end

---@param p1 any
---@return boolean
function System.List:Remove(p1) end

---@param p1 integer
function System.List:RemoveAt(p1) end

---@param p1 function
---@return integer
function System.List:RemoveAll(p1) end

function System.List:Clear() end

---@param p1 any
---@return boolean
function System.List:Contains(p1) end

---@param p1 any
---@return integer
function System.List:IndexOf(p1) end

function System.List:Reverse() end

---@param p1? function
function System.List:Sort(p1) end

---@param p1 function
---@return any?
function System.List:Find(p1) end

---@param p1 function
---@return integer
function System.List:FindIndex(p1) end

---@param p1 function
---@return System.List
function System.List:FindAll(p1) end

---@param p1 function
---@return boolean
function System.List:Exists(p1) end

---@param p1 function
function System.List:ForEach(p1) end

---@return any[]
function System.List:ToArray() end

---@return System.ReadOnlyCollection
function System.List:AsReadOnly() end

---@return System.Enumerator
function System.List:GetEnumerator() end

---@class System.Dictionary: System.Object
---@field Count integer read-only
---@field Keys System.KeyCollection read-only
---@field Values System.ValueCollection read-only
System.Dictionary = {}

---@return System.Dictionary
function System.Dictionary.New() end

---@param p1 any
---@return any
function System.Dictionary:get_Item(p1) end

---@param p1 any
---@param p2 any
function System.Dictionary:set_Item(p1, p2) end

---@param p1 any
---@param p2 any
function System.Dictionary:Add(p1, p2) end

---@param p1 any
---@return any ...
function System.Dictionary:TryGetValue(p1) end

---@param p1 any
---@return boolean
function System.Dictionary:ContainsKey(p1) end

---@param p1 any
---@return boolean
function System.Dictionary:ContainsValue(p1) end

---@param p1 any
---@return boolean
function System.Dictionary:Remove(p1) end

function System.Dictionary:Clear() end

---@return System.Enumerator
function System.Dictionary:GetEnumerator() end

---@class System.KeyCollection: System.Object
---@field Count integer read-only
System.KeyCollection = {}

---@param p1 any
---@return boolean
function System.KeyCollection:Contains(p1) end

---@return any[]
function System.KeyCollection:ToArray() end

---@return System.Enumerator
function System.KeyCollection:GetEnumerator() end

---@class System.ValueCollection: System.Object
---@field Count integer read-only
System.ValueCollection = {}

---@param p1 any
---@return boolean
function System.ValueCollection:Contains(p1) end

---@return any[]
function System.ValueCollection:ToArray() end

---@return System.Enumerator
function System.ValueCollection:GetEnumerator() end

---@class System.KeyValuePair: System.Object
---@field Key any read-only
---@field Value any read-only
System.KeyValuePair = {}

---@param p1 any
---@param p2 any
---@return System.KeyValuePair
function System.KeyValuePair.New(p1, p2) end

---@class System.ReadOnlyCollection: System.Object
---@field Count integer read-only
System.ReadOnlyCollection = {}

---@param p1 integer
---@return any
function System.ReadOnlyCollection:get_Item(p1) end

---@param p1 any
---@return boolean
function System.ReadOnlyCollection:Contains(p1) end

---@param p1 any
---@return integer
function System.ReadOnlyCollection:IndexOf(p1) end

---@return any[]
function System.ReadOnlyCollection:ToArray() end

---@return System.Enumerator
function System.ReadOnlyCollection:GetEnumerator() end

---@class System.Enumerator: System.Object
---@field Current any read-only
System.Enumerator = {}

---@return boolean
function System.Enumerator:MoveNext() end

function System.Enumerator:Reset() end

function System.Enumerator:Dispose() end

