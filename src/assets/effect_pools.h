#pragma once
// The effect pools that a scene switch clears. The manager registered as "PanelManager" implements
// this; the scene loaders call it through this interface because the panel manager's library
// stands beside this one, not below it.

namespace hollin::assets {

class EffectPools {
  public:
    virtual ~EffectPools() = default;
    /// Forgets every pooled effect object (a scene switch destroys them).
    virtual void ClearAllEffect() = 0;
};

}  // namespace hollin::assets
