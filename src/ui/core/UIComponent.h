#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Signal.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Geometry.h"
#include "graphics/Matrix.h"
#include "graphics/Paint.h"
#include "graphics/Surface.h"
#include "ui/core/Accessibility.h"
#include "ui/core/AccessiblePeer.h"
#include "ui/core/AccessibleText.h"
#include "ui/core/FocusEvent.h"
#include "ui/core/KeyEvent.h"
#include "ui/core/LayoutTypes.h"
#include "ui/core/MouseEvent.h"
#include "ui/core/PropertyKey.h"
#include "ui/style/StyleCollection.h"

namespace cw::graphics {
class Canvas;
}

namespace cw::ui {

class UI;

// A node of the component tree: geometry, layout constraints, appearance, styles, invalidation
// state and event signals. Always held by shared pointer; a parent owns its children.
//
// Setters never lay anything out: they record an invalidated key and ask the host for a
// validation pass, in which propertiesChanged() reacts to the keys collected since the last one.
class UIComponent : public std::enable_shared_from_this<UIComponent> {
public:
    using Ptr = std::shared_ptr<UIComponent>;
    using Keys = PropertyKeys;
    using ComponentSignal = base::Signal<UIComponent&>;
    using HostSignal = base::Signal<UIComponent&, const std::shared_ptr<UI>&>;
    using ChildSignal = base::Signal<UIComponent&, int, const Ptr&>;
    using PaintSignal = base::Signal<UIComponent&, graphics::Canvas&>;
    template <typename Event>
    using EventSignal = base::Signal<Event&>;

    static constexpr float kLargest = std::numeric_limits<float>::max();
    // Geometric changes this small are ignored, so validation does not oscillate on rounding.
    static constexpr float kGeometryTolerance = 0.01f;

    UIComponent();
    UIComponent(const UIComponent&) = delete;
    UIComponent& operator=(const UIComponent&) = delete;
    virtual ~UIComponent();

    // Draws the component's own content between background and border.
    virtual void paint(graphics::Canvas& canvas);
    // Called once per requested update tick.
    virtual void update();
    // Places the children and sets the content size.
    virtual void layoutChildren();
    // Reacts to the keys invalidated since the last validation. Overrides call the base first.
    virtual void propertiesChanged(const Keys& keys);
    // Where typed text goes, in window units, for a component that takes text: input methods
    // place their candidate window beside it. Empty for the others.
    virtual std::optional<graphics::Rect> textInputCaret() const { return std::nullopt; }

    // --- Tree ---
    void addChild(const Ptr& child);
    void insertChild(size_t index, const Ptr& child);
    void removeChild(size_t index);
    void removeFromParent();
    void removeAllChildren();
    // Makes `children` the children in this order: those already here only move (no detaching
    // and re-adding), the others are added and the children left out are removed. Costs one
    // pass over both lists, so a list of thousands can be reordered at once.
    void setChildren(std::vector<Ptr> children);
    Ptr parent() const { return parent_.lock(); }
    const std::vector<Ptr>& children() const { return children_; }
    std::shared_ptr<UI> host() const { return host_.lock(); }
    // uiScale x dpiScale of the host, 1 without one.
    float scale() const;

    // --- Geometry (component units) ---
    graphics::Point position() const { return position_; }
    graphics::Size size() const { return size_; }
    float width() const { return size_.width; }
    float height() const { return size_.height; }
    graphics::Size fixedSize() const { return fixedSize_; }
    graphics::Size minimumSize() const { return minimumSize_; }
    graphics::Size maximumSize() const { return maximumSize_; }
    graphics::Size contentSize() const { return contentSize_; }
    const Edges& margins() const { return margins_; }
    const Edges& padding() const { return padding_; }
    graphics::Point alignmentOffset() const { return alignmentOffset_; }

