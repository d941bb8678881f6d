#pragma once
// The store bridge: relays the results of store purchases to a script callback, and keeps the results that
// arrive while no callback is registered.
//
// A component of the boot scene. When it is created it copies its non-empty `m_Chanel` to AppConst.Channel
// and `m_AppStoreID` to AppConst.m_AppStoreID (before the boot component starts the analytics session, so
// the session gets the channel: it sits before the boot component in the scene).
//
// The callback and the kept results are class-wide and live for the whole process: a registration is never
// undone, only replaced by a later one. A callback whose script state is gone (a reboot) is empty, so
// results that arrive then are kept for the next registration. Results are kept in arrival order and replayed
// in that order. The stand-in store (Services::store) notes the purchases started and finished and the
// review pages asked for. Main thread only.

#include <string>
#include <vector>

#include "binding/function_ref.h"
#include "engine/scene/component.h"

namespace hollin::platform {

class PlatformManager : public engine::Component {
  public:
    std::string TypeName() const override { return "PlatformManager"; }

    /// Distribution channel; copied to AppConst.Channel at creation when not empty.
    std::string m_Chanel;
    /// The application's store id; copied to AppConst.m_AppStoreID at creation when not empty.
    std::string m_AppStoreID;

    /// Registers `callback` for purchase results. Except on iOS, whose native store side delivers the
    /// purchase's result later through appstore_message, it is then called at once with "". A script error
    /// in that call propagates to the caller (binding::ScriptError).
    static void OpenAppStorePay(const std::string& item_name, const std::string& player_id,
                                binding::FunctionRef callback);
    /// Notes that the purchase with this result hash was finished.
    static void FinishAppStorePay(const std::string& result_hash);
    /// Registers `callback` and calls it once with each kept result, in order; the list is then empty. With
    /// an empty callback (nil) the results stay kept. A script error propagates to the caller; the result it
    /// failed on and those after it stay kept, the ones it received before stay delivered.
    static void CheckOldAppPay(binding::FunctionRef callback);
    /// Notes that the review page was asked for.
    static void OpenComment();

    /// The store side's entry: a purchase result. Calls the registered callback with it, or keeps it when
    /// none is registered. A script error in the callback propagates to the caller (binding::ScriptError);
    /// the callback stays registered.
    void appstore_message(const std::string& result);

    /// The results kept for the next registration, oldest first.
    static const std::vector<std::string>& m_payment_list();
    /// Whether a callback is registered whose script state still exists.
    static bool HasCallback();
    /// The live component that receives the store side's messages: the one created last, or null.
    static PlatformManager* Receiver();

    /// No callback and nothing kept (tests; a fresh process).
    static void Reset();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Registers the component type "PlatformManager" with its two fields.
void RegisterPlatformTypes();

}  // namespace hollin::platform
