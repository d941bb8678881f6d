#pragma once
// Byte blocks at the boundary.
//
// Host byte blocks reach scripts as a ByteArray userdata: `#a` is its length, `a[i]` its byte i
// (1 is the first; nil outside 1..#a), `tostring(a)` its raw bytes as a Lua string. It is read-only.
// Wherever the host takes a byte block, a script string is accepted as well.

#include <cstdint>
#include <optional>
#include <span>

#include "binding/lua_api.h"
#include "binding/value.h"

namespace hollin::binding {

/// A view of bytes owned by a script value; valid while that value stays on the stack.
using ByteView = std::span<const std::uint8_t>;

/// Pushes a new ByteArray holding `bytes`.
void PushByteArray(lua_State* L, Bytes bytes);
void PushByteArray(lua_State* L, ByteView bytes);

bool IsByteArray(lua_State* L, int index);
/// The bytes of a ByteArray or a string at `index`; nullopt for any other value.
std::optional<ByteView> ToBytes(lua_State* L, int index);

namespace detail {
/// Creates the ByteArray metatable; once per state.
void InstallByteArray(lua_State* L);
}  // namespace detail

}  // namespace hollin::binding