    void setPosition(graphics::Point position);
    void setPosition(float x, float y) { setPosition(graphics::Point{x, y}); }
    void setSize(graphics::Size size);
    void setSize(float width, float height) { setSize(graphics::Size{width, height}); }
    void setFixedSize(float width, float height);
    void setFixedWidth(float width) { setFixedSize(width, fixedSize_.height); }
    void setFixedHeight(float height) { setFixedSize(fixedSize_.width, height); }
    void clearFixedSize() { setFixedSize(-1, -1); }
    void clearFixedWidth() { setFixedWidth(-1); }
    void clearFixedHeight() { setFixedHeight(-1); }
    void setMinimumSize(float width, float height);
    void setMinimumWidth(float width) { setMinimumSize(width, minimumSize_.height); }
    void setMinimumHeight(float height) { setMinimumSize(minimumSize_.width, height); }
    void setMaximumSize(float width, float height);
    void setMaximumWidth(float width) { setMaximumSize(width, maximumSize_.height); }
    void setMaximumHeight(float height) { setMaximumSize(maximumSize_.width, height); }
    void setContentSize(float width, float height);
    void setMargins(float top, float right, float bottom, float left);
    void setMargins(const Edges& m) { setMargins(m.top, m.right, m.bottom, m.left); }
    void setPadding(float top, float right, float bottom, float left);
    void setPadding(float all) { setPadding(all, all, all, all); }
    void setPaddingTop(float v) { setPadding(v, padding_.right, padding_.bottom, padding_.left); }
    void setPaddingRight(float v) { setPadding(padding_.top, v, padding_.bottom, padding_.left); }
    void setPaddingBottom(float v) { setPadding(padding_.top, padding_.right, v, padding_.left); }
    void setPaddingLeft(float v) { setPadding(padding_.top, padding_.right, padding_.bottom, v); }
    void setAlignmentOffset(float x, float y);

    Alignment horizontalAlignment() const { return horizontalAlignment_; }
    Alignment verticalAlignment() const { return verticalAlignment_; }
    void setHorizontalAlignment(Alignment a);
    void setVerticalAlignment(Alignment a);

    // Anchors pin a side at a margin; both sides of an axis stretch the component along it.
    void anchorLeft(float m) { anchorSide(anchoredLeft_, {margins_.top, margins_.right, margins_.bottom, m}); }
    void anchorRight(float m) { anchorSide(anchoredRight_, {margins_.top, m, margins_.bottom, margins_.left}); }
    void anchorTop(float m) { anchorSide(anchoredTop_, {m, margins_.right, margins_.bottom, margins_.left}); }
    void anchorBottom(float m) { anchorSide(anchoredBottom_, {margins_.top, margins_.right, m, margins_.left}); }
    void anchorLeftRight(float left, float right) { anchorLeft(left), anchorRight(right); }
    void anchorLeftTop(float left, float top) { anchorLeft(left), anchorTop(top); }
    void anchorLeftTop(graphics::Point p) { anchorLeftTop(p.x, p.y); }
    void anchorLeftBottom(float left, float bottom) { anchorLeft(left), anchorBottom(bottom); }
    void anchorRightBottom(float right, float bottom) { anchorRight(right), anchorBottom(bottom); }
    void anchorTopBottom(float top, float bottom) { anchorTop(top), anchorBottom(bottom); }
    void fill(float margin = 0) { fill(margin, margin, margin, margin); }
    void fill(float top, float right, float bottom, float left) {
        anchorLeftRight(left, right), anchorTopBottom(top, bottom);
    }

    void setHitRect(const graphics::Rect& rect);
    bool hasHitRect() const { return hasHitRect_; }
    const graphics::Rect& hitRect() const { return hitRect_; }

    // The constrained size for a request of (0, 0); a Stretch axis keeps its current size
    // unless force is set.
    graphics::Size preferredSize(bool force = false) const;
    // The size the constraints make of a requested size.
    graphics::Size constrainedSize(graphics::Size requested) const;
    // (0, 0, width, height) in window component units.
    graphics::Rect windowBounds() const;
    graphics::Point toLocal(graphics::Point p) const;
    graphics::Point toWindow(graphics::Point p) const;

    // Own painted area united with the children's, relative to the component.
    const graphics::Rect& visualBounds();
    void markVisualBoundsDirty();
    // ceil(shadowSize) + extraOutset: how far painting reaches beyond the rectangle.
    int outset() const;

