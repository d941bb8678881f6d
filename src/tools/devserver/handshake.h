#pragma once
// The server side of the development login handshake, built on the Crypt primitives. Each step is one
// message body (client frames one way, server frames the other); 64-bit values are 8 bytes, least
// significant first:
//
//   server -> client   challenge: 8 random bytes
//   client -> server   the client's exchange: Crypt.DhExchange(client_key)
//   server -> client   the server's exchange: Crypt.DhExchange(server_key)
//                      both sides now hold secret = Crypt.DhSecret(other side's exchange, own key)
//   client -> server   proof: Crypt.Hmac64(challenge, secret)
//   server -> client   Crypt.DesEncode(secret, "OK") when the proof matches; otherwise the plain text
//                      "REFUSED", and the server closes the connection
//
// From then on every message body, both ways, is Crypt.DesEncode(secret, plain body); the server answers
// the plain bodies with its rules and encrypts what it sends. The secret is never written anywhere.
//
// One Handshake per connection; not thread-safe.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hollin::devserver {

class Handshake {
  public:
    using Bytes = std::vector<std::uint8_t>;

    /// What one client message leads to: bodies to send (in order), whether to close afterwards, and a
    /// line for the log.
    struct Step {
        std::vector<Bytes> send;
        bool close = false;
        std::string note;
    };

    /// Draws the challenge and the server key.
    Handshake();

    /// The first message, sent when the client connects.
    Bytes Challenge() const { return challenge_; }
    /// Takes one client message while the handshake runs.
    Step OnMessage(std::span<const std::uint8_t> body);
    /// Whether the proof has been accepted: bodies are encrypted from now on.
    bool Agreed() const { return agreed_; }

    /// The plain body of an encrypted client message; empty when it does not decrypt.
    std::optional<Bytes> Decrypt(std::span<const std::uint8_t> body) const;
    /// An encrypted server message for a plain body.
    Bytes Encrypt(std::span<const std::uint8_t> body) const;

  private:
    enum class Stage { WaitExchange, WaitProof, Done };
    Stage stage_ = Stage::WaitExchange;
    Bytes challenge_;
    Bytes server_key_;
    Bytes secret_;
    bool agreed_ = false;
};

}  // namespace hollin::devserver
