#pragma once
// The animator: a state machine's parameters and the state asked for. There is no animator controller
// here, so no state machine runs: parameters keep what scripts set (triggers stay set until reset), Play
// records the state asked for, and nothing animates (a data holder). Main thread only.

#include <map>
#include <string>
#include <variant>

#include "engine/scene/component.h"

namespace hollin::engine {

class Animator : public Component {
  public:
    std::string TypeName() const override { return "Animator"; }

    float speed = 1;
    bool applyRootMotion = false;

    void SetBool(const std::string& name, bool v) { params_[name] = v; }
    void SetFloat(const std::string& name, float v) { params_[name] = v; }
    void SetInteger(const std::string& name, int v) { params_[name] = v; }
    void SetTrigger(const std::string& name) { params_[name] = Trigger{true}; }
    void ResetTrigger(const std::string& name) { params_[name] = Trigger{false}; }
    /// The parameter's value, false/0 when it was never set or has another kind.
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    /// Whether a trigger is set.
    bool IsTriggerSet(const std::string& name) const;
    void Play(const std::string& state) { state_ = state; }
    /// The state last asked for with Play ("" before).
    const std::string& currentState() const { return state_; }

  private:
    struct Trigger {
        bool set;
    };
    std::map<std::string, std::variant<bool, float, int, Trigger>> params_;
    std::string state_;
};

}  // namespace hollin::engine