    // --- Appearance and behaviour ---
    Visibility visibility() const { return visibility_; }
    void setVisibility(Visibility v);
    void setVisible(bool visible, bool collapse = false);
    bool isVisibleInTree() const;

    bool clipsChildren() const { return clipsChildren_; }
    void setClipsChildren(bool b);
    bool clampsChildren() const { return clampsChildren_; }
    void setClampsChildren(bool b);

    graphics::Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(graphics::Color c) { setProperty(backgroundColor_, c); }
    graphics::Color borderColor() const { return borderColor_; }
    void setBorderColor(graphics::Color c) { setProperty(borderColor_, c); }
    float borderWidth() const { return borderWidth_; }
    void setBorderWidth(float w) { setProperty(borderWidth_, w); }
    float shadowSize() const { return shadowSize_; }
    void setShadowSize(float s);
    const std::optional<graphics::DashEffect>& borderPathEffect() const { return borderPathEffect_; }
    void setBorderPathEffect(std::optional<graphics::DashEffect> e) { setProperty(borderPathEffect_, e); }
    const graphics::Matrix& transform() const { return transform_; }
    void setTransform(const graphics::Matrix& m);
    const graphics::CornerRadii& cornerRadii() const { return cornerRadii_; }
    void setCornerRadius(float r);
    int32_t extraOutset() const { return extraOutset_; }
    void setExtraOutset(int32_t n);
    bool cachedRendering() const { return cachedRendering_; }
    void setCachedRendering(bool b);
    void setLayerPaint(const graphics::LayerPaint& paint);
    void clearLayerPaint();
    bool hasLayerPaint() const { return hasLayerPaint_; }
    const graphics::LayerPaint& layerPaint() const { return layerPaint_; }

    // Makes the background or border colour follow a colour style until set directly.
    template <typename Tag>
    void bindBackgroundColor() {
        bindToStyle<Tag>(backgroundColor_);
    }
    template <typename Tag>
    void bindBorderColor() {
        bindToStyle<Tag>(borderColor_);
    }

    bool focusable() const { return focusable_; }
    void setFocusable(bool b) { focusable_ = b; }
    bool keepsFocus() const { return keepsFocus_; }
    void setKeepsFocus(bool b) { keepsFocus_ = b; }
    bool tabScope() const { return tabScope_; }
    void setTabScope(bool b) { tabScope_ = b; }
    // The order in which Tab visits these children's subtrees when it is not the list order
    // (a button drawn above a row of fields but reached after them); children left out follow
    // in list order.
    const std::vector<std::weak_ptr<UIComponent>>& tabOrder() const { return tabOrder_; }
    void setTabOrder(std::vector<std::weak_ptr<UIComponent>> order) { tabOrder_ = std::move(order); }
    bool receivesMouse() const { return receivesMouse_; }
    void setReceivesMouse(bool b) { receivesMouse_ = b; }
    bool childrenReceiveMouse() const { return childrenReceiveMouse_; }
    void setChildrenReceiveMouse(bool b) { childrenReceiveMouse_ = b; }
    bool metaModeFiltered() const { return metaModeFiltered_; }
    void setMetaModeFiltered(bool b) { metaModeFiltered_ = b; }

    // --- Invalidation and painting ---
    void invalidate(PropertyKey key);
    const Keys& invalidatedKeys() const { return invalidated_; }
    // Whether this component or one below it has invalidated keys; validation passes skip
    // subtrees without any. Invalidating a key marks the component and all its ancestors.
    bool validationPending() const { return validationPending_; }
    void clearValidationPending() { validationPending_ = false; }
    // Adds the painted area to the host's dirty region (only when visible unless forced).
    void repaint(bool force = false);
    void invalidateCache();
    void requestUpdate();
    bool updateRequested() const { return updateRequested_; }
    // Validates this component: hands the invalidated keys to propertiesChanged and lays out.
    void validate();
    // Background, shadow, content and border, onto a canvas translated to the component.
    void paintComponent(graphics::Canvas& canvas, float scale);

