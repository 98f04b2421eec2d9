#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

namespace cw::model {

// A named, observable value with a normalised position (0…1) and a text form. Values are set on
// the UI thread; the text may be asked for from any thread.
class ParameterBase {
public:
    // Option flags given at construction; nothing in the program depends on them yet.
    using Options = std::array<bool, 6>;
    static constexpr Options kDefaultOptions{false, false, false, false, true, true};

    // Flags of a change: the source mask of the signals, plus these.
    static constexpr int32_t kForceNotification = 0x100;
    static constexpr int32_t kStreamSource = 4;

    ParameterBase(std::u16string name, std::u16string secondText, Options options);
    virtual ~ParameterBase();
    ParameterBase(const ParameterBase&) = delete;
    ParameterBase& operator=(const ParameterBase&) = delete;

    const std::u16string& name() const { return name_; }
    const std::u16string& secondText() const { return secondText_; }
    const Options& options() const { return options_; }

    virtual size_t valueSize() const = 0;
    virtual bool hasMapper() const = 0;
    virtual std::type_index valueType() const = 0;
    virtual bool isOfType(std::type_index type) const = 0;

    // Parses the text with the formatter and applies it with the program's source mask.
    virtual void setFromText(std::u16string_view text) = 0;
    virtual void resetToDefault(int32_t flags) = 0;
    virtual void setNormalised(float position, int32_t flags) = 0;
    virtual float defaultNormalised() const = 0;

    float normalised() const { return normalised_.load(std::memory_order_relaxed); }
    // The position plus the modulation offset, limited to 0…1.
    float normalisedWithModulation() const;
    void setModulation(float modulation) { modulation_ = modulation; }

    // The formatted value, formatted again only after the value changed.
    std::u16string text() const;

    // The value's bytes; a stream that cannot supply them resets the value to its default.
    virtual void read(std::istream& in) = 0;
    virtual void write(std::ostream& out) const = 0;

protected:
    virtual std::u16string format() const = 0;

    // Called by a derived class whenever it stores a new value.
    void valueStored(float position);

private:
    const std::u16string name_;
    const std::u16string secondText_;
    const Options options_;
    std::atomic<float> normalised_{0.0f};
    float modulation_ = 0.0f;

    mutable std::mutex textMutex_;
    mutable std::u16string textCache_;
    mutable std::atomic<bool> textStale_{true};
};

}  // namespace cw::model
