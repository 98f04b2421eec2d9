/*
 * Shows a drop area during a host file drag: when a meta mode with a FileDragDropMetaModePayload
 * begins and accepts() passes its files, the target becomes visible and marks the payload
 * accepted. Moves over it set the payload's overTarget, a release over the visible target emits
 * onFilesDropped, and the end of the meta mode hides it. While hovered, update() advances the dash
 * phase from the host's clock, so the border runs until the pointer leaves.
 */
#include "ui/input/FileDropTarget.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/PathRules.h"
#include "base/ProgramLocale.h"
#include "graphics/Canvas.h"
#include "ui/core/MetaModePayload.h"
#include "ui/core/UI.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"

namespace cw::ui {

namespace {

// kDash and kGap are the border's dash and gap lengths; their sum, 12, is the period the phase
// wraps at.
constexpr float kHintPadding = 7;
constexpr float kHintGap = 6;
constexpr float kDash = 8;
constexpr float kGap = 4;
constexpr float kBorderWidth = 2;

// Its children side by side, each centred vertically.
class HintRow final : public UIComponent {
public:
    // Example: padding 7 and two children 16 and 40 wide give x = 7, 29, 75; the trailing gap is
    // taken back, so the content width is 69 + 7 = 76.
    void layoutChildren() override {
        float x = padding().left;
        float height = 0;
        for (const auto& child : children()) {
            if (child->visibility() == Visibility::Collapsed) continue;
            height = std::max(height, child->preferredSize().height);
        }
        for (const auto& child : children()) {
            if (child->visibility() == Visibility::Collapsed) continue;
            const graphics::Size s = child->preferredSize();
            child->setPosition(x, padding().top + std::floor((height - s.height) * 0.5f));
            child->setSize(s);
            x += s.width + kHintGap;
        }
        if (x > padding().left) x -= kHintGap;
        setContentSizeQuietly({x + padding().right, height + padding().top + padding().bottom});
    }
};

std::u16string normalizedExtension(std::u16string extension) {
    // Example: ".PNG" becomes "png"; only one leading dot is removed.
    if (!extension.empty() && extension.front() == u'.') extension.erase(0, 1);
    return base::toLowerCase(extension);
}

}  // namespace

std::shared_ptr<FileDropTarget> FileDropTarget::create() {
    // Constructed before build() because build calls shared_from_this, which needs an owning
    // shared_ptr; the protected constructor forces this path.
    std::shared_ptr<FileDropTarget> target(new FileDropTarget());
    target->build();
    return target;
}

FileDropTarget::FileDropTarget() = default;

void FileDropTarget::build() {
    setVisible(false, true);
    setBackgroundColor(kVeilColor);
    // Pointer events then target the veil itself rather than the hint row.
    setChildrenReceiveMouse(false);
    setStyle<styles::MetaModeFilter<FileDragDropMetaModePayload>>(true);

    hintRow_ = std::make_shared<HintRow>();
    hintRow_->setPadding(kHintPadding);
    hintRow_->setHorizontalAlignment(Alignment::Center);
    hintRow_->setVerticalAlignment(Alignment::Center);
    icon_ = std::make_shared<VectorDrawing>();
    icon_->setOverrideColorEnabled(true);
    icon_->setOverrideColor(style<styles::TextColor>());
    hintLabel_ = std::make_shared<Label>();
    addChild(hintRow_);
    hintRow_->addChild(icon_);
    hintRow_->addChild(hintLabel_);
    hover_.attach(shared_from_this());

    onAttachedToHost.connect(
        [this](UIComponent&, const std::shared_ptr<UI>& host) { attachToHost(host); });
    onDetachedFromHost.connect([this](UIComponent&, const std::shared_ptr<UI>&) {
        metaModeBeginConnection_.disconnect();
        metaModeEndConnection_.disconnect();
    });
    hover_.onHoverChanged.connect([this](UIComponent&, MouseEvent&) { hoverChanged(); });

    // Sets overTarget only for a payload this target accepted; the window input clears it before
    // each move and reads it to answer the native drag.
    pointerSignal(MouseEvent::Move, kBubbling).connect([](MouseEvent& e) {
        auto record = e.payload;
        if (auto drag = record ? record->payloadAs<FileDragDropMetaModePayload>() : nullptr)
            if (drag->accepted) drag->overTarget = true;
    });
    pointerSignal(MouseEvent::ButtonUp, kBubbling).connect([this](MouseEvent& e) {
        auto record = e.payload;
        auto drag = record ? record->payloadAs<FileDragDropMetaModePayload>() : nullptr;
        if (!drag || visibility() != Visibility::Visible) return;
        if (e.propagates) e.handled = true;
        onFilesDropped.emit(drag);
    });
}

FileDropTarget::~FileDropTarget() = default;

void FileDropTarget::attachToHost(const std::shared_ptr<UI>& host) {
    metaModeBeginConnection_ = host->onMetaModeBegin.connect(
        [this](const std::shared_ptr<MetaModePayload>& record) { metaModeBegan(record); });
    metaModeEndConnection_ = host->onMetaModeEnd.connect(
        [this](const std::shared_ptr<MetaModePayload>&) { metaModeEnded(); });
}

uint32_t FileDropTarget::now() const {
    auto h = host();
    return h ? h->now() : lastUpdateTime_;
}

void FileDropTarget::setAcceptedExtensions(std::vector<std::u16string> extensions) {
    for (auto& e : extensions) e = normalizedExtension(std::move(e));
    acceptedExtensions_ = std::move(extensions);
}

bool FileDropTarget::accepts(const std::vector<std::filesystem::path>& files) const {
    // More than one file needs acceptsMultiple_; then a single matching file is enough, since
    // any_of stops at the first.
    if (files.empty() || (files.size() > 1 && !acceptsMultiple_)) return false;
    return std::any_of(files.begin(), files.end(), [this](const std::filesystem::path& file) {
        std::error_code error;
        // The error_code form does not throw; an unreadable path counts as no folder.
        if (std::filesystem::is_directory(file, error)) return acceptsFolders_;
        if (acceptedExtensions_.empty()) return true;
        const std::u16string name = file.u16string();
        const std::u16string extension =
            normalizedExtension(std::u16string(base::extensionOf(base::fileNameOf(name))));
        // A file without an extension is refused once any extension is listed, e.g. "README"
        // against {"png"}.
        return !extension.empty() &&
               std::find(acceptedExtensions_.begin(), acceptedExtensions_.end(), extension) !=
                   acceptedExtensions_.end();
    });
}

void FileDropTarget::metaModeBegan(const std::shared_ptr<MetaModePayload>& record) {
    auto drag = record ? record->payloadAs<FileDragDropMetaModePayload>() : nullptr;
    // A drag this target does not accept leaves it hidden and the payload's accepted flag
    // untouched.
    if (!drag || !accepts(drag->files)) return;
    setVisible(true);
    drag->accepted = true;
    // The clock starts now so the first update() does not advance the phase by the time spent
    // hidden.
    lastUpdateTime_ = now();
    requestUpdate();
}

void FileDropTarget::metaModeEnded() {
    clearStyle<styles::TextColor>();
    setVisible(false, true);
}

void FileDropTarget::hoverChanged() {
    if (hover_.hovered()) {
        setStyle<styles::TextColor>(style<styles::ActiveColor>());
        // Reset on entering so the time spent away does not jump the dash phase.
        lastUpdateTime_ = now();
    } else {
        clearStyle<styles::TextColor>();
    }
    invalidateCache();
    requestUpdate();
}

void FileDropTarget::setHint(std::string_view iconName, std::u16string text) {
    icon_->loadDrawing(iconName);
    hintLabel_->setText(std::move(text));
}

void FileDropTarget::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    if (std::find(keys.begin(), keys.end(), typeKey<styles::TextColor>()) != keys.end())
        icon_->setOverrideColor(style<styles::TextColor>());
}

void FileDropTarget::paint(graphics::Canvas& canvas) {
    UIComponent::paint(canvas);
    auto stroke = graphics::Paint::stroke(style<styles::TextColor>(), kBorderWidth);
    stroke.dash = graphics::DashEffect{{kDash, kGap}, animationPhase_};
    canvas.drawRect({2, 2, width() - 2, height() - 2}, stroke);
}

void FileDropTarget::update() {
    UIComponent::update();
    if (visibility() != Visibility::Visible || !hover_.hovered()) return;
    const uint32_t t = now();
    // Example: phase 10 after 300 ms gives 10 + 3 = 13, wrapped to 1; unsigned subtraction keeps
    // the difference right when the clock counter wraps.
    animationPhase_ = std::fmod(animationPhase_ + kPhasePerMillisecond * float(t - lastUpdateTime_),
                                kDash + kGap);
    lastUpdateTime_ = t;
    invalidateCache();
    // Keeps the animation going; it stops once the target is hidden or no longer hovered, because
    // the early return skips this.
    requestUpdate();
}

}  // namespace cw::ui
