#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/Signal.h"
#include "model/BoolFormatter.h"
#include "model/BoolMapper.h"
#include "model/ParameterBase.h"

namespace cw::model {

// A boolean parameter. Its value is 0 or 1, held as a 32-bit integer.
class Parameter final : public ParameterBase {
public:
    // (parameter, incoming value): a connection may change the value before it is applied.
    using BeforeChange = base::Signal<Parameter&, int32_t&>;
    // (parameter, old value, new value).
    using ValueChanged = base::Signal<Parameter&, int32_t, int32_t>;

    Parameter(std::u16string name, bool defaultValue, std::shared_ptr<BoolMapper> mapper,
              std::shared_ptr<BoolFormatter> formatter, std::u16string secondText = {},
              Options options = kDefaultOptions);
    // With a 0…1 mapper and the "true"/"false" formatter of its own.
    Parameter(std::u16string name, bool defaultValue);

    int32_t value() const { return value_.load(std::memory_order_relaxed); }
    bool isOn() const { return value() != 0; }
    int32_t defaultValue() const { return default_; }

    // Lets beforeChange adjust the value, limits it to the mapper's range, stores it and emits
    // valueChanged; an unchanged value emits nothing unless flags hold kForceNotification.
    void setValue(int32_t value, int32_t flags = base::kProgramSource);

    const std::shared_ptr<BoolMapper>& mapper() const { return mapper_; }
    const std::shared_ptr<BoolFormatter>& formatter() const { return formatter_; }

    BeforeChange& beforeChange() { return beforeChange_; }
    ValueChanged& valueChanged() { return valueChanged_; }

    size_t valueSize() const override { return sizeof(int32_t); }
    bool hasMapper() const override { return mapper_ != nullptr; }
    std::type_index valueType() const override { return typeid(bool); }
    bool isOfType(std::type_index type) const override { return type == typeid(bool); }
    void setFromText(std::u16string_view text) override;
    void resetToDefault(int32_t flags) override { setValue(default_, flags); }
    void setNormalised(float position, int32_t flags) override;
    float defaultNormalised() const override { return mapper_->position(default_); }
    // Four bytes, least significant first.
    void read(std::istream& in) override;
    void write(std::ostream& out) const override;

protected:
    std::u16string format() const override { return formatter_->text(value()); }

private:
    const int32_t default_;
    std::atomic<int32_t> value_;
    std::shared_ptr<BoolMapper> mapper_;
    std::shared_ptr<BoolFormatter> formatter_;
    BeforeChange beforeChange_;
    ValueChanged valueChanged_;
};

}  // namespace cw::model
