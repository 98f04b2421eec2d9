/*
 * The node of a UI component tree, holding its children strongly, its parent and its UI host
 * weakly, and its geometry, styles, painting and accessibility state. Setters record what changed
 * by calling invalidate(), which adds a property key, marks every ancestor as pending and asks the
 * host for validation. Later, validate() hands the collected keys to propertiesChanged(), and a
 * layout key makes the component apply its size constraints and place its children. Painting draws
 * shadow, background, widget content and border, either directly or through a bitmap cached at
 * device resolution. Fonts, text paint, visual bounds and the accessibility record are built
 * lazily and cached until something marks them stale.
 */
#include "ui/core/UIComponent.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "graphics/Canvas.h"
#include "graphics/CanvasStateGuard.h"
#include "ui/core/UI.h"
#include "ui/resources/TypefaceLookup.h"
#include "ui/style/Styles.h"

namespace cw::ui {

namespace {

// Differences within kGeometryTolerance count as no change, so setters that compare with differs()
// return early instead of repainting and invalidating again for rounding noise.
bool differs(float a, float b) { return std::fabs(a - b) > UIComponent::kGeometryTolerance; }
bool differs(graphics::Point a, graphics::Point b) { return differs(a.x, b.x) || differs(a.y, b.y); }
bool differs(graphics::Size a, graphics::Size b) {
    return differs(a.width, b.width) || differs(a.height, b.height);
}

// Places one coordinate of a child inside [low, high] by its alignment; returns (pos, extent).
std::pair<float, float> placeOnAxis(Alignment alignment, float low, float high, float marginLow,
                                    float marginHigh, float extent, float offset) {
    // Example for Center with low 0, high 100, margins 10 and 10, extent 30 and offset 0: (100 -
    // 20 - 30) * 0.5 + 10 + 0.5 = 35.5, floored to 35, which centres the child in [10, 90]. The +
    // 0.5 and floor round to the nearest whole unit, and the offset is subtracted only in this
    // case.
    switch (alignment) {
        case Alignment::Start:
            return {low + marginLow, extent};
        case Alignment::Center:
            return {std::floor((high - low - marginLow - marginHigh - extent) * 0.5f + low +
                               marginLow - offset + 0.5f),
                    extent};
        // With the same numbers, End gives 100 - 10 - 30 = 60.
        case Alignment::End:
            return {high - marginHigh - extent, extent};
        // Stretch ignores the requested extent and fills the room between the margins: 100 - 0 -
        // 10 - 10 = 80.
        case Alignment::Stretch:
            return {low + marginLow, high - low - marginLow - marginHigh};
    }
    // Reached only for an alignment value outside the four enumerators; it places the child at low
    // with its own extent.
    return {low, extent};
}

// First pulls the child back so it ends at high (pos 80, extent 30, high 100 gives 70), then stops
// it at low. When the extent is larger than the room, low wins and the child overflows past high.
float clampToRange(float pos, float extent, float low, float high) {
    if (pos + extent > high) pos = high - extent;
    return std::max(low, pos);
}

}  // namespace

// The accessibility record, made for a component the first time a widget sets any of it.
struct UIComponent::Accessibility {
    // Only a non-None role makes the component count as exposed and listed among accessible
    // children.
    AccessibleRole role = AccessibleRole::None;
    // accessibleName() uses a non-empty name first, then nameSource, then the label component's
    // name.
    std::u16string name;
    std::function<std::u16string()> nameSource;
    std::weak_ptr<UIComponent> label;
    std::u16string description;
    // A new record starts with only the enabled bit; accessibleStates() ORs the derived bits onto
    // these.
    uint32_t states = kAccessibleEnabled;
    std::vector<AccessibleAction> actions;
    // Owned by the record and replaced by setAccessiblePeer().
    std::unique_ptr<AccessiblePeer> peer;
    bool hidden = false;
};

UIComponent::UIComponent() = default;

// Detaching clears each child's parent link and host but sends no onChildRemoved and requests no
// repaint or layout; children held elsewhere stay alive.
UIComponent::~UIComponent() { detachAllChildren(); }

// The widget's drawing hook, called by paintDirect() between the background and the border.
void UIComponent::paint(graphics::Canvas& canvas) { onPaint.emit(*this, canvas); }

// Runs the onUpdate handlers; requestUpdate() enters this component in the host's update list.
void UIComponent::update() { onUpdate.emit(*this); }

// ---------------------------------------------------------------------------------------------
// Tree

// Appending is inserting at the end, so onChildAdded carries the new count - 1.
void UIComponent::addChild(const Ptr& child) { insertChild(children_.size(), child); }

// A null child or the component itself is ignored.
void UIComponent::insertChild(size_t index, const Ptr& child) {
    if (!child || child.get() == this) return;
    // A child of another parent is taken out of it first, so that parent sends its own
    // onChildRemoved.
    if (child->parent()) child->removeFromParent();
    // An index past the end appends.
    const size_t at = std::min(index, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(at), child);
    markVisualBoundsDirty();
    // A widget that adds children in its constructor is not owned yet: its children learn
    // their parent when the widget itself is added somewhere.
    if (Ptr self = weak_from_this().lock()) child->setParent(self);
    // Repainting after setParent() lets the child's area reach the host; a child without a host
    // repaints nothing.
    child->repaint();
    invalidate(keys::kLayout);
    onChildAdded.emit(*this, int(index), child);
    notifyAccessible(AccessibleChange::Children);
}

// Out-of-range indices are ignored.
void UIComponent::removeChild(size_t index) {
    if (index >= children_.size()) return;
    // The local reference keeps the child alive through the erase until the signal has been sent.
    Ptr child = children_[index];
    // Repaints while the child is still in the tree, so windowBounds() still includes the parent's
    // offsets.
    child->repaint();
    children_.erase(children_.begin() + std::ptrdiff_t(index));
    child->setParent(nullptr);
    onChildRemoved.emit(*this, int(index), child);
    markVisualBoundsDirty();
    invalidate(keys::kLayout);
    notifyAccessible(AccessibleChange::Children);
}

// Does nothing when the parent is gone.
void UIComponent::removeFromParent() {
    Ptr parent = parent_.lock();
    if (!parent) return;
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const Ptr& c) { return c.get() == this; });
    // The parent no longer lists this component; only the parent's layout is invalidated, and this
    // component's parent link stays as it is.
    if (it == siblings.end()) {
        parent->invalidate(keys::kLayout);
        return;
    }
    // The parent's vector may hold the last owner, so the component must stay alive across the
    // erase and the signal.
    Ptr self = shared_from_this();
    const int index = int(it - siblings.begin());
    // Repaints before removal, while the window position and host are still known.
    repaint();
    siblings.erase(it);
    setParent(nullptr);
    parent->onChildRemoved.emit(*parent, index, self);
    parent->markVisualBoundsDirty();
    parent->invalidate(keys::kLayout);
    parent->notifyAccessible(AccessibleChange::Children);
}

