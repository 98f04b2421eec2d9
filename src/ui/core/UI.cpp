#include "ui/core/UI.h"

#include <chrono>
#include <cmath>

#include "graphics/Canvas.h"
#include "ui/core/FindHovered.h"
#include "ui/core/Render.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIWindow.h"
#include "ui/core/ValidateProperties.h"
#include "ui/style/ColorScheme.h"

namespace cw::ui {

namespace {

constexpr uint32_t kNeverTicked = uint32_t(-1);

uint32_t steadyMilliseconds() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

std::shared_ptr<UI> UI::create() { return create(steadyMilliseconds); }

std::shared_ptr<UI> UI::create(Clock clock) {
    std::shared_ptr<UI> ui(new UI(std::move(clock)));
    ui->root_ = std::make_shared<UIRoot>(ui);
    ui->root_->setFixedSize(100, 100);
    ui->root_->setStyles(ColorScheme::instance().startupStyles());
    ui->validate();
    return ui;
}

UI::UI(Clock clock) : clock_(std::move(clock)) {}

UI::~UI() = default;

void UI::setWindow(const std::shared_ptr<UIWindow>& window) {
    auto old = window_.lock();
    if (old == window) return;
    if (pointerLocked_ && old) old->showCursor();
    window_ = window;
    onWindowChanged.emit(window);
}

void UI::setScale(float& field, float value, base::Signal<>& changed) {
    if (std::fabs(value - field) <= 1e-10f) return;
    const float oldScale = scale();
    field = value;
    mousePosition_ = mousePosition_ * (oldScale / scale());
    requestValidation();
    changed.emit();
    onScaleChanged.emit();
}

void UI::setUiScale(float s) { setScale(uiScale_, s, onUiScaleChanged); }

void UI::setDpiScale(float s) { setScale(dpiScale_, s, onDpiScaleChanged); }

void UI::invalidateRect(const graphics::Rect& rect) {
    const float k = scale();
    graphics::IRect pixels{int(std::trunc(rect.left * k)), int(std::trunc(rect.top * k)),
                           int(std::ceil(rect.right * k)), int(std::ceil(rect.bottom * k))};
    // Nothing outside the window is ever shown, and a long list of far-away rectangles would
    // make every union slower.
    const graphics::Size rootPixels = root_ ? root_->size() * k : graphics::Size{};
    pixels.left = std::max(pixels.left, 0);
    pixels.top = std::max(pixels.top, 0);
    pixels.right = std::min(pixels.right, std::max(pixelWidth_, int(std::ceil(rootPixels.width))));
    pixels.bottom = std::min(pixels.bottom, std::max(pixelHeight_, int(std::ceil(rootPixels.height))));
    if (!pixels.isEmpty()) dirtyRegion_.unite(pixels);
    if (!validating_) onValidationRequested.emit();
}

void UI::requestValidation() {
    validationNeeded_ = true;
    if (!validating_) onValidationRequested.emit();
}

void UI::addToUpdateList(const std::shared_ptr<UIComponent>& component) {
    updateList_.push_back(component);
}

void UI::removeFromUpdateList(const UIComponent* component) {
    std::erase_if(updateList_, [component](const std::weak_ptr<UIComponent>& entry) {
        auto c = entry.lock();
        return !c || c.get() == component;
    });
}

void UI::validate() {
    validating_ = true;
    const uint32_t now = clock_();
    if (lastTick_ == kNeverTicked || now - lastTick_ > kTickInterval) tick(now);
    if (validationNeeded_) {
        for (int pass = 0; pass < kMaxValidationPasses; ++pass) {
            validationNeeded_ = false;
            ValidateProperties().run(root_);
            if (validationNeeded_) continue;
            updateHover();
            if (!validationNeeded_) break;
        }
    }
    updateWindowSize();
    if (!dirtyRegion_.isEmpty()) {
        const graphics::Region dirty = std::move(dirtyRegion_);
        dirtyRegion_ = graphics::Region();
        onRepaintNeeded.emit(dirty);
    }
    validating_ = false;
}

void UI::tick(uint32_t now) {
    frameTime_ = lastTick_ == kNeverTicked ? 0.0f : float(now - lastTick_) / 1000.0f;
    const auto due = std::exchange(updateList_, {});
    for (const auto& entry : due) {
        if (auto component = entry.lock()) {
            component->updateRequested_ = false;
            component->update();
        }
    }
    onTick.emit();
    lastTick_ = now;
    if (hoverDirty_) updateHover();
}

void UI::updateWindowSize() {
    const graphics::Size size = root_->size() * scale();
    if (std::fabs(size.width - pixelSize_.width) <= 1e-5f &&
        std::fabs(size.height - pixelSize_.height) <= 1e-5f)
        return;
    pixelSize_ = size;
    pixelWidth_ = int(std::lround(size.width));
    pixelHeight_ = int(std::lround(size.height));
    onWindowSizeChanged.emit(pixelSize_);
}

void UI::paint(graphics::Canvas& canvas, const graphics::Region& pixelRegion) {
    if (pixelRegion.isEmpty()) return;
    const float k = scale();
    const graphics::Region region = pixelRegion.scaledOut(1.0f / k);
    canvas.save();
    canvas.clipRegion(pixelRegion);
    canvas.clear(graphics::colors::transparent);
    canvas.scale(k, k);
    Render(canvas, region, k).run(root_);
    canvas.restore();
}

void UI::updateHover() {
    hoverDirty_ = false;
    std::shared_ptr<UIComponent> found = FindHovered(mousePosition_, true).run(root_);
    if (auto owner = captureOwner()) {
        bool inside = false;
        for (auto c = found; c && !inside; c = c->parent()) inside = c == owner;
        if (!inside) found.reset();
    }
    if (found == hovered_.lock()) return;
    hovered_ = found;
    onHoveredChanged.emit(found);
}

void UI::setFocus(const std::shared_ptr<UIComponent>& component) {
    if (component == focused_.lock()) return;
    focused_ = component;
    onFocusChanged.emit(component);
}

}  // namespace cw::ui
