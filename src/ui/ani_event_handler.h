#pragma once
// AniEventHandler: relays integer animation events to one script function. Animation clips call
// AniEventCallBack by name with an integer; scripts register the function with RegCallback (a later
// registration replaces the earlier one). A script error in the function is reported and the
// component goes on. Main thread only.

#include <cstdint>
#include <string>

#include "binding/function_ref.h"
#include "engine/component.h"

namespace hollin::ui {

class AniEventHandler : public engine::Component {
  public:
    std::string TypeName() const override { return "AniEventHandler"; }

    void RegCallback(binding::FunctionRef func) { call_back = std::move(func); }
    /// Calls the function with (event_type) if one is registered and still valid.
    void AniEventCallBack(std::int32_t event_type);

  private:
    binding::FunctionRef call_back;
};

}  // namespace hollin::ui
