#pragma once

#include <cstdint>

#include "ui/core/UIComponent.h"

namespace cw::ui {

// Stacks its visible children along one axis with a spacing between them. Children that stretch
// on that axis share the room left over (up to the list's own length when it stretches, has a
// fixed length or a minimum one), in whole units.
class ListContainer : public UIComponent {
public:
    enum Orientation : int32_t { Horizontal = 0, Vertical = 1 };

    explicit ListContainer(int32_t orientation);

    int32_t orientation() const { return orientation_; }
    void setOrientation(int32_t orientation);
    float spacing() const { return spacing_; }
    void setSpacing(float spacing);

    void layoutChildren() override;
    void propertiesChanged(const Keys& keys) override;

private:
    int32_t orientation_;
    float spacing_ = 0;
};

class HListContainer : public ListContainer {
public:
    HListContainer() : ListContainer(Horizontal) {}
};

class VListContainer : public ListContainer {
public:
    VListContainer() : ListContainer(Vertical) {}
};

}  // namespace cw::ui
