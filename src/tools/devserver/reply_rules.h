#pragma once
// The development game server's script of replies: which messages get which answers.
//
// A rules file holds one rule a line; blank lines and lines starting with '#' are ignored:
//
//   MATCH => ACTION [; ACTION]...
//
//   MATCH    connect        when a client connects (before it sends anything)
//            *              any message
//            = BYTES        a message that is exactly BYTES
//            ^ BYTES        a message that begins with BYTES
//   ACTION   echo           send the message back
//            send BYTES     send BYTES
//            close          close the connection (over UDP: nothing)
//            drop           send nothing
//   BYTES    hexadecimal digit pairs, spaces allowed ("00 0b 68 69"), or a "quoted text" with the escapes
//            \" \\ \n \t and \xHH; several pieces in a row are joined ("\x00\x02" "hi")
//
// The first message rule that matches decides; a message that no rule matches is echoed. With no rules
// file at all, every message is echoed. The same rules answer TCP messages and UDP datagrams.
//
// The file is outside input: it is refused when it is larger than kMaxFileBytes or has more than
// kMaxRules rules, and a rule whose bytes exceed kMaxPayload is refused with its line number.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::devserver {

using Bytes = std::vector<std::uint8_t>;

class RulesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Action {
    enum class Kind { Echo, Send, Close, Drop };
    Kind kind = Kind::Echo;
    Bytes bytes;  // for Send
};

struct Rule {
    enum class When { Connect, Any, Exactly, StartsWith };
    When when = When::Any;
    Bytes pattern;
    std::vector<Action> actions;
    int line = 0;
};

class ReplyRules {
  public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxRules = 10'000;
    static constexpr std::size_t kMaxPayload = 65'536;

    /// No rules: every message is echoed, nothing is sent on connect.
    ReplyRules() = default;
    /// Parses rules text; RulesError names the line of the first fault.
    static ReplyRules Parse(std::string_view text);
    /// Reads and parses a rules file; RulesError names the file and the fault.
    static ReplyRules Load(const std::string& path);

    /// The actions for a message: those of the first matching rule, or one echo.
    std::vector<Action> ForMessage(std::span<const std::uint8_t> message) const;
    /// The actions for a new connection (those of the first "connect" rule, or none).
    std::vector<Action> ForConnect() const;

    std::size_t size() const { return rules_.size(); }

  private:
    std::vector<Rule> rules_;
};

}  // namespace hollin::devserver
