#pragma once
// A notification: a name, an optional body and an optional sub-type.

#include <optional>
#include <string>

#include "core/interfaces.h"

namespace hollin::core {

class Message : public IMessage {
  public:
    explicit Message(std::string name);
    Message(std::string name, MessageBody body);
    Message(std::string name, MessageBody body, std::optional<std::string> type);

    /// "Notification Name: <name>\nBody:<body text or null>\nType:<type or null>".
    std::string ToString() const override;
    const std::string& Name() const override { return m_name; }
    const MessageBody& Body() const override { return m_body; }
    MessageBody& Body() override { return m_body; }
    void SetBody(MessageBody body) override { m_body = std::move(body); }
    const std::optional<std::string>& Type() const override { return m_type; }
    void SetType(std::optional<std::string> type) override { m_type = std::move(type); }

  private:
    const std::string m_name;
    std::optional<std::string> m_type;
    MessageBody m_body;
};

}  // namespace hollin::core
