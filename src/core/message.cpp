/*
 * Builds a notification from its parts and renders it as text, with null standing for a missing
 * part.
 */
#include "core/message.h"

namespace hollin::core {

Message::Message(std::string name) : name_(std::move(name)) {}

Message::Message(std::string name, MessageBody body) : name_(std::move(name)), body_(std::move(body)) {}

Message::Message(std::string name, MessageBody body, std::optional<std::string> type)
    : name_(std::move(name)), type_(std::move(type)), body_(std::move(body)) {}

std::string Message::ToString() const {
    std::string text = "Notification Name: " + name_;
    text += "\nBody:";
    // A body holding an empty string is not an empty body: it prints nothing here, not null.
    text += body_.empty() ? std::string("null") : body_.ToString();
    text += "\nType:";
    text += type_ ? *type_ : std::string("null");
    return text;
}

}  // namespace hollin::core