// Repaints self and every child, then detaches them; unlike removeChild(), no onChildRemoved is
// sent.
void UIComponent::removeAllChildren() {
    repaint();
    for (const auto& child : std::vector<Ptr>(children_)) child->repaint();
    detachAllChildren();
    markVisualBoundsDirty();
    invalidate(keys::kLayout);
    notifyAccessible(AccessibleChange::Children);
}

// Replaces the child list with as few signals as possible: children in both lists keep their
// parent and get no signal. Example: old [A, B] and new [B, C] sends onChildRemoved for A at 0 and
// onChildAdded for C at 1, and leaves B untouched.
void UIComponent::setChildren(std::vector<Ptr> children) {
    std::unordered_set<const UIComponent*> kept;
    kept.reserve(children.size());
    // Nulls, the component itself and repeated entries are dropped; the first occurrence of a
    // duplicate stays, and kept ends up holding every surviving child.
    std::erase_if(children, [&](const Ptr& c) { return !c || c.get() == this || !kept.insert(c.get()).second; });
    repaint();
    std::vector<Ptr> old = std::exchange(children_, {});
    // Indices in onChildRemoved are positions in the old list.
    for (size_t i = 0; i < old.size(); ++i) {
        if (kept.contains(old[i].get())) continue;
        old[i]->repaint();
        old[i]->setParent(nullptr);
        onChildRemoved.emit(*this, int(i), old[i]);
    }
    // Old children that also appear in the new list are already attached here and must not be
    // added again.
    std::unordered_set<const UIComponent*> present;
    present.reserve(old.size());
    for (const Ptr& c : old) present.insert(c.get());
    old.clear();
    std::vector<size_t> added;
    for (size_t i = 0; i < children.size(); ++i) {
        if (present.contains(children[i].get())) continue;
        // New children still owned elsewhere are first removed from that parent.
        if (children[i]->parent()) children[i]->removeFromParent();
        added.push_back(i);
    }
    children_ = std::move(children);
    Ptr self = weak_from_this().lock();
    // Indices in onChildAdded are positions in the new list. Without a shared owner the parent
    // link is left for adoptChildrenAddedBeforeOwnership().
    for (size_t i : added) {
        if (self) children_[i]->setParent(self);
        children_[i]->repaint();
        onChildAdded.emit(*this, int(i), children_[i]);
    }
    markVisualBoundsDirty();
    invalidate(keys::kLayout);
    notifyAccessible(AccessibleChange::Children);
}

// Moving the list out first means the loop runs over a snapshot while children_ is already empty;
// no signals, repaint or layout follow.
void UIComponent::detachAllChildren() {
    auto children = std::move(children_);
    children_.clear();
    for (const auto& child : children) child->setParent(nullptr);
}

// 1 while detached from any host.
float UIComponent::scale() const {
    auto h = host();
    return h ? h->scale() : 1.0f;
}

// Attaching links the parent, adopts children added earlier, inherits styles, takes the parent's
// host and applies the size again.
void UIComponent::setParent(const Ptr& parent) {
    if (parent) {
        parent_ = parent;
        adoptChildrenAddedBeforeOwnership();
        inheritStylesFromParent(*parent);
        setHost(parent->host());
        // Re-applying the size lets the constraints of the new context take effect.
        setSize(size_);
        invalidate(keys::kLayout);
        return;
    }
    // Detaching announces to the subtree while the host is still set, so handlers can still reach
    // it; only then are the link and host cleared.
    if (auto h = host()) announceDetaching(h);
    parent_.reset();
    setHost(nullptr);
}

// Children whose parent link is expired were added while this component had no shared owner; they
// are linked now. shared_from_this() is called only when such a child exists.
void UIComponent::adoptChildrenAddedBeforeOwnership() {
    Ptr self;
    for (const auto& child : std::vector<Ptr>(children_)) {
        if (!child->parent_.expired()) continue;
        if (!self) self = shared_from_this();
        child->setParent(self);
    }
}

// When inheritFrom() reports no change, the walk stops here and the subtree is left alone.
// Otherwise each changed tag and the collection key are invalidated, and the change is passed on
// down.
void UIComponent::inheritStylesFromParent(UIComponent& parent) {
    std::vector<PropertyKey> changed;
    if (!styleCollection_.inheritFrom(parent.styleCollection_, changed)) return;
    for (PropertyKey tag : changed) invalidate(tag);
    invalidate(styleCollectionKey());
    for (const auto& child : std::vector<Ptr>(children_)) child->inheritStylesFromParent(*this);
    onStylesChanged.emit(*this);
}

// Recurses only into children whose parent link points here; children not yet adopted never had
// this host.
void UIComponent::announceDetaching(const std::shared_ptr<UI>& host) {
    onDetachingFromHost.emit(*this, host);
    for (const auto& child : std::vector<Ptr>(children_))
        if (child->parent_.lock().get() == this) child->announceDetaching(host);
}

