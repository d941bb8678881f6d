/*
 * Builds the tables through which scripts construct and call byte buffers and the network manager.
 * Most entries bind a member function directly. A lambda steps in where the script's value has to
 * be converted, copied or checked for nil before the C++ method can take it. Errors are thrown as
 * C++ exceptions from here or from the bound methods.
 */
#include "net/net_bindings.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "binding/binding.h"
#include "core/manager.h"
#include "crypto/crypto_bindings.h"
#include "net/network_manager.h"

namespace hollin::net {

namespace {

using binding::ByteView;

/// A byte block from a script as the byte string that some buffer operations take.
std::string_view AsByteString(ByteView bytes) {
    // Points into the same bytes without copying them, so the result must not outlive the script's
    // block. The explicit size keeps zero bytes inside the block intact.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

engine::Ref<ByteBufferObject> NewEmpty() {
    return engine::MakeRef<ByteBufferObject>();
}

/// nil gives an empty growable buffer, bytes a fixed-size buffer over a copy of them.
engine::Ref<ByteBufferObject> NewOver(std::optional<ByteView> bytes) {
    // Only an absent argument gives the growable buffer; a present but empty block still takes the
    // fixed-size branch.
    return bytes ? engine::MakeRef<ByteBufferObject>(*bytes) : NewEmpty();
}

/// The buffer an operation needs; a nil one is refused with the operation's name.
ByteBufferObject& Required(const engine::Ref<ByteBufferObject>& buffer, const char* operation) {
    // Checked before the dereference. The reference handed back borrows from the caller's Ref,
    // which has to stay alive during the operation.
    if (!buffer) throw std::invalid_argument(std::string(operation) + ": the buffer is nil");
    return *buffer;
}

}  // namespace

// The three writes that take a byte string go through AsByteString, because a script's block
// arrives as a ByteView; WriteBytes and WriteBase64BytesNoLenth are bound as they are.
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

void RegisterNetworkManagerBindings(binding::ClassRegistry& registry) {
    using binding::VarArgs;
    registry.Class<NetworkManager>("NetworkManager")
        .Base<core::Manager>()
        .Method("SendConnect", &NetworkManager::SendConnect)
        .Method("Close", &NetworkManager::Close)
        .Method("SendMessage",
                [](NetworkManager& m, const engine::Ref<ByteBufferObject>& buffer) {
                    // Passed on without Required, since the TCP client's SendMessage refuses a nil
                    // buffer itself. The Ref goes along whole because the client keeps it until
                    // the frame has been written and then closes the buffer.
                    return m.SendMessage(buffer);
                })
        .Method("RawSendMessage",
                [](NetworkManager& m, const engine::Ref<ByteBufferObject>& buffer) {
                    // A plain reference is enough: the client copies the bytes out before it
                    // returns, and leaves the buffer open.
                    m.RawSendMessage(Required(buffer, "RawSendMessage"));
                })
        .Method("UdpConnect", &NetworkManager::UdpConnect)
        .Method("SendUdpMessage",
                [](NetworkManager& m, const engine::Ref<ByteBufferObject>& buffer) {
                    m.SendUdpMessage(Required(buffer, "SendUdpMessage"));
                })
        .Method("OnInit", &NetworkManager::OnInit)
        .Method("Unload", &NetworkManager::Unload)
        .Property("connected", [](NetworkManager& m) { return m.connected(); })
        .Static("AddEvent",
                [](std::int32_t code, std::optional<ByteView> bytes) {
                    // The bytes are copied because the event waits in the queue after this call
                    // has returned. Nil gives an event without data, while an empty block gives
                    // one with zero bytes.
                    NetworkManager::AddEvent(code, bytes ? std::optional<binding::Bytes>(
                                                               binding::Bytes(bytes->begin(), bytes->end()))
                                                         : std::nullopt);
                })
        .Static("CallMethod", [](const std::string& name, const VarArgs& args) {
            return NetworkManager::CallMethod(name, args.values);
        });
}

}  // namespace hollin::net
