/*
 * Runs one endless task that picks a tip, shows it and waits, reading the fields afresh on each
 * round so that changes to them take effect.
 */
#include "views/widgets/show_tips.h"

#include "script/util/shared_random.h"

namespace hollin::views::widgets {

void ShowTips::Start() {
    if (!m_tips.empty()) StartTask(Cycle());
}

engine::Task ShowTips::Cycle() {
    for (;;) {
        const auto count = static_cast<std::int32_t>(m_tips.size());
        if (m_text && count > 0)
            m_text->text = m_tips[static_cast<size_t>(script::SharedRandom::Range(0, count))];
        // Both branches suspend; without a wait the loop would never hand control back.
        if (interval > 0)
            co_await engine::Seconds{interval};
        else
            co_await engine::NextFrame{};
    }
}

}  // namespace hollin::views::widgets