    // --- Styles ---
    const StyleCollection& styles() const { return styleCollection_; }
    // Stands for "the set of styles changed" among the invalidated keys.
    PropertyKey styleCollectionKey() const { return &styleCollection_; }
    template <typename Tag>
    typename Tag::ValueType style() const {
        return styleCollection_.get<Tag>();
    }
    template <typename Tag>
    void setStyle(const typename Tag::ValueType& value) {
        if (styleCollection_.set<Tag>(value)) styleChanged(typeKey<Tag>());
    }
    template <typename Tag>
    void clearStyle() {
        if (styleCollection_.clear<Tag>()) styleChanged(typeKey<Tag>());
    }
    void setStyles(const StyleCollection& styles);
    // Fires during validation when any of the tags changed on this component.
    ComponentSignal& onStyleChanged(std::vector<PropertyKey> tags);
    ComponentSignal& onStyleChanged(PropertyKey tag) { return onStyleChanged(std::vector<PropertyKey>{tag}); }

    // --- Events ---
    static constexpr EventPhase kBubbling = EventPhase::Bubbling;
    static constexpr EventPhase kCapturing = EventPhase::Capturing;
    EventSignal<MouseEvent>& pointerSignal(MouseEvent::Type type, EventPhase phase) {
        return pointerSignals_.at(type)[size_t(phase)];
    }
    EventSignal<KeyEvent>& keySignal(KeyEvent::Type type, EventPhase phase) {
        return keySignals_.at(type)[size_t(phase)];
    }
    EventSignal<FocusEvent>& focusSignal(FocusEvent::Type type, EventPhase phase) {
        return focusSignals_.at(type)[size_t(phase)];
    }
    // The signal for custom events of one class.
    EventSignal<UIEvent>& customEventSignal(std::type_index eventClass) {
        return customEventSignals_[eventClass];
    }
    // Emits the event's class signal here and on each ancestor until it is handled.
    void sendCustomEventUpwards(UIEvent& event);

    ComponentSignal onMoved;
    ComponentSignal onResized;
    ComponentSignal onVisibilityChanged;
    HostSignal onAttachedToHost;
    HostSignal onDetachingFromHost;
    HostSignal onDetachedFromHost;
    ChildSignal onChildAdded;
    ChildSignal onChildRemoved;
    PaintSignal onPaint;
    ComponentSignal onUpdate;
    ComponentSignal onStylesChanged;

    // --- Text ---
    // The font of the text styles (typeface, weight, slant, size), rebuilt after they changed.
    const graphics::Font& font() const;
    const graphics::FontMetrics& fontMetrics() const;
    // Anti-aliased fill in the text colour, rebuilt after it changed.
    const graphics::Paint& textPaint() const;
    bool fontDirty() const { return fontDirty_; }
    bool textPaintDirty() const { return textPaintDirty_; }
    // Advance and ink bounds of the first `count` UTF-16 units of the text in this component's
    // font, measured as they are drawn at the host's scale (in component units).
    graphics::TextMeasure measureText(std::u16string_view text,
                                      size_t count = std::u16string_view::npos) const;
    // How many of the first `count` UTF-16 units fit, whole characters, within maxWidth.
    size_t fitCount(std::u16string_view text, size_t count, float maxWidth) const;
    // The glyphs of the text in this component's font (optionally emboldened) at the host's
    // scale, shaped and in display order for a paragraph of the given direction: what
    // measureText measures and what drawing the run shows.
    graphics::GlyphRun layoutText(
        std::u16string_view text, bool embolden = false,
        graphics::TextDirection direction = graphics::TextDirection::Auto) const;

