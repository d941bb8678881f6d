#pragma once
// The script face of the message buffer: the class ByteBuffer, registered into the module that the
// registration pass has open ("Hollin", after LuaHelper).
//
// Scripts hold a buffer as a ByteBufferObject: an engine object that is a ByteBuffer. Host code that hands
// a buffer to scripts (a received message body, say) makes one with
// engine::MakeRef<ByteBufferObject>(std::move(bytes)) and passes the Ref; the script sees a ByteBuffer
// over those bytes, ready to be read from the start.
//
// Main thread only, like the scripts that use the buffers. This header does not include Lua.

#include "engine/object.h"
#include "net/byte_buffer.h"

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::net {

/// A ByteBuffer that scripts can hold. Its lifetime is the last Ref's, scripts' references included.
class ByteBufferObject final : public engine::Object, public ByteBuffer {
  public:
    /// An empty, growable buffer.
    ByteBufferObject() = default;
    using ByteBuffer::ByteBuffer;
};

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

}  // namespace hollin::net
