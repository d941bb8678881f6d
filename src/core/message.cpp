/*
 * Builds notifications and renders them as text for display or logs; the name is fixed at
 * construction, while a body or type left out stays empty.
 */
#include "core/message.h"

namespace hollin::core {

Message::Message(std::string name) : m_name(std::move(name)) {}

Message::Message(std::string name, MessageBody body) : m_name(std::move(name)), m_body(std::move(body)) {}

Message::Message(std::string name, MessageBody body, std::optional<std::string> type)
    : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

std::string Message::ToString() const {
    std::string text = "Notification Name: " + m_name;
    text += "\nBody:";
    // Tested here because an empty body's own text is "", not "null".
    text += m_body.empty() ? std::string("null") : m_body.ToString();
    text += "\nType:";
    text += m_type ? *m_type : std::string("null");
    return text;
}

}  // namespace hollin::core
