#pragma once
// The script faces of the networking classes, each registered into the module that the registration pass
// has open: ByteBuffer ("Hollin", after LuaHelper) and NetworkManager ("Hollin", after SoundManager).
//
// Scripts hold a buffer as a ByteBufferObject (byte_buffer_object.h).
//
// Main thread only, like the scripts that use the buffers. This header does not include Lua.

#include "net/byte_buffer_object.h"

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::net {

/// Registers ByteBuffer into the open module:
///  - New() and New(nil) make an empty growable buffer, New(bytes) a fixed-size buffer over a copy of the
///    bytes; anything else raises "invalid arguments to ctor method: ByteBuffer.New";
///  - every write, read and whole-buffer operation of ByteBuffer under its own name (BytesToString stays
///    host-only). Byte-block arguments, the script byte strings of WriteBuffer and the Base64 writes
///    included, take script strings and byte arrays; nil, or a number that does not fit the operation's
///    integer type, raises "invalid arguments to method: ByteBuffer.<Op>". ReadBytes, ReadBase64Bytes and
///    ToBytes give byte arrays, ReadString, ReadBuffer and ReadBase64Buffer script strings, the integer and
///    float reads numbers;
///  - the buffer's errors (end of data, a closed buffer, a write past the end of fixed bytes, a block too
///    long for its count, Base64 symbols of 128 or more) reach the calling script as script errors.
/// The Base64 "error buffer: " lines go to the engine log's error level from then on
/// (crypto::SendErrorLinesToEngineLog).
void RegisterByteBufferBindings(binding::ClassRegistry& registry);

/// Registers NetworkManager (derived from Manager) into the open module: SendConnect, Close, SendMessage
/// (a buffer; gives the next sequence ID), RawSendMessage, UdpConnect(address, port), SendUdpMessage,
/// OnInit, Unload, the read-only property connected, and the class-wide AddEvent(code[, bytes]) and
/// CallMethod(name, ...) (the results of Network.<name>, or nothing). Scripts reach the manager through
/// LuaHelper.GetNetManager(). A nil buffer, an address that is not numeric and the buffer's own errors reach
/// the calling script as script errors.
void RegisterNetworkManagerBindings(binding::ClassRegistry& registry);

}  // namespace hollin::net