    // --- Accessibility ---
    // What an assistive tool sees of the component. Widgets set role, name and actions where
    // they are built; the host's onAccessibleChanged tells the window what changed.
    AccessibleRole accessibleRole() const;
    void setAccessibleRole(AccessibleRole role);
    // The explicit name, else the name source's, else the labelling component's name, else
    // the widget's own (its text).
    std::u16string accessibleName() const;
    void setAccessibleName(std::u16string name);
    // A name computed when asked (grid rows name their item only when read).
    void setAccessibleNameSource(std::function<std::u16string()> source);
    // The component whose name this one takes (a field named by the label beside it).
    void setAccessibleLabel(const Ptr& label);
    std::u16string accessibleDescription() const;
    void setAccessibleDescription(std::u16string description);
    // The widget-set states together with those the tree knows (focus, focusability,
    // visibility, showing); enabled unless cleared.
    uint32_t accessibleStates() const;
    void setAccessibleState(AccessibleState state, bool on);
    const std::vector<AccessibleAction>& accessibleActions() const;
    void addAccessibleAction(std::u16string name, std::function<void()> perform);
    // Runs the action by index; false for an index without one.
    bool doAccessibleAction(size_t index);
    // The text interface of a text component, null for the others.
    virtual AccessibleText* accessibleText() { return nullptr; }
    virtual std::optional<AccessibleValue> accessibleValue() const { return std::nullopt; }
    // An assistive tool moves the focus here; false when the component cannot take it.
    virtual bool grabAccessibleFocus();
    // Whether an assistive tool sees this component itself: it has a role and is not hidden.
    bool accessiblyExposed() const;
    // Leaves the component and its subtree out of what assistive tools see (a popup that is
    // fading out), though it is still drawn.
    void setAccessiblyHidden(bool hidden);
    bool accessiblyHidden() const;
    // The exposed components under this one, in order: a child without a role is replaced by
    // its own exposed descendants; hidden children and their subtrees are left out.
    std::vector<Ptr> accessibleChildren() const;
    // The nearest exposed ancestor, else the root of the tree (which stands for the window).
    Ptr accessibleParent() const;
    // Tells the host's onAccessibleChanged listeners.
    void notifyAccessible(AccessibleChange change);
    AccessiblePeer* accessiblePeer() const;
    void setAccessiblePeer(std::unique_ptr<AccessiblePeer> peer);

protected:
    // The widget property convention: ends a style binding of the property, then stores a
    // different value, invalidates the property's key and the cache.
    template <typename T>
    bool setProperty(T& field, const T& value) {
        styleBindings_.erase(&field);
        if (field == value) return false;
        field = value;
        invalidate(&field);
        invalidateCache();
        return true;
    }

    // Makes a colour field of this component follow a colour style until it is set directly.
    template <typename Tag>
    void bindToStyle(graphics::Color& field) {
        applyStyleColor(field, style<Tag>());
        auto token = std::make_shared<BindingToken>();
        styleBindings_[&field] = token;
        onStyleChanged(typeKey<Tag>())
            .connect([this, &field](UIComponent&) { applyStyleColor(field, style<Tag>()); },
                     std::weak_ptr<BindingToken>(token));
    }

    // Places a child in a rectangle of this component by the child's alignment and margins.
    void placeChild(UIComponent& child, const graphics::Rect& contentRect);
    // For layouts: stores the content size without notifying anyone.
    void setContentSizeQuietly(graphics::Size size) { contentSize_ = size; }

    // Keys of properties that subclasses react to in propertiesChanged.
    PropertyKey horizontalAlignmentKey() const { return &horizontalAlignment_; }
    PropertyKey maximumSizeKey() const { return &maximumSize_; }

    // The name of a widget that has no explicit one: its text, by default none.
    virtual std::u16string accessibleDefaultName() const { return {}; }

    // For the root, which is created knowing its host.
    void setHostDirectly(const std::weak_ptr<UI>& host) { host_ = host; }

private:
    friend class UI;
    struct BindingToken {};
    struct Accessibility;
    Accessibility& accessibility();
    void collectAccessibleChildren(std::vector<Ptr>& out) const;
    struct StyleKeyListener {
        std::vector<PropertyKey> tags;  // sorted
        ComponentSignal signal;
    };

