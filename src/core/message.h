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
    const std::string& Name() const override { return name_; }
    const MessageBody& Body() const override { return body_; }
    MessageBody& Body() override { return body_; }
    void SetBody(MessageBody body) override { body_ = std::move(body); }
    const std::optional<std::string>& Type() const override { return type_; }
    void SetType(std::optional<std::string> type) override { type_ = std::move(type); }

  private:
    const std::string name_;
    std::optional<std::string> type_;
    MessageBody body_;
};

}  // namespace hollin::core
