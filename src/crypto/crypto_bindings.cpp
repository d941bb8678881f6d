/*
 * Exposes the static Crypt operations to scripts as one class and routes the crypto library's
 * error lines into the engine log.
 */
#include "crypto/crypto_bindings.h"

#include <string_view>

#include "binding/class_registry.h"
#include "crypto/crypt.h"
#include "crypto/error_sink.h"
#include "engine/base/log.h"
#include "engine/base/object.h"

namespace hollin::crypto {

namespace {

/// What Crypt.New gives scripts: Crypt has no state, so neither has its object.
class CryptObject final : public engine::Object {};

}  // namespace

void SendErrorLinesToEngineLog() {
    // The lambda captures nothing, so installing it again only swaps in an equivalent sink.
    SetErrorSink([](std::string_view line) { engine::Log::Error(line); });
}

void RegisterCryptBindings(binding::ClassRegistry& registry) {
    // Done before the class is registered, so a key refused in the first script call already
    // reports to the engine log instead of standard error.
    SendErrorLinesToEngineLog();
    registry.Class<CryptObject>("Crypt")
        .Constructor([] { return engine::MakeRef<CryptObject>(); })
        .Static("RandomKey", &Crypt::RandomKey)
        .Static("DhExchange", &Crypt::DhExchange)
        .Static("DhSecret", &Crypt::DhSecret)
        .Static("Hmac64", &Crypt::Hmac64)
        .Static("HashKey", &Crypt::HashKey)
        .Static("SecB64Encode", &Crypt::SecB64Encode)
        .Static("SecB64Decode", &Crypt::SecB64Decode)
        .Static("ByteToAsciiString", &Crypt::ByteToAsciiString)
        .Static("HexEncode", &Crypt::HexEncode)
        .Static("DesEncode", &Crypt::DesEncode)
        .Static("DesDecode", &Crypt::DesDecode);
}

}  // namespace hollin::crypto