    void applyStyleColor(graphics::Color& field, graphics::Color value);
    void styleChanged(PropertyKey tag);
    void setParent(const Ptr& parent);
    void adoptChildrenAddedBeforeOwnership();
    void setHost(const std::shared_ptr<UI>& host);
    void inheritStylesFromParent(UIComponent& parent);
    void announceDetaching(const std::shared_ptr<UI>& host);
    void emitMovedInSubtree();
    void emitVisibilityChangedInSubtree();
    void invalidateParent(PropertyKey key);
    void anchorSide(bool& anchored, const Edges& margins);
    void deriveAlignments();
    void detachAllChildren();
    void paintDirect(graphics::Canvas& canvas);
    void paintCached(graphics::Canvas& canvas, float scale);
    float constrainAxis(float requested, float fixed, float paddingSum, float minimum, float maximum,
                        float content, Alignment alignment) const;

    graphics::Color backgroundColor_ = 0;
    graphics::Color borderColor_ = 0;
    float borderWidth_ = 1;
    float shadowSize_ = 0;
    std::weak_ptr<UI> host_;
    bool clipsChildren_ = false;
    graphics::Point position_;
    graphics::Size size_;
    graphics::Size fixedSize_{-1, -1};
    graphics::Size minimumSize_;
    graphics::Size maximumSize_{kLargest, kLargest};
    graphics::Size contentSize_;
    Edges margins_;
    Edges padding_;
    graphics::Rect hitRect_;
    graphics::Rect visualBounds_;
    graphics::Point alignmentOffset_;
    bool visualBoundsDirty_ = true;
    bool hasHitRect_ = false;
    std::vector<Ptr> children_;
    std::vector<std::weak_ptr<UIComponent>> tabOrder_;
    Visibility visibility_ = Visibility::Visible;
    bool receivesMouse_ = true;
    bool childrenReceiveMouse_ = true;
    bool cachedRendering_ = false;
    bool cacheDirty_ = true;
    float cachedScale_ = 0;
    float cachedFractionX_ = -1;
    float cachedFractionY_ = -1;
    bool clampsChildren_ = false;
    bool focusable_ = false;
    bool keepsFocus_ = false;
    std::optional<graphics::DashEffect> borderPathEffect_;
    Alignment horizontalAlignment_ = Alignment::Start;
    Alignment verticalAlignment_ = Alignment::Start;
    graphics::Matrix transform_;
    graphics::CornerRadii cornerRadii_;
    bool tabScope_ = false;
    std::unique_ptr<graphics::Surface> cacheSurface_;
    graphics::LayerPaint layerPaint_;
    bool hasLayerPaint_ = false;
    int32_t extraOutset_ = 0;
    bool metaModeFiltered_ = true;
    std::list<StyleKeyListener> styleKeyListeners_;
    std::unordered_map<PropertyKey, std::shared_ptr<BindingToken>> styleBindings_;
    std::unordered_map<std::type_index, EventSignal<UIEvent>> customEventSignals_;
    std::array<std::array<EventSignal<MouseEvent>, 2>, MouseEvent::kTypeCount> pointerSignals_;
    std::array<std::array<EventSignal<KeyEvent>, 2>, KeyEvent::kTypeCount> keySignals_;
    std::array<std::array<EventSignal<FocusEvent>, 2>, FocusEvent::kTypeCount> focusSignals_;
    std::weak_ptr<UIComponent> parent_;
    Keys invalidated_;
    StyleCollection styleCollection_;
    bool anchoredLeft_ = false;
    bool anchoredRight_ = false;
    bool anchoredTop_ = false;
    bool anchoredBottom_ = false;
    bool horizontalAlignmentExplicit_ = false;
    bool verticalAlignmentExplicit_ = false;
    bool updateRequested_ = false;
    bool validationPending_ = true;
    // Text drawing state, rebuilt from the text styles while the flags are set.
    mutable graphics::Paint textPaint_;
    mutable bool textPaintDirty_ = true;
    mutable graphics::Font font_;
    mutable graphics::FontMetrics fontMetrics_;
    mutable bool fontDirty_ = true;
    std::unique_ptr<Accessibility> accessibility_;
};

}  // namespace cw::ui
