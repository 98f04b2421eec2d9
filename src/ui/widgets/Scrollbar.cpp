/*
 * Draws a scrollbar whose thumb mirrors a Scroller's viewport length, content length and content
 * position, and scrolls that scroller when dragged. The bar holds the thumb, which holds a visual
 * that takes no mouse input; a DragHandler on the thumb reports hovering and drags. updateThumb
 * recomputes the thumb's colour, size and offset. It is called from every change that can move or
 * restyle it: the bar's own resizing, the scroller's resizing, its content's moving and resizing,
 * hover, drags, orientation, auto-hide and the two style colours. The scroller is held weakly, so
 * each use locks it first.
 */
#include "ui/widgets/Scrollbar.h"

#include <algorithm>

#include "ui/style/Styles.h"
#include "ui/widgets/Scroller.h"

namespace cw::ui {

Scrollbar::Scrollbar()
    : thumb_(std::make_shared<UIComponent>()), thumbVisual_(std::make_shared<UIComponent>()) {}

std::shared_ptr<Scrollbar> Scrollbar::create() {
    auto bar = std::make_shared<Scrollbar>();
    bar->build();
    return bar;
}

void Scrollbar::build() {
    setClipsChildren(true);
    // The visual lets presses through to the thumb, which is what the drag handler listens on.
    thumbVisual_->setReceivesMouse(false);
    thumbVisual_->setHorizontalAlignment(Alignment::Stretch);
    thumbVisual_->setVerticalAlignment(Alignment::Stretch);
    thumb_->addChild(thumbVisual_);
    addChild(thumb_);
    applyOrientation();
    // A change of track length changes the thumb's length and offset.
    ownResized_ = onResized.connect([this](UIComponent&) { updateThumb(); });
    dragHandler_.attach(thumb_);
    // Entering, leaving and ending a drag change only the highlight, which updateThumb recomputes.
    auto refresh = [this](DragHandler&, MouseEvent&) { updateThumb(); };
    dragConnections_.emplace_back(dragHandler_.onEnter.connect(refresh));
    dragConnections_.emplace_back(dragHandler_.onLeave.connect(refresh));
    dragConnections_.emplace_back(dragHandler_.onDragEnd.connect(refresh));
    dragConnections_.emplace_back(
        dragHandler_.onDragStart.connect([this](DragHandler&, MouseEvent& e) { dragStarted(e); }));
    dragConnections_.emplace_back(
        dragHandler_.onDrag.connect([this](DragHandler&, MouseEvent& e) { dragMoved(e); }));
}

void Scrollbar::dragStarted(const MouseEvent& event) {
    dragStartCoordinate_ = axisCoordinate(event.position);
    auto s = scroller_.lock();
    // Without a scroller the drag starts from position 0.
    dragStartPosition_ = s ? s->targetPosition() : 0;
    updateThumb();
}

// The thumb moves with the pointer: one unit along the track is C / T units of content.
void Scrollbar::dragMoved(const MouseEvent& event) {
    auto s = scroller_.lock();
    const float track = vertical() ? height() : width();
    // Guards the division by track and skips scrolling while there is no viewport.
    if (s && s->viewportLength() > 0 && track > 0) {
        const float moved = axisCoordinate(event.position) - dragStartCoordinate_;
        // Example: track 200 and content 1000 make each unit of pointer movement 5 units of
        // content, so a 20-unit drag changes the target by 100, opposite in sign to the movement.
        s->scrollTo(dragStartPosition_ - moved * s->contentLength() / track, false);
    }
    updateThumb();
}

Scrollbar::~Scrollbar() = default;

void Scrollbar::setOrientation(int32_t orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    applyOrientation();
    updateThumb();
}

void Scrollbar::applyOrientation() {
    if (vertical()) {
        // Only the cross size is fixed; -1 leaves the length along the track free.
        setFixedSize(kThickness, -1);
        // The visual is inset more along the track than across it.
        thumbVisual_->setMargins(1, 3, 1, 3);
    } else {
        setFixedSize(-1, kThickness);
        thumbVisual_->setMargins(3, 1, 3, 1);
    }
}

void Scrollbar::setAutoHide(bool autoHide) {
    if (autoHide == autoHide_) return;
    autoHide_ = autoHide;
    updateThumb();
}

void Scrollbar::setCornerRadius(float radius) {
    if (radius == cornerRadius_) return;
    cornerRadius_ = radius;
    thumbVisual_->setCornerRadius(radius);
}

void Scrollbar::setScroller(const std::shared_ptr<Scroller>& scroller) {
    scroller_ = scroller;
    // The earlier scroller's connections are dropped before new ones are made, so the bar follows
    // one scroller at a time; a null scroller only clears them.
    scrollerResized_.disconnect();
    contentMoved_.disconnect();
    contentResized_.disconnect();
    if (scroller) {
        auto follow = [this](UIComponent&) { updateThumb(); };
        scrollerResized_ = scroller->onResized.connect(follow);
        contentMoved_ = scroller->content()->onMoved.connect(follow);
        contentResized_ = scroller->content()->onResized.connect(follow);
    }
    updateThumb();
}

void Scrollbar::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    const PropertyKey colourTags[] = {typeKey<styles::EncoderColor>(),
                                      typeKey<styles::MainBackgroundColor>()};
    // Only the two colour styles that updateThumb reads cause a refresh.
    for (PropertyKey key : keys)
        if (std::find(std::begin(colourTags), std::end(colourTags), key) != std::end(colourTags)) {
            updateThumb();
            break;
        }
}

void Scrollbar::updateThumb() {
    const bool highlighted = thumbHovered() || dragging();
    // Hovered or dragged, the thumb takes the encoder colour; otherwise the main background with
    // its top byte replaced by 0x80.
    thumbVisual_->setBackgroundColor(
        highlighted ? style<styles::EncoderColor>()
                    : ((style<styles::MainBackgroundColor>() & 0x00FFFFFFu) | 0x80000000u));

    auto s = scroller_.lock();
    const float viewport = s ? s->viewportLength() : 0;
    const float content = s ? s->contentLength() : 0;
    const float track = vertical() ? height() : width();
    const float cross = vertical() ? width() : height();
    // Only content longer than the viewport gets a proportional thumb; with no scroller both
    // lengths are 0 and this branch is skipped.
    if (viewport < content) {
        thumb_->setVisibility(Visibility::Visible);
        float ratio = 1;
        float offset = 0;
        // With a zero viewport or content the thumb spans the whole track at offset 0.
        if (viewport > 0 && content > 0) {
            ratio = std::min(viewport / content, 1.0f);
            const graphics::Point p = s->content()->position();
            // Example: track 200, viewport 100, content 400 and content at -100 give ratio 0.25, a
            // thumb of 50 and an offset of 50.
            offset = track * (-(vertical() ? p.y : p.x) / content);
        }
        if (vertical()) {
            thumb_->setMargins(offset, 0, 0, 0);
            thumb_->setFixedSize(cross, track * ratio);
        } else {
            thumb_->setMargins(0, 0, 0, offset);
            thumb_->setFixedSize(track * ratio, cross);
        }
        return;
    }
    // The content fits: with auto-hide the thumb collapses, otherwise it fills the whole bar.
    if (autoHide_) {
        thumb_->setVisibility(Visibility::Collapsed);
        return;
    }
    thumb_->setVisibility(Visibility::Visible);
    thumb_->setMargins(0, 0, 0, 0);
    thumb_->setFixedSize(width(), height());
}

}  // namespace cw::ui
