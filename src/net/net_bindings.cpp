#include "net/net_bindings.h"

#include <optional>
#include <string_view>

#include "binding/class_registry.h"
#include "crypto/crypto_bindings.h"

namespace hollin::net {

namespace {

using binding::ByteView;

/// A byte block from a script as the byte string that some buffer operations take.
std::string_view AsByteString(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

engine::Ref<ByteBufferObject> NewEmpty() {
    return engine::MakeRef<ByteBufferObject>();
}

/// nil gives an empty growable buffer, bytes a fixed-size buffer over a copy of them.
engine::Ref<ByteBufferObject> NewOver(std::optional<ByteView> bytes) {
    return bytes ? engine::MakeRef<ByteBufferObject>(*bytes) : NewEmpty();
}

}  // namespace

void RegisterByteBufferBindings(binding::ClassRegistry& registry) {
    crypto::SendErrorLinesToEngineLog();
    registry.Class<ByteBufferObject>("ByteBuffer")
        .Constructor(&NewEmpty, &NewOver)
        .Method("WriteByte", &ByteBuffer::WriteByte)
        .Method("WriteShort", &ByteBuffer::WriteShort)
        .Method("WriteInt", &ByteBuffer::WriteInt)
        .Method("WriteLong", &ByteBuffer::WriteLong)
        .Method("WriteFloat", &ByteBuffer::WriteFloat)
        .Method("WriteDouble", &ByteBuffer::WriteDouble)
        .Method("WriteString", &ByteBuffer::WriteString)
        .Method("WriteBytes", &ByteBuffer::WriteBytes)
        .Method("WriteBytesNoLenth", &ByteBuffer::WriteBytesNoLenth)
        .Method("WriteBuffer",
                [](ByteBufferObject& b, ByteView bytes) { b.WriteBuffer(AsByteString(bytes)); })
        .Method("WriteBase64Buffer",
                [](ByteBufferObject& b, ByteView bytes) { b.WriteBase64Buffer(AsByteString(bytes)); })
        .Method("WriteBase64NoLenth",
                [](ByteBufferObject& b, ByteView bytes) { b.WriteBase64NoLenth(AsByteString(bytes)); })
        .Method("WriteBase64BytesNoLenth", &ByteBuffer::WriteBase64BytesNoLenth)
        .Method("ReadByte", &ByteBuffer::ReadByte)
        .Method("ReadShort", &ByteBuffer::ReadShort)
        .Method("ReadInt", &ByteBuffer::ReadInt)
        .Method("ReadLong", &ByteBuffer::ReadLong)
        .Method("ReadFloat", &ByteBuffer::ReadFloat)
        .Method("ReadDouble", &ByteBuffer::ReadDouble)
        .Method("ReadString", &ByteBuffer::ReadString)
        .Method("ReadBytes", &ByteBuffer::ReadBytes)
        .Method("ReadBuffer", &ByteBuffer::ReadBuffer)
        .Method("ReadBase64Buffer", &ByteBuffer::ReadBase64Buffer)
        .Method("ReadBase64Bytes", &ByteBuffer::ReadBase64Bytes)
        .Method("ToBytes", &ByteBuffer::ToBytes)
        .Method("Flush", &ByteBuffer::Flush)
        .Method("Close", &ByteBuffer::Close);
}

}  // namespace hollin::net
