#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Signal.h"
#include "ui/core/FileDragDropMetaModePayload.h"
#include "ui/core/UIComponent.h"
#include "ui/input/HoverHandler.h"

namespace cw::ui {

class Label;
struct MetaModePayload;
class VectorDrawing;

// An area that takes dropped files. Collapsed until a file drag that it accepts begins; then it
// shows a half-transparent veil with a hint row and a dashed border that runs while the pointer
// rests on it, and reports the files when they are dropped on it.
class FileDropTarget : public UIComponent {
public:
    using DropSignal = base::Signal<const std::shared_ptr<FileDragDropMetaModePayload>&>;

    static constexpr graphics::Color kVeilColor = 0x80000000;
    // Dash phase advance per millisecond while hovered.
    static constexpr float kPhasePerMillisecond = 0.01f;

    static std::shared_ptr<FileDropTarget> create();
    ~FileDropTarget() override;

    void paint(graphics::Canvas& canvas) override;
    void update() override;
    void propertiesChanged(const Keys& keys) override;

    // Lower-case extensions without the dot; empty accepts any file. Given extensions are
    // lower-cased and lose a leading dot.
    const std::vector<std::u16string>& acceptedExtensions() const { return acceptedExtensions_; }
    void setAcceptedExtensions(std::vector<std::u16string> extensions);
    bool acceptsFolders() const { return acceptsFolders_; }
    void setAcceptsFolders(bool b) { acceptsFolders_ = b; }
    bool acceptsMultiple() const { return acceptsMultiple_; }
    void setAcceptsMultiple(bool b) { acceptsMultiple_ = b; }
    // Whether a drag of these files is one this target takes.
    bool accepts(const std::vector<std::filesystem::path>& files) const;

    // The centred hint: an icon and a text that the owner supplies; the icon takes the border's
    // colour.
    const std::shared_ptr<UIComponent>& hintRow() const { return hintRow_; }
    const std::shared_ptr<VectorDrawing>& icon() const { return icon_; }
    const std::shared_ptr<Label>& hintLabel() const { return hintLabel_; }
    // Loads the embedded icon drawing (e.g. "icons/download.vec") and sets the hint text.
    void setHint(std::string_view iconName, std::u16string text);
    bool hovered() const { return hover_.hovered(); }
    float animationPhase() const { return animationPhase_; }

    DropSignal onFilesDropped;

protected:
    FileDropTarget();

private:
    void build();
    void attachToHost(const std::shared_ptr<UI>& host);
    void metaModeBegan(const std::shared_ptr<MetaModePayload>& record);
    void metaModeEnded();
    void hoverChanged();
    uint32_t now() const;

    std::vector<std::u16string> acceptedExtensions_;
    bool acceptsFolders_ = false;
    bool acceptsMultiple_ = false;
    HoverHandler hover_;
    std::shared_ptr<UIComponent> hintRow_;
    std::shared_ptr<VectorDrawing> icon_;
    std::shared_ptr<Label> hintLabel_;
    uint32_t lastUpdateTime_ = 0;
    float animationPhase_ = 0;
    base::ScopedConnection metaModeBeginConnection_;
    base::ScopedConnection metaModeEndConnection_;
};

}  // namespace cw::ui
