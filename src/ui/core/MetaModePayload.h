#pragma once

#include <memory>
#include <typeindex>

#include "ui/style/StyleCollection.h"
#include "ui/style/Styles.h"

namespace cw::ui {

// The record of a host-wide meta mode (a file drag, for example): the payload object, its
// class, and the filter that decides which components take part in pointer events meanwhile.
struct MetaModePayload {
    class FilterTester {
    public:
        virtual ~FilterTester() = default;
        // True when a component with these styles takes part in the mode.
        virtual bool test(const StyleCollection& styles) const = 0;
    };

    std::type_index payloadType = typeid(void);
    std::shared_ptr<void> payload;
    std::shared_ptr<FilterTester> filter;

    // The payload when it is of class P, else none.
    template <typename P>
    std::shared_ptr<P> payloadAs() const {
        if (payloadType != std::type_index(typeid(P))) return nullptr;
        return std::static_pointer_cast<P>(payload);
    }

    template <typename P>
    static std::shared_ptr<MetaModePayload> make(std::shared_ptr<P> payload);
};

// Takes part: the component's own MetaModeFilter<P> is set locally to true, or the effective
// InheritedMetaModeFilter<P> is true.
template <typename P>
class FilterTesterImpl : public MetaModePayload::FilterTester {
public:
    bool test(const StyleCollection& styles) const override {
        const auto* own = styles.find<styles::MetaModeFilter<P>>();
        if (own && own->isSet() && own->localValue()) return true;
        return styles.get<styles::InheritedMetaModeFilter<P>>();
    }
};

template <typename P>
std::shared_ptr<MetaModePayload> MetaModePayload::make(std::shared_ptr<P> payload) {
    auto record = std::make_shared<MetaModePayload>();
    record->payloadType = typeid(P);
    record->payload = std::move(payload);
    record->filter = std::make_shared<FilterTesterImpl<P>>();
    return record;
}

}  // namespace cw::ui
