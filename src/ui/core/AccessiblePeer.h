#pragma once

namespace cw::ui {

// What a native accessibility layer keeps for one component (its native accessible object).
// The component owns it, so the native object goes when the component goes.
class AccessiblePeer {
public:
    virtual ~AccessiblePeer() = default;
};

}  // namespace cw::ui
