#pragma once
// AniEventHandler: relays integer animation events to one script function. Animation clips call
// AniEventCallBack by name with an integer; scripts register the function with RegCallback (a later
// registration replaces the earlier one). An event from the engine has no script caller, so a script
// error in the function is reported and the component goes on; a script that calls AniEventCallBack
// itself receives the error (CallBackRaising). Main thread only.

#include <cstdint>
#include <string>

#include "binding/function_ref.h"
#include "engine/scene/component.h"

namespace hollin::views::widgets {

class AniEventHandler : public engine::Component {
  public:
    std::string TypeName() const override { return "AniEventHandler"; }

    void RegCallback(binding::FunctionRef func) { call_back_ = std::move(func); }
    /// Calls the function with (event_type) if one is registered and still valid; reports its error.
    void AniEventCallBack(std::int32_t event_type);
    /// The same, for a script caller: a script error propagates (binding::ScriptError).
    void CallBackRaising(std::int32_t event_type) const;

  private:
    binding::FunctionRef call_back_;
};

}  // namespace hollin::views::widgets
