#pragma once
// The system module "System": the values and collections game scripts construct and use. Registered,
// in this order, into the module the registration pass has open:
//   Delegate (their base: Combine, Remove), Action, Predicate_int, Action_int, Comparison_int, Func_int_int,
//       Func_bool     T.New(function), d:Invoke(...)
//   String        String.Empty, IsNullOrEmpty, IsNullOrWhiteSpace, Join(separator, table), Compare
//   Object        the base of every System object: o:ToString(), o:Equals(x), o:GetHashCode(),
//                 o:GetType(); Object.ReferenceEquals(a, b)
//   Array         helpers over Lua array tables: IndexOf (the Lua position, -1 when absent), Reverse, Sort,
//                 Find, FindIndex, Exists, ForEach
//   Enum          helpers over enumeration classes: GetName, GetNames, GetValues, Parse, IsDefined
//   Type          Type.GetType(full class name or object): Name, FullName, BaseType, IsSubclassOf
//   DateTimeKind, DayOfWeek, DateTime, TimeSpan, TimeZone   dates, spans of time and the local time zone
//   List, Dictionary, KeyCollection, ValueCollection, KeyValuePair, ReadOnlyCollection, Enumerator
// Collections count from 0 (list:get_Item(0) is the first item) and hand out Lua tables with ToArray;
// `tostring` of a System object is its ToString. See system_collections.h, system_delegates.h and
// engine/base/date_time.h for the behaviour. Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterSystemBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
