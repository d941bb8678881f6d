#pragma once
// ShowTips: shows a randomly chosen tip in a text, changing it every `interval` seconds of game time.
//
// From its first frame, if it has tips, a task repeats until the object is disabled or destroyed:
// pick a tip uniformly (the same tip may come twice in a row), show it, wait. An interval of zero or
// less waits one frame. Main thread only.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "engine/ui/text.h"

namespace hollin::views::widgets {

class ShowTips : public engine::Component {
  public:
    std::string TypeName() const override { return "ShowTips"; }

    engine::Ref<engine::ui::Text> m_text;
    std::vector<std::string> m_tips;
    float interval = 0;

  protected:
    void Start() override;
    void OnDisable() override { StopAllTasks(); }

  private:
    engine::Task Cycle();
};

}  // namespace hollin::views::widgets
