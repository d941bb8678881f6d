/*
 * Runs the server's half of the login as a state machine that only moves forward. OnMessage takes
 * one client body at a time: the first yields the shared secret, the second must prove that the
 * client holds it too, and later ones produce just a note. Encrypt and Decrypt work with that
 * secret, which is empty until an exchange is accepted.
 */
#include "tools/devserver/handshake.h"

#include <algorithm>

#include "crypto/crypt.h"

namespace hollin::devserver {

using crypto::Crypt;

namespace {
Handshake::Bytes Text(std::string_view s) {
    return Handshake::Bytes(s.begin(), s.end());
}
}  // namespace

Handshake::Handshake() : challenge_(Crypt::RandomKey()), server_key_(Crypt::RandomKey()) {}

Handshake::Step Handshake::OnMessage(std::span<const std::uint8_t> body) {
    Step step;
    switch (stage_) {
        case Stage::WaitExchange: {
            const auto server_exchange = Crypt::DhExchange(server_key_);
            // If either computation yields nothing, secret_ stays empty and the single refusal
            // branch below ends the handshake.
            const auto secret = server_exchange ? Crypt::DhSecret(body, server_key_) : std::nullopt;
            if (!secret) {
                step.send.push_back(Text("REFUSED"));
                step.close = true;
                step.note = "handshake: the client's exchange is not a valid 8-byte key; refused";
                stage_ = Stage::Done;
                break;
            }
            secret_ = *secret;
            step.send.push_back(*server_exchange);
            step.note = "handshake: exchanges swapped, waiting for the proof";
            stage_ = Stage::WaitProof;
            break;
        }
        case Stage::WaitProof: {
            const auto expected = Crypt::Hmac64(challenge_, secret_);
            // Set before the comparison, so a wrong proof uses up the only try.
            stage_ = Stage::Done;
            // The comparison covers length too, so a proof that is cut short or has extra bytes
            // fails.
            if (expected && std::ranges::equal(*expected, body)) {
                agreed_ = true;
                // Needs secret_ from the previous stage; this is the first body sent encrypted.
                step.send.push_back(Encrypt(Text("OK")));
                step.note =
                    "handshake: the proof matches, the secret is agreed; messages are encrypted from now on";
            } else {
                step.send.push_back(Text("REFUSED"));
                step.close = true;
                step.note = "handshake: the proof does not match; refused";
            }
            break;
        }
        case Stage::Done:
            step.note = "handshake: already over";
            break;
    }
    return step;
}

std::optional<Handshake::Bytes> Handshake::Decrypt(std::span<const std::uint8_t> body) const {
    return Crypt::DesDecode(secret_, body);
}

Handshake::Bytes Handshake::Encrypt(std::span<const std::uint8_t> body) const {
    return Crypt::DesEncode(secret_, body);
}

}  // namespace hollin::devserver
