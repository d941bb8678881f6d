#pragma once
// A message buffer that scripts can hold: an engine object that is a ByteBuffer.
//
// Host code that hands a buffer to scripts (a received message body, say) makes one with
// engine::MakeRef<ByteBufferObject>(std::move(bytes)) and passes the Ref; the script sees a ByteBuffer
// over those bytes, ready to be read from the start. Its lifetime is the last Ref's, scripts' references
// included. Main thread only. This header does not include Lua.

#include "engine/base/object.h"
#include "net/byte_buffer.h"

namespace hollin::net {

class ByteBufferObject final : public engine::Object, public ByteBuffer {
  public:
    /// An empty, growable buffer.
    ByteBufferObject() = default;
    using ByteBuffer::ByteBuffer;
};

}  // namespace hollin::net
