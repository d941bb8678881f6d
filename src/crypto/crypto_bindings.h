#pragma once
// The script face of the handshake primitives: the class Crypt, registered into the module that the
// registration pass has open (the global module, first of its classes).
//
// Main thread only (registration); the operations themselves stay safe on any thread. This header does
// not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::crypto {

/// Registers Crypt into the open module:
///  - Crypt.New() makes an object without state; any argument raises
///    "invalid arguments to ctor method: Crypt.New";
///  - the static operations RandomKey, DhExchange, DhSecret, Hmac64, HashKey, SecB64Encode, SecB64Decode,
///    ByteToAsciiString, HexEncode, DesEncode and DesDecode, called with a point (Crypt.HashKey("abc")).
///    Byte-block arguments take script strings and byte arrays; a missing or nil argument raises
///    "invalid arguments to method: Crypt.<Op>". Byte results reach scripts as byte arrays, text results
///    (ByteToAsciiString, HexEncode) as script strings. A refused key or DES text gives nil after its
///    error line; a DES key shorter than 8 bytes and Base64 symbols of 128 or more raise script errors.
/// Also sends the crypto error lines to the engine log (SendErrorLinesToEngineLog).
void RegisterCryptBindings(binding::ClassRegistry& registry);

/// Installs the crypto error sink that writes each line ("Invalid uint64 key", "Invalid des crypt text",
/// "error buffer: ...") to the engine log at error level, so that the lines follow the log's switch and
/// listeners like every other host line. Process-wide and idempotent; safe from any thread, as the log is.
void SendErrorLinesToEngineLog();

}  // namespace hollin::crypto