// The early return on an unchanged host also stops the recursion down the subtree.
void UIComponent::setHost(const std::shared_ptr<UI>& newHost) {
    auto oldHost = host_.lock();
    if (oldHost == newHost) return;
    host_ = newHost;
    // Leaving a host drops this component from its update list and clears any focus or capture it
    // holds there, so the host keeps no stale target.
    if (oldHost) {
        oldHost->removeFromUpdateList(this);
        if (oldHost->focused().get() == this) oldHost->setFocus(nullptr);
        if (oldHost->captureOwner().get() == this) oldHost->endCapture();
        onDetachedFromHost.emit(*this, oldHost);
    }
    if (newHost) {
        onAttachedToHost.emit(*this, newHost);
        // An update requested while detached is registered now that a host exists.
        if (updateRequested_) newHost->addToUpdateList(shared_from_this());
    }
    for (const auto& child : std::vector<Ptr>(children_))
        if (child->parent_.lock().get() == this) child->setHost(newHost);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void UIComponent::invalidateParent(PropertyKey key) {
    if (auto p = parent()) p->invalidate(key);
}

// Repaints the old area, moves, then repaints the new area.
void UIComponent::setPosition(graphics::Point position) {
    if (!differs(position, position_)) return;
    repaint();
    position_ = position;
    repaint();
    invalidate(keys::kBounds);
    markVisualBoundsDirty();
    invalidateParent(keys::kLayout);
    // The window position of every descendant changed too, so each one gets onMoved.
    emitMovedInSubtree();
    // The component under the pointer may have changed.
    if (auto h = host()) h->markHoverDirty();
}

void UIComponent::emitMovedInSubtree() {
    onMoved.emit(*this);
    for (const auto& child : std::vector<Ptr>(children_)) child->emitMovedInSubtree();
}

// The comparison is with the constrained size, so a request clamped back to the current size does
// nothing.
void UIComponent::setSize(graphics::Size size) {
    const graphics::Size constrained = constrainedSize(size);
    if (!differs(constrained, size_)) return;
    repaint();
    size_ = constrained;
    repaint();
    invalidate(keys::kBounds);
    invalidate(keys::kLayout);
    markVisualBoundsDirty();
    invalidateParent(keys::kLayout);
    // Stretching children take their size from this one, so they must lay out again.
    for (const auto& child : children_)
        if (child->horizontalAlignment_ == Alignment::Stretch ||
            child->verticalAlignment_ == Alignment::Stretch)
            child->invalidate(keys::kLayout);
    onResized.emit(*this);
    if (auto h = host()) h->markHoverDirty();
}

// A negative width or height leaves that axis unfixed (see constrainAxis). Re-applying size_ makes
// the new constraint take effect at once.
void UIComponent::setFixedSize(float width, float height) {
    if (fixedSize_ == graphics::Size{width, height}) return;
    fixedSize_ = {width, height};
    setSize(size_);
    invalidate(keys::kLayout);
    invalidateParent(keys::kLayout);
}

// Like setFixedSize(): the current size is constrained again.
void UIComponent::setMinimumSize(float width, float height) {
    if (minimumSize_ == graphics::Size{width, height}) return;
    minimumSize_ = {width, height};
    invalidateParent(keys::kLayout);
    setSize(size_);
}

// The field's address serves as the property key for the maximum size.
void UIComponent::setMaximumSize(float width, float height) {
    if (maximumSize_ == graphics::Size{width, height}) return;
    maximumSize_ = {width, height};
    invalidate(&maximumSize_);
    invalidateParent(keys::kLayout);
    setSize(size_);
}

// The content size is a lower bound in constrainAxis(), or an upper one only through clipping, so
// the size is applied again.
void UIComponent::setContentSize(float width, float height) {
    if (!differs(contentSize_, {width, height})) return;
    contentSize_ = {width, height};
    invalidateParent(keys::kLayout);
    setSize(size_);
}

// The parent uses margins to place this component; a root uses them itself in validate() to
// position itself, so it invalidates its own layout instead.
void UIComponent::setMargins(float top, float right, float bottom, float left) {
    const Edges m{top, right, bottom, left};
    if (m == margins_) return;
    margins_ = m;
    if (parent())
        invalidateParent(keys::kLayout);
    else
        invalidate(keys::kLayout);
}

void UIComponent::setPadding(float top, float right, float bottom, float left) {
    const Edges p{top, right, bottom, left};
    if (p == padding_) return;
    padding_ = p;
    invalidate(keys::kLayout);
    invalidateParent(keys::kLayout);
}

// Used only by Center placement, where it is subtracted from the centred position.
void UIComponent::setAlignmentOffset(float x, float y) {
    if (!differs(alignmentOffset_, {x, y})) return;
    alignmentOffset_ = {x, y};
    invalidateParent(keys::kLayout);
}

// Marks the axis explicit so anchoring no longer derives it. No equality check is made: the key
// and the parent layout are always invalidated.
void UIComponent::setHorizontalAlignment(Alignment a) {
    horizontalAlignmentExplicit_ = true;
    horizontalAlignment_ = a;
    invalidate(&horizontalAlignment_);
    invalidateParent(keys::kLayout);
}

void UIComponent::setVerticalAlignment(Alignment a) {
    verticalAlignmentExplicit_ = true;
    verticalAlignment_ = a;
    invalidate(&verticalAlignment_);
    invalidateParent(keys::kLayout);
}

// Records the anchored side and its margins, then derives alignments again from all anchored
// sides.
void UIComponent::anchorSide(bool& anchored, const Edges& margins) {
    anchored = true;
    setMargins(margins);
    deriveAlignments();
}

// Both sides anchored gives Stretch, only the high side gives End, and anything else, including no
// anchor, gives Start. Axes set explicitly are left alone.
void UIComponent::deriveAlignments() {
    auto derive = [](bool low, bool high) {
        if (low && high) return Alignment::Stretch;
        return high ? Alignment::End : Alignment::Start;
    };
    bool changed = false;
    if (!horizontalAlignmentExplicit_) {
        const Alignment a = derive(anchoredLeft_, anchoredRight_);
        changed |= a != horizontalAlignment_;
        horizontalAlignment_ = a;
    }
    if (!verticalAlignmentExplicit_) {
        const Alignment a = derive(anchoredTop_, anchoredBottom_);
        changed |= a != verticalAlignment_;
        verticalAlignment_ = a;
    }
    if (changed) invalidateParent(keys::kLayout);
}

// Only stores the rectangle; nothing is invalidated or repainted.
void UIComponent::setHitRect(const graphics::Rect& rect) {
    hasHitRect_ = true;
    hitRect_ = rect;
}

// A non-negative fixed value wins over every other limit. The floor is the larger of the padding
// sum and the minimum, and it wins over the maximum when the two conflict. Example with requested
// 50, max 40, content 60 and padding 10: clipping gives min(40, max(50, 60)) = 40; without
// clipping, max(60, min(40, 50)) = 60.
float UIComponent::constrainAxis(float requested, float fixed, float paddingSum, float minimum,
                                 float maximum, float content, Alignment alignment) const {
    if (fixed >= 0) return fixed;
    const float floor = std::max(paddingSum, minimum);
    if (clipsChildren_) {
        // A stretching, clipping axis takes the room it is given and ignores its content.
        const float r = alignment == Alignment::Stretch ? requested : std::max(requested, content);
        return std::max(std::min(maximum, r), floor);
    }
    // Without clipping the maximum does not limit the content.
    return std::max(content, std::max(std::min(maximum, requested), floor));
}

// Both axes are constrained independently, each with its own fixed, padding, minimum, maximum,
// content and alignment.
graphics::Size UIComponent::constrainedSize(graphics::Size requested) const {
    return {constrainAxis(requested.width, fixedSize_.width, padding_.left + padding_.right,
                          minimumSize_.width, maximumSize_.width, contentSize_.width,
                          horizontalAlignment_),
            constrainAxis(requested.height, fixedSize_.height, padding_.top + padding_.bottom,
                          minimumSize_.height, maximumSize_.height, contentSize_.height,
                          verticalAlignment_)};
}

// Constraining a zero request yields the smallest size the constraints allow. Stretching axes keep
// their current size unless force is set, since their size comes from the parent.
graphics::Size UIComponent::preferredSize(bool force) const {
    const graphics::Size constrained = constrainedSize({0, 0});
    return {force || horizontalAlignment_ != Alignment::Stretch ? constrained.width : size_.width,
            force || verticalAlignment_ != Alignment::Stretch ? constrained.height : size_.height};
}

// Walks up while a parent exists, applying each level's transform and then its position; the
// root's own position and transform are never applied, so results are in the root's coordinates.
graphics::Rect UIComponent::windowBounds() const {
    graphics::Rect r = graphics::Rect::fromSize(size_);
    const UIComponent* c = this;
    for (Ptr p = c->parent(); p; c = p.get(), p = p->parent()) {
        if (!c->transform_.isIdentity()) r = c->transform_.mapRect(r);
        r = r.offsetBy(c->position_);
    }
    return r;
}

// Uses only the top-left corner of the mapped bounds, so a transform is treated as a translation
// here.
graphics::Point UIComponent::toLocal(graphics::Point p) const {
    return p - windowBounds().topLeft();
}

graphics::Point UIComponent::toWindow(graphics::Point p) const {
    return p + windowBounds().topLeft();
}

// Example: shadow 2.3 and extra outset 1 give 3 + 1 = 4.
int UIComponent::outset() const { return int(std::ceil(shadowSize_)) + extraOutset_; }

// Cached until markVisualBoundsDirty(). The own rectangle grown by the outset is united with every
// child's visual bounds, collapsed and hidden ones included, and the result goes through the
// transform.
const graphics::Rect& UIComponent::visualBounds() {
    if (!visualBoundsDirty_) return visualBounds_;
    const float o = float(outset());
    graphics::Rect bounds{-o, -o, size_.width + o, size_.height + o};
    for (const auto& child : children_)
        bounds = bounds.united(child->visualBounds().offsetBy(child->position_));
    if (!transform_.isIdentity()) bounds = transform_.mapRect(bounds);
    visualBounds_ = bounds;
    visualBoundsDirty_ = false;
    return visualBounds_;
}

// Every ancestor's visual bounds contain this component's, so the whole chain up to the root is
// marked.
void UIComponent::markVisualBoundsDirty() {
    for (UIComponent* c = this; c;) {
        c->visualBoundsDirty_ = true;
        Ptr p = c->parent();
        c = p.get();
    }
}

// ---------------------------------------------------------------------------------------------
// Appearance

void UIComponent::setVisibility(Visibility v) {
    // The forced repaint covers the area both when showing and when hiding, since the new
    // visibility is already set.
    if (v == visibility_) return;
    visibility_ = v;
    repaint(true);
    // Layout skips collapsed children, so the parent must lay out again.
    invalidateParent(keys::kLayout);
    emitVisibilityChangedInSubtree();
    if (auto p = parent()) p->notifyAccessible(AccessibleChange::Children);
    notifyAccessible(AccessibleChange::States);
}

void UIComponent::emitVisibilityChangedInSubtree() {
    onVisibilityChanged.emit(*this);
    for (const auto& child : std::vector<Ptr>(children_)) child->emitVisibilityChangedInSubtree();
}

// collapse matters only when hiding: it picks Collapsed, which gives up layout space, over Hidden.
void UIComponent::setVisible(bool visible, bool collapse) {
    setVisibility(visible ? Visibility::Visible
                          : (collapse ? Visibility::Collapsed : Visibility::Hidden));
}

// False when this component or any ancestor is Hidden or Collapsed.
bool UIComponent::isVisibleInTree() const {
    if (visibility_ != Visibility::Visible) return false;
    Ptr p = parent();
    return !p || p->isVisibleInTree();
}

// Clipping changes how the content limits the size.
void UIComponent::setClipsChildren(bool b) {
    if (b == clipsChildren_) return;
    clipsChildren_ = b;
    invalidate(keys::kLayout);
}

// Clamping keeps placed children inside the content rectangle and changes how layoutChildren()
// computes the content size.
void UIComponent::setClampsChildren(bool b) {
    if (b == clampsChildren_) return;
    clampsChildren_ = b;
    invalidate(keys::kLayout);
}

void UIComponent::setShadowSize(float s) {
    // This repaint covers the old extent; the change itself goes through setProperty().
    if (s != shadowSize_) repaint();  // the old shadow may reach further than the new one
    // The visual bounds are marked dirty only when setProperty() reports a change.
    if (setProperty(shadowSize_, s)) markVisualBoundsDirty();
}

void UIComponent::setTransform(const graphics::Matrix& m) {
    // Same pattern as setShadowSize(): the old transformed area is repainted first.
    if (!(m == transform_)) repaint();
    if (setProperty(transform_, m)) markVisualBoundsDirty();
}

// Each corner is a separate property key, and the cached bitmap must be redrawn with the new
// shape.
void UIComponent::setCornerRadius(float r) {
    cornerRadii_ = graphics::CornerRadii::all(r);
    invalidate(&cornerRadii_.topLeft);
    invalidate(&cornerRadii_.topRight);
    invalidate(&cornerRadii_.bottomRight);
    invalidate(&cornerRadii_.bottomLeft);
    cacheDirty_ = true;
    repaint();
}

void UIComponent::setExtraOutset(int32_t n) {
    // A shrinking outset repaints first with the larger old outset, so nothing is left behind
    // outside the new area.
    if (n < extraOutset_) repaint();
    extraOutset_ = n;
    markVisualBoundsDirty();
    cacheDirty_ = true;
    repaint();
}

// Turning caching on forces the first cached draw.
void UIComponent::setCachedRendering(bool b) {
    cachedRendering_ = b;
    if (b) cacheDirty_ = true;
}

void UIComponent::setLayerPaint(const graphics::LayerPaint& paint) {
    layerPaint_ = paint;
    hasLayerPaint_ = true;
    repaint();
}

void UIComponent::clearLayerPaint() {
    hasLayerPaint_ = false;
    layerPaint_ = {};
    repaint();
}

// The colour field's address serves as its key; the cache is redrawn only when the value changes.
void UIComponent::applyStyleColor(graphics::Color& field, graphics::Color value) {
    if (field == value) return;
    field = value;
    invalidate(&field);
    invalidateCache();
}

// ---------------------------------------------------------------------------------------------
// Invalidation

void UIComponent::invalidate(PropertyKey key) {
    // Keys collect in a set until validate() takes them.
    invalidated_.add(key);
    // Always up to the root: a component can be pending below an ancestor that was already
    // validated in the running pass, or be moved under a new parent while pending.
    for (UIComponent* c = this; c;) {
        c->validationPending_ = true;
        Ptr up = c->parent_.lock();
        c = up.get();
    }
    // Without a host the keys wait; setParent() invalidates layout again once the component is
    // attached.
    if (auto h = host()) h->requestValidation();
}

// Components not visible in the tree are skipped unless forced; the area is the window bounds
// grown by the outset, in component units.
void UIComponent::repaint(bool force) {
    if (!force && !isVisibleInTree()) return;
    auto h = host();
    if (!h) return;
    h->invalidateRect(windowBounds().outset(float(outset())));
}

void UIComponent::invalidateCache() {
    cacheDirty_ = true;
    repaint();
}

// The flag makes repeated requests cheap. Without a host only the flag is set, and setHost()
// registers the component on attach.
void UIComponent::requestUpdate() {
    if (updateRequested_) return;
    updateRequested_ = true;
    if (auto h = host()) h->addToUpdateList(shared_from_this());
}

// The keys are swapped out before handlers run, so invalidations raised by listeners are kept for
// the next pass instead of being lost.
void UIComponent::validate() {
    if (invalidated_.empty()) return;
    const Keys keys = std::exchange(invalidated_, {});
    propertiesChanged(keys);
    // Only a layout key triggers sizing and placement.
    if (!keys.contains(keys::kLayout)) return;
    // Constrains first, then places children, which updates contentSize_, and then sizes
    // non-stretching axes to the new preferred size so growing content enlarges the component.
    setSize(size_);
    layoutChildren();
    const graphics::Size preferred = constrainedSize({0, 0});
    setSize(horizontalAlignment_ != Alignment::Stretch ? preferred.width : size_.width,
            verticalAlignment_ != Alignment::Stretch ? preferred.height : size_.height);
    // A root has nobody to place it, so it positions itself at its left and top margins.
    if (!parent()) setPosition(margins_.left, margins_.top);
}

// Recomputes the content size from scratch on every layout, starting from zero.
void UIComponent::layoutChildren() {
    setContentSizeQuietly({0, 0});
    // The natural extent is the widest or tallest preferred child plus margins. It is zero on an
    // axis that is fixed, clipping or stretching, since such an axis does not grow with its
    // children.
    auto natural = [&](bool horizontal) {
        const bool fixed = (horizontal ? fixedSize_.width : fixedSize_.height) >= 0;
        const Alignment a = horizontal ? horizontalAlignment_ : verticalAlignment_;
        if (fixed || clipsChildren_ || a == Alignment::Stretch) return 0.0f;
        float extent = 0;
        for (const auto& child : children_) {
            if (child->visibility_ == Visibility::Collapsed) continue;
            const graphics::Size p = child->preferredSize(true);
            const Edges& m = child->margins_;
            extent = std::max(extent, horizontal ? p.width + m.left + m.right
                                                 : p.height + m.top + m.bottom);
        }
        return extent;
    };
    const float naturalW = natural(true);
    const float naturalH = natural(false);
    const graphics::Size own = preferredSize();
    // Example: padding 5 on each side, own preferred width 20 and one child 40 wide with margins 2
    // and 2 give natural width 44 and a right edge of max(20, 10 + 44) - 5 = 49, so the content
    // spans 5 to 49.
    const graphics::Rect content{
        padding_.left, padding_.top,
        std::max(own.width, padding_.left + padding_.right + naturalW) - padding_.right,
        std::max(own.height, padding_.top + padding_.bottom + naturalH) - padding_.bottom};

    // Iterates a copy because placement emits onMoved and onResized, whose handlers may change the
    // list.
    for (const auto& child : std::vector<Ptr>(children_)) {
        if (child->visibility_ == Visibility::Collapsed) continue;
        placeChild(*child, content);
        // A stretching child's natural size, not the room it was just given: the content then
        // shrinks with the window after it was enlarged.
        const graphics::Size p = child->preferredSize(true);
        const Edges& m = child->margins_;
        if (clampsChildren_) {
            // Under clamping each child overwrites the value, so the last non-collapsed child's
            // preferred size, without margins or padding, remains.
            contentSize_ = p;
        } else {
            // Otherwise the content size is the largest child extent plus its margins and this
            // component's padding.
            contentSize_.width = std::max(contentSize_.width,
                                          m.left + padding_.left + p.width + m.right + padding_.right);
            contentSize_.height = std::max(
                contentSize_.height, m.top + padding_.top + p.height + m.bottom + padding_.bottom);
        }
    }
}

// Starts from the child's preferred size; stretching axes keep the child's current size there, and
// Stretch placement replaces it anyway.
void UIComponent::placeChild(UIComponent& child, const graphics::Rect& r) {
    const graphics::Size start = child.preferredSize();
    const Edges& m = child.margins_;
    auto [x, w] = placeOnAxis(child.horizontalAlignment_, r.left, r.right, m.left, m.right,
                              start.width, child.alignmentOffset_.x);
    auto [y, h] = placeOnAxis(child.verticalAlignment_, r.top, r.bottom, m.top, m.bottom,
                              start.height, child.alignmentOffset_.y);
    if (clampsChildren_) {
        x = clampToRange(x, w, r.left, r.right);
        y = clampToRange(y, h, r.top, r.bottom);
    }
    // Position is set before size, each with its own change checks and signals.
    child.setPosition(x, y);
    child.setSize(w, h);
}

void UIComponent::propertiesChanged(const Keys& keys) {
    // A listener fires once when any of its tags is among the keys.
    for (auto& listener : styleKeyListeners_) {
        const bool hit = std::any_of(listener.tags.begin(), listener.tags.end(),
                                     [&](PropertyKey tag) { return keys.contains(tag); });
        if (hit) listener.signal.emit(*this);
    }
    using namespace styles;
    // Any text style change makes the font and text paint rebuild lazily on next use.
    if (keys.containsAny({typeKey<TextWeight>(), typeKey<TextUnderline>(), typeKey<TextColor>(),
                          typeKey<TextSize>(), typeKey<TextItalic>(), typeKey<TextTypeFace>()})) {
        textPaintDirty_ = true;
        fontDirty_ = true;
    }
    // Inherited styles move down one level per validation: each child gets the changed tags and
    // its own collection key invalidated, and its own validate() passes them on.
    if (keys.contains(styleCollectionKey())) {
        for (const auto& child : std::vector<Ptr>(children_)) {
            std::vector<PropertyKey> changed;
            if (!child->styleCollection_.inheritFrom(styleCollection_, changed)) continue;
            for (PropertyKey tag : changed) child->invalidate(tag);
            child->invalidate(child->styleCollectionKey());
        }
        onStylesChanged.emit(*this);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void UIComponent::paintComponent(graphics::Canvas& canvas, float scale) {
    // Cached rendering needs the device scale to size its bitmap; direct painting works in
    // component units.
    if (cachedRendering_)
        paintCached(canvas, scale);
    else
        paintDirect(canvas);
}

// Draw order is shadow, background, widget content and border, so the border lies on top of what
// the widget paints.
void UIComponent::paintDirect(graphics::Canvas& canvas) {
    const bool rounded = !cornerRadii_.isZero();
    auto drawShape = [&](const graphics::Rect& r, const graphics::Paint& p) {
        if (rounded)
            canvas.drawRoundRect(r, cornerRadii_, p);
        else
            canvas.drawRect(r, p);
    };
    // The shadow is the component's shape shifted down and right by the shadow size, filled with a
    // fixed translucent black.
    if (shadowSize_ > 0) {
        const float s = shadowSize_;
        drawShape({s, s, size_.width + s, size_.height + s}, graphics::Paint::fill(0x20000000));
    }
    // Fully transparent colours draw nothing.
    if (graphics::alphaOf(backgroundColor_) != 0)
        drawShape(graphics::Rect::fromSize(size_), graphics::Paint::fill(backgroundColor_));
    paint(canvas);
    if (graphics::alphaOf(borderColor_) != 0 && borderWidth_ > 0) {
        auto stroke = graphics::Paint::stroke(borderColor_, borderWidth_);
        stroke.dash = borderPathEffect_;
        // The stroke is inset by half a unit, so a one-unit border lies on whole units inside the
        // component.
        drawShape({0.5f, 0.5f, size_.width - 0.5f, size_.height - 0.5f}, stroke);
    }
}

// Draws into a bitmap at device resolution once and blits it on whole device pixels; redrawn
// only when the content, the scale or the sub-pixel position changes.
void UIComponent::paintCached(graphics::Canvas& canvas, float k) {
    // Only the fractional part of the translation matters for the bitmap: transX 10.3 gives fx
    // 0.3, and a change of scale or fraction redraws the cache.
    const graphics::Matrix m = canvas.totalMatrix();
    const float fx = m.transX - std::floor(m.transX);
    const float fy = m.transY - std::floor(m.transY);
    if (k != cachedScale_ || fx != cachedFractionX_ || fy != cachedFractionY_) cacheDirty_ = true;

    // l is the outset in device pixels. Example with k 2, outset 3 and width 50.5: l is 6 and w is
    // 12 + 101 + 1 = 114; the extra pixel holds the sub-pixel shift.
    const int l = int(std::ceil(float(outset()) * k));
    const int w = 2 * l + int(std::ceil(k * size_.width)) + 1;
    const int h = 2 * l + int(std::ceil(k * size_.height)) + 1;
    // A size that leaves no pixels drops the bitmap and draws nothing.
    if (w <= 0 || h <= 0) {
        cacheSurface_.reset();
        return;
    }
    // A size change needs a new bitmap, which starts empty and must be drawn.
    if (!cacheSurface_ || cacheSurface_->width() != w || cacheSurface_->height() != h) {
        cacheSurface_ = std::make_unique<graphics::Surface>(w, h);
        cacheDirty_ = true;
    }
    // A bitmap that could not be made draws nothing.
    if (!cacheSurface_->isValid()) return;
    if (cacheDirty_) {
        graphics::Canvas cacheCanvas(*cacheSurface_);
        cacheCanvas.clear(graphics::colors::transparent);
        cacheCanvas.scale(k, k);
        // The content starts l + fx device pixels into the bitmap, leaving room for the outset and
        // reproducing the sub-pixel position.
        cacheCanvas.translate((float(l) + fx) / k, (float(l) + fy) / k);
        paintDirect(cacheCanvas);
        cachedScale_ = k;
        cachedFractionX_ = fx;
        cachedFractionY_ = fy;
        cacheDirty_ = false;
    }
    // The guard restores the canvas state after the blit.
    graphics::CanvasStateGuard guard(canvas);
    canvas.scale(1 / k, 1 / k);
    // With the scale undone, drawing at -l - fx puts the bitmap at floor(transX) - l, a whole
    // device pixel.
    canvas.drawSurface(*cacheSurface_, -float(l) - fx, -float(l) - fy);
}

// ---------------------------------------------------------------------------------------------
// Text

const graphics::Font& UIComponent::font() const {
    // Built only when a text style changed; the cache fields are refreshed from inside this const
    // method.
    if (fontDirty_) {
        using styles::TextWeightValue;
        const TextWeightValue weight = style<styles::TextWeight>();
        // Light maps to weight 300, Bold to 700 and anything else to 400.
        const int fontWeight = weight == TextWeightValue::Light  ? 300
                               : weight == TextWeightValue::Bold ? 700
                                                                 : 400;
        const auto slant = style<styles::TextItalic>() ? graphics::FontSlant::Italic
                                                       : graphics::FontSlant::Upright;
        font_ = graphics::Font(typeface(style<styles::TextTypeFace>(),
                                        packFontStyle(fontWeight, 5, slant)),
                               style<styles::TextSize>());
        // Metrics are cached together with the font, so fontMetrics() only needs font() to refresh
        // both.
        fontMetrics_ = font_.metrics();
        fontDirty_ = false;
    }
    return font_;
}

const graphics::FontMetrics& UIComponent::fontMetrics() const {
    font();
    return fontMetrics_;
}

// Rebuilt only after a text colour change marked it dirty.
const graphics::Paint& UIComponent::textPaint() const {
    if (textPaintDirty_) {
        textPaint_ = graphics::Paint::fill(style<styles::TextColor>());
        textPaintDirty_ = false;
    }
    return textPaint_;
}

graphics::GlyphRun UIComponent::layoutText(std::u16string_view text, bool embolden,
                                           graphics::TextDirection direction) const {
    // Emboldening copies the font, so the cached font is left unchanged.
    if (!embolden) return font().layout(text, scale(), direction);
    graphics::Font bold = font();
    bold.setEmbolden(true);
    return bold.layout(text, scale(), direction);
}

// Measures the first count units; a count past the end takes the whole text.
graphics::TextMeasure UIComponent::measureText(std::u16string_view text, size_t count) const {
    const graphics::GlyphRun run = layoutText(text.substr(0, count));
    return {run.advance, run.bounds};
}

// Lays out the same prefix and asks the run how many units fit in maxWidth.
size_t UIComponent::fitCount(std::u16string_view text, size_t count, float maxWidth) const {
    return layoutText(text.substr(0, count)).fitCount(maxWidth);
}

// ---------------------------------------------------------------------------------------------
// Styles and events

void UIComponent::styleChanged(PropertyKey tag) {
    // Both the single tag and the whole collection key are invalidated, so tag listeners and child
    // inheritance both react.
    invalidate(tag);
    invalidate(styleCollectionKey());
}

void UIComponent::setStyles(const StyleCollection& styles) {
    std::vector<PropertyKey> changed;
    // Nothing happens when assign() reports no change.
    if (!styleCollection_.assign(styles, changed)) return;
    // Every tag of the given collection is invalidated, not only those that changed.
    for (PropertyKey tag : styles.tags()) invalidate(tag);
    invalidate(styleCollectionKey());
}

UIComponent::ComponentSignal& UIComponent::onStyleChanged(std::vector<PropertyKey> tags) {
    // Sorting and removing duplicates makes the same set of tags in any order share one signal.
    std::sort(tags.begin(), tags.end(), std::less<PropertyKey>());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    for (auto& listener : styleKeyListeners_)
        if (listener.tags == tags) return listener.signal;
    styleKeyListeners_.push_back(StyleKeyListener{std::move(tags), {}});
    return styleKeyListeners_.back().signal;
}

void UIComponent::sendCustomEventUpwards(UIEvent& event) {
    const std::type_index eventClass(typeid(event));
    // Bubbles from this component to the root, stopping once a handler marks the event handled;
    // handlers are looked up by the event's dynamic type.
    for (Ptr c = shared_from_this(); c && !event.handled; c = c->parent()) {
        // Handlers see which component is currently handling the event.
        event.current = c;
        c->customEventSignals_[eventClass].emit(event);
    }
}

// ---------------------------------------------------------------------------------------------
// Accessibility

UIComponent::Accessibility& UIComponent::accessibility() {
    // Created on first write; readers treat a missing record as the defaults.
    if (!accessibility_) accessibility_ = std::make_unique<Accessibility>();
    return *accessibility_;
}

AccessibleRole UIComponent::accessibleRole() const {
    return accessibility_ ? accessibility_->role : AccessibleRole::None;
}

void UIComponent::setAccessibleRole(AccessibleRole role) {
    if (role == accessibleRole()) return;
    accessibility().role = role;
    // The parent's accessible child list depends on roles, so the parent is told its children
    // changed.
    if (auto p = parent()) p->notifyAccessible(AccessibleChange::Children);
}

std::u16string UIComponent::accessibleName() const {
    if (accessibility_) {
        if (!accessibility_->name.empty()) return accessibility_->name;
        if (accessibility_->nameSource) return accessibility_->nameSource();
        if (auto label = accessibility_->label.lock()) return label->accessibleName();
    }
    return accessibleDefaultName();
}

void UIComponent::setAccessibleName(std::u16string name) {
    // With no record yet, even an empty name creates one and notifies.
    if (accessibility_ && accessibility_->name == name) return;
    accessibility().name = std::move(name);
    notifyAccessible(AccessibleChange::Name);
}

void UIComponent::setAccessibleNameSource(std::function<std::u16string()> source) {
    accessibility().nameSource = std::move(source);
    notifyAccessible(AccessibleChange::Name);
}

void UIComponent::setAccessibleLabel(const Ptr& label) {
    accessibility().label = label;
    notifyAccessible(AccessibleChange::Name);
}

std::u16string UIComponent::accessibleDescription() const {
    return accessibility_ ? accessibility_->description : std::u16string();
}

void UIComponent::setAccessibleDescription(std::u16string description) {
    if (accessibleDescription() == description) return;
    accessibility().description = std::move(description);
    notifyAccessible(AccessibleChange::Description);
}

uint32_t UIComponent::accessibleStates() const {
    // Stored bits, plus bits derived on each call: focusable, visible on its own, showing through
    // the whole ancestor chain, and focused on the host.
    uint32_t states = accessibility_ ? accessibility_->states : uint32_t(kAccessibleEnabled);
    if (focusable_) states |= kAccessibleFocusable;
    if (visibility_ == Visibility::Visible) states |= kAccessibleVisible;
    if (isVisibleInTree()) states |= kAccessibleShowing;
    if (auto h = host(); h && h->focused().get() == this) states |= kAccessibleFocused;
    return states;
}

void UIComponent::setAccessibleState(AccessibleState state, bool on) {
    // The change is computed against the default when there is no record, so clearing a bit that
    // was never set creates nothing.
    const uint32_t before = accessibility_ ? accessibility_->states : uint32_t(kAccessibleEnabled);
    const uint32_t after = on ? (before | state) : (before & ~uint32_t(state));
    if (after == before) return;
    accessibility().states = after;
    notifyAccessible(AccessibleChange::States);
}

const std::vector<AccessibleAction>& UIComponent::accessibleActions() const {
    // A shared empty list lets components without a record return a reference.
    static const std::vector<AccessibleAction> none;
    return accessibility_ ? accessibility_->actions : none;
}

void UIComponent::addAccessibleAction(std::u16string name, std::function<void()> perform) {
    accessibility().actions.push_back({std::move(name), std::move(perform)});
}

bool UIComponent::doAccessibleAction(size_t index) {
    const auto& actions = accessibleActions();
    if (index >= actions.size() || !actions[index].perform) return false;
    // The action may change the tree and this component with it: keep both alive.
    Ptr self = shared_from_this();
    auto perform = actions[index].perform;
    perform();
    return true;
}

bool UIComponent::grabAccessibleFocus() {
    auto h = host();
    if (!h || !focusable_ || !isVisibleInTree()) return false;
    // Goes through setFocus(), so no focus ring is shown.
    h->setFocus(shared_from_this());
    return true;
}

bool UIComponent::accessiblyExposed() const {
    return accessibleRole() != AccessibleRole::None && visibility_ == Visibility::Visible &&
           !accessiblyHidden();
}

void UIComponent::setAccessiblyHidden(bool hidden) {
    if (hidden == accessiblyHidden()) return;
    accessibility().hidden = hidden;
    // Hiding changes which children the parent exposes.
    if (auto p = parent()) p->notifyAccessible(AccessibleChange::Children);
}

bool UIComponent::accessiblyHidden() const {
    return accessibility_ && accessibility_->hidden;
}

std::vector<UIComponent::Ptr> UIComponent::accessibleChildren() const {
    std::vector<Ptr> out;
    collectAccessibleChildren(out);
    return out;
}

// Children with no role are transparent: their own children are lifted into this list. Children
// that are not Visible or are accessibly hidden are skipped with their whole subtree.
void UIComponent::collectAccessibleChildren(std::vector<Ptr>& out) const {
    for (const auto& child : children_) {
        if (child->visibility_ != Visibility::Visible || child->accessiblyHidden()) continue;
        if (child->accessibleRole() != AccessibleRole::None)
            out.push_back(child);
        else
            child->collectAccessibleChildren(out);
    }
}

// Skips ancestors that are not exposed, but always stops at the root and returns it even if the
// root is not exposed.
UIComponent::Ptr UIComponent::accessibleParent() const {
    Ptr p = parent();
    while (p && !p->accessiblyExposed() && p->parent()) p = p->parent();
    return p;
}

void UIComponent::notifyAccessible(AccessibleChange change) {
    // Changes on a detached component are dropped.
    if (auto h = host()) h->onAccessibleChanged.emit(*this, change);
}

AccessiblePeer* UIComponent::accessiblePeer() const {
    return accessibility_ ? accessibility_->peer.get() : nullptr;
}

void UIComponent::setAccessiblePeer(std::unique_ptr<AccessiblePeer> peer) {
    // The record owns the peer; a new one replaces and destroys the previous one.
    accessibility().peer = std::move(peer);
}

}  // namespace cw::ui
