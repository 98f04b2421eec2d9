/*
 * Test helpers for watching validation and moving time by hand. Probe forwards layoutChildren and
 * propertiesChanged to the base versions, then counts each layout and stores every key set it was
 * given. makeProbe returns a Probe with a fixed size. HostFixture builds a UI whose clock reads
 * the fixture's own now field, so a test moves time by assigning now.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/core/UI.h"
#include "ui/core/UIComponent.h"
#include "ui/core/UIRoot.h"

namespace cw::ui::testing {

// A component that records what validation did to it.
class Probe : public UIComponent {
public:
    void layoutChildren() override {
        ++layouts;
        UIComponent::layoutChildren();
    }
    void propertiesChanged(const Keys& keys) override {
        UIComponent::propertiesChanged(keys);
        received.push_back(keys);
    }
    bool receivedKey(PropertyKey key) const {
        for (const auto& keys : received)
            for (PropertyKey k : keys)
                if (k == key) return true;
        return false;
    }

    int layouts = 0;
    std::vector<Keys> received;
};

inline std::shared_ptr<Probe> makeProbe(float fixedWidth = -1, float fixedHeight = -1) {
    auto p = std::make_shared<Probe>();
    p->setFixedSize(fixedWidth, fixedHeight);
    return p;
}

// A host whose clock the test moves by hand.
struct HostFixture {
    // The clock lambda captures this, so each clock read returns the current now of this very
    // fixture object.
    HostFixture() : ui(UI::create([this] { return now; })) {}
    const std::shared_ptr<UIRoot>& root() const { return ui->root(); }

    uint32_t now = 1000;
    std::shared_ptr<UI> ui;
};

}  // namespace cw::ui::testing
