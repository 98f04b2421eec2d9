/*
 * Exposes the UI's component tree to assistive tools through ATK on GTK. The tree owns a
 * drawing-area widget whose own accessible reports the root's accessible children. Each component
 * gets a node object, of a text or value subtype where it applies, made on first request and held
 * by an AtkPeer stored on the component. Every ATK callback reaches its component through the
 * Node's weak pointer, so a destroyed component answers as defunct or empty. AccessibleTree
 * listens to the host's change signal and turns changes into ATK signals, comparing children,
 * states and text against what was last told. Text offsets are converted between characters and
 * UTF-16 units.
 */
#include "platform/gtk/AccessibleTree.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "base/TextConversion.h"
#include "ui/core/AccessiblePeer.h"
#include "ui/core/AccessibleText.h"
#include "ui/core/UI.h"
#include "ui/core/UIComponent.h"
#include "ui/core/UIRoot.h"

namespace cw::platform::gtk {

using ui::AccessibleChange;
using ui::AccessibleRole;
using ui::UIComponent;
using ComponentList = std::vector<std::weak_ptr<UIComponent>>;

// What the objects of one tree share: the host, the area, and whether events may still be sent.
struct AccessibleTree::Link : std::enable_shared_from_this<AccessibleTree::Link> {
    // Weak, so the tree does not keep the UI alive.
    std::weak_ptr<ui::UI> host;
    GtkWidget* area = nullptr;  // cleared when the area goes
    // Set false by the tree's destructor, so peers destroyed later send no defunct notice.
    bool alive = true;
    // The baseline for child announcements under the area. It is filled only when a tool reads the
    // count.
    ComponentList areaChildren;  // as assistive tools last learnt them
    // Until a tool has learnt the list, changed() announces nothing for the top level.
    bool areaChildrenKnown = false;
};

namespace {

using Link = AccessibleTree::Link;

// The state of one component's ATK object.
struct Node {
    // Reset by AtkPeer's destructor, after which every callback answers as for a gone component.
    std::weak_ptr<UIComponent> component;
    // Shared, so the Link outlives the tree for as long as any node exists, and alive can still be
    // read.
    std::shared_ptr<Link> link;
    // Compared with the current states to find which ones flipped.
    uint32_t states = 0;  // as last told
    // The baseline the Text change is compared against.
    std::u16string text;  // as last told
    ComponentList children;
    bool childrenKnown = false;
    // Storage for the strings ATK borrows.
    std::string name;
    std::string description;
    std::vector<std::string> actionNames;
};

// --- GObject types ---------------------------------------------------------------------------

struct CwNode {
    // The ATK parent comes first, so a pointer to the object is also a pointer to this struct.
    AtkObject parent;
    // Allocated in instance init and deleted in finalize.
    Node* node;
};
struct CwNodeClass {
    AtkObjectClass parent;
};
struct CwTextNode {
    CwNode parent;
};
struct CwTextNodeClass {
    CwNodeClass parent;
};
struct CwValueNode {
    CwNode parent;
};
struct CwValueNodeClass {
    CwNodeClass parent;
};
struct CwArea {
    // The GTK parent comes first, so the widget pointer can be cast to CwArea.
    GtkDrawingArea parent;
    Link* link;  // borrowed from the tree, which outlives the area's use of it
};
struct CwAreaClass {
    GtkDrawingAreaClass parent;
};
struct CwAreaAccessible {
    GtkWidgetAccessible parent;
};
struct CwAreaAccessibleClass {
    GtkWidgetAccessibleClass parent;
};

GType cw_node_get_type();
GType cw_text_node_get_type();
GType cw_value_node_get_type();
GType cw_area_get_type();
GType cw_area_accessible_get_type();

Node* nodeOf(gpointer object) {
    // This works for the text and value subtypes too, since each begins with a CwNode.
    return reinterpret_cast<CwNode*>(object)->node;
}

std::shared_ptr<UIComponent> componentOf(gpointer object) {
    // Null once the component is gone or its peer was dropped.
    return nodeOf(object)->component.lock();
}

// --- Peers: the ATK object a component owns --------------------------------------------------

class AtkPeer : public ui::AccessiblePeer {
public:
    explicit AtkPeer(AtkObject* object) : object_(object) {}
    // Runs when the component drops its peer. It clears the component so that tools still holding
    // the object get defunct answers, then releases the reference taken at creation.
    ~AtkPeer() override {
        Node* node = nodeOf(object_);
        node->component.reset();
        // After the tree is gone the area's accessible no longer exists, so no notice is sent.
        if (node->link->alive) atk_object_notify_state_change(object_, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(object_);
    }
    AtkObject* object() const { return object_; }

private:
    AtkObject* object_;
};

uint32_t currentStates(const UIComponent& component) {
    return component.accessibleStates();
}

AtkObject* existingObject(const UIComponent& component) {
    // A component whose peer is of another kind has no ATK object here.
    auto* peer = dynamic_cast<AtkPeer*>(component.accessiblePeer());
    return peer ? peer->object() : nullptr;
}

// The component's ATK object, made on first use.
AtkObject* objectOf(UIComponent& component, const std::shared_ptr<Link>& link) {
    // The type is chosen once, when the object is made, and a text interface takes precedence over
    // a value interface.
    if (AtkObject* existing = existingObject(component)) return existing;
    GType type = cw_node_get_type();
    if (component.accessibleText())
        type = cw_text_node_get_type();
    else if (component.accessibleValue())
        type = cw_value_node_get_type();
    // The object's first reference belongs to the AtkPeer, which releases it.
    auto* object = ATK_OBJECT(g_object_new(type, nullptr));
    Node* node = nodeOf(object);
    node->component = component.weak_from_this();
    node->link = link;
    // The states and text are captured at creation, so the first change notice is compared against
    // what the tool could first see.
    node->states = currentStates(component);
    if (auto* text = component.accessibleText()) node->text = text->accessibleTextContent();
    component.setAccessiblePeer(std::make_unique<AtkPeer>(object));
    return object;
}

AtkObject* areaObject(const Link& link) {
    return link.area ? gtk_widget_get_accessible(link.area) : nullptr;
}

// The ATK parent of a component: its exposed ancestor's object, or the area for the top level.
AtkObject* parentObject(const UIComponent& component, const std::shared_ptr<Link>& link) {
    auto parent = component.accessibleParent();
    // A parent without its own parent is the root, which has no node. Its children hang under the
    // area instead.
    if (!parent || !parent->parent()) return areaObject(*link);
    return objectOf(*parent, link);
}

ComponentList weakList(const std::vector<UIComponent::Ptr>& components) {
    return ComponentList(components.begin(), components.end());
}

// Tells ATK which children came and went since it last learnt the list.
void announceChildren(AtkObject* parent, ComponentList& known,
                      const std::vector<UIComponent::Ptr>& now, const std::shared_ptr<Link>& link) {
    // nowSet and before allow lookup by pointer identity in both lists.
    std::unordered_set<const UIComponent*> nowSet;
    for (const auto& c : now) nowSet.insert(c.get());
    std::unordered_set<const UIComponent*> before;
    for (size_t i = 0; i < known.size(); ++i) {
        auto c = known[i].lock();
        // Expired entries are skipped, because their peers already announced defunct.
        if (!c) continue;
        before.insert(c.get());
        if (nowSet.contains(c.get())) continue;
        // Removals carry the indices of the old list, and only children that still have an ATK
        // object are announced.
        if (AtkObject* child = existingObject(*c))
            g_signal_emit_by_name(parent, "children-changed::remove", gint(i), child);
    }
    // The new list becomes the baseline before the additions are sent.
    known = weakList(now);
    for (size_t i = 0; i < now.size(); ++i) {
        if (before.contains(now[i].get())) continue;
        // Additions carry new indices, and objects are made for them as needed. For example, old
        // [A,B,C] and new [A,C,D] give remove B at 1, then add D at 2.
        g_signal_emit_by_name(parent, "children-changed::add", gint(i), objectOf(*now[i], link));
    }
}

AtkRole atkRole(const UIComponent& component) {
    switch (component.accessibleRole()) {
        case AccessibleRole::None:
            return ATK_ROLE_UNKNOWN;
        case AccessibleRole::Panel:
            return ATK_ROLE_PANEL;
        case AccessibleRole::PushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::ToggleButton:
            return ATK_ROLE_TOGGLE_BUTTON;
        case AccessibleRole::Label:
            return ATK_ROLE_LABEL;
        case AccessibleRole::TextField:
            // A multi-line text field is reported as text, a single-line one as an entry.
            return (component.accessibleStates() & ui::kAccessibleMultiLine) ? ATK_ROLE_TEXT
                                                                             : ATK_ROLE_ENTRY;
        case AccessibleRole::Table:
            return ATK_ROLE_TABLE;
        case AccessibleRole::TableRow:
            return ATK_ROLE_TABLE_ROW;
        case AccessibleRole::TableCell:
            return ATK_ROLE_TABLE_CELL;
        case AccessibleRole::ColumnHeader:
            return ATK_ROLE_COLUMN_HEADER;
        case AccessibleRole::ScrollPane:
            return ATK_ROLE_SCROLL_PANE;
        case AccessibleRole::Dialog:
            return ATK_ROLE_DIALOG;
        case AccessibleRole::ProgressBar:
            return ATK_ROLE_PROGRESS_BAR;
        case AccessibleRole::Image:
            return ATK_ROLE_IMAGE;
        case AccessibleRole::Notification:
            return ATK_ROLE_NOTIFICATION;
    }
    // Reached only by a role value outside the listed cases.
    return ATK_ROLE_UNKNOWN;
}

struct StateMapping {
    uint32_t bit;
    AtkStateType state;
};
// Enabled maps to two ATK states, so a single flip of it sends two notices.
constexpr StateMapping kStates[] = {
    {ui::kAccessibleFocused, ATK_STATE_FOCUSED},
    {ui::kAccessibleFocusable, ATK_STATE_FOCUSABLE},
    {ui::kAccessibleSelected, ATK_STATE_SELECTED},
    {ui::kAccessibleSelectable, ATK_STATE_SELECTABLE},
    {ui::kAccessibleEnabled, ATK_STATE_ENABLED},
    {ui::kAccessibleEnabled, ATK_STATE_SENSITIVE},
    {ui::kAccessibleVisible, ATK_STATE_VISIBLE},
    {ui::kAccessibleShowing, ATK_STATE_SHOWING},
    {ui::kAccessibleEditable, ATK_STATE_EDITABLE},
    {ui::kAccessibleChecked, ATK_STATE_CHECKED},
    {ui::kAccessibleCheckable, ATK_STATE_CHECKABLE},
    {ui::kAccessibleModal, ATK_STATE_MODAL},
    {ui::kAccessibleMultiLine, ATK_STATE_MULTI_LINE},
};

// --- Text offsets: ATK counts characters, the toolkit UTF-16 units ----------------------------

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u < 0xDC00;
}

// Counts every unit except a low unit that follows a high surrogate. For "a😀b", stored as a, high,
// low, b, 4 units give 3 characters. units beyond the text are clamped to its length.
gint charsBefore(const std::u16string& text, size_t units) {
    gint chars = 0;
    for (size_t i = 0; i < std::min(units, text.size()); ++i)
        if (!(i > 0 && isHighSurrogate(text[i - 1]) && !isHighSurrogate(text[i]))) ++chars;
    return chars;
}

int32_t unitsOf(const std::u16string& text, gint chars) {
    // A negative count means the end, as ATK uses -1 for it.
    if (chars < 0) return int32_t(text.size());
    size_t i = 0;
    // A high surrogate with a following unit advances two. For "a😀b", 2 characters give 3 units. A
    // lone high surrogate at the end advances one.
    for (gint n = 0; n < chars && i < text.size(); ++n)
        i += (isHighSurrogate(text[i]) && i + 1 < text.size()) ? 2 : 1;
    return int32_t(i);
}

gchar* utf8Dup(const std::u16string& text) {
    return g_strdup(base::toUtf8(text).c_str());
}

// --- AtkObject ---------------------------------------------------------------------------------

const gchar* nodeName(AtkObject* object) {
    Node* node = nodeOf(object);
    auto c = node->component.lock();
    // Read anew on each call, and empty for a gone component.
    node->name = c ? base::toUtf8(c->accessibleName()) : std::string();
    return node->name.c_str();
}

const gchar* nodeDescription(AtkObject* object) {
    Node* node = nodeOf(object);
    auto c = node->component.lock();
    node->description = c ? base::toUtf8(c->accessibleDescription()) : std::string();
    return node->description.c_str();
}

AtkRole nodeRole(AtkObject* object) {
    auto c = componentOf(object);
    // A gone component gets ATK_ROLE_INVALID.
    return c ? atkRole(*c) : ATK_ROLE_INVALID;
}

AtkObject* nodeParent(AtkObject* object) {
    auto c = componentOf(object);
    return c ? parentObject(*c, nodeOf(object)->link) : nullptr;
}

const ComponentList& refreshChildren(Node& node, const UIComponent& component) {
    // Every count or refresh replaces the cached list that changed() later compares against.
    node.children = weakList(component.accessibleChildren());
    node.childrenKnown = true;
    return node.children;
}

gint nodeChildCount(AtkObject* object) {
    auto c = componentOf(object);
    return c ? gint(refreshChildren(*nodeOf(object), *c).size()) : 0;
}

AtkObject* nodeChild(AtkObject* object, gint index) {
    Node* node = nodeOf(object);
    auto c = node->component.lock();
    if (!c || index < 0) return nullptr;
    // The list is read again when it was never read, when the index lies beyond it, or when the
    // cached child has expired.
    if (!node->childrenKnown || size_t(index) >= node->children.size() ||
        node->children[size_t(index)].expired())
        refreshChildren(*node, *c);
    if (size_t(index) >= node->children.size()) return nullptr;
    auto child = node->children[size_t(index)].lock();
    // ref_child hands out a new reference, hence g_object_ref.
    return child ? ATK_OBJECT(g_object_ref(objectOf(*child, node->link))) : nullptr;
}

gint nodeIndexInParent(AtkObject* object) {
    auto c = componentOf(object);
    if (!c) return -1;
    auto parent = c->accessibleParent();
    if (!parent) return -1;
    const auto siblings = parent->accessibleChildren();
    // The index is found by pointer identity among the parent's accessible children, and is -1
    // when absent.
    const auto it = std::find(siblings.begin(), siblings.end(), c);
    return it == siblings.end() ? -1 : gint(it - siblings.begin());
}

AtkStateSet* nodeStates(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    auto c = componentOf(object);
    // A gone component reports only DEFUNCT.
    if (!c) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const uint32_t states = currentStates(*c);
    // This resets the baseline to what the tool just learnt.
    nodeOf(object)->states = states;
    for (const auto& m : kStates)
        if (states & m.bit) atk_state_set_add_state(set, m.state);
    // Single-line is derived here rather than listed in kStates, so it is never announced as a
    // change.
    if (c->accessibleText() && !(states & ui::kAccessibleMultiLine))
        atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    return set;
}

// --- AtkComponent -------------------------------------------------------------------------------

void nodeExtents(AtkComponent* object, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType type) {
    *x = *y = *width = *height = 0;
    auto c = componentOf(object);
    Node* node = nodeOf(object);
    // Without its component, its host or the area, the extents stay all zeros.
    auto host = node->link->host.lock();
    if (!c || !host || !node->link->area) return;
    // Component units to GDK's logical pixels.
    const float k = host->uiScale();
    graphics::Rect r = c->windowBounds();
    gint ox = 0, oy = 0;
    GtkWidget* area = node->link->area;
    // Screen coordinates add the area's window origin.
    if (type == ATK_XY_SCREEN) {
        if (GdkWindow* window = gtk_widget_get_window(area))
            gdk_window_get_origin(window, &ox, &oy);
    } else if (type == ATK_XY_WINDOW) {
        // Window coordinates add the area's offset within its top-level.
        gtk_widget_translate_coordinates(area, gtk_widget_get_toplevel(area), 0, 0, &ox, &oy);
    } else if (auto parent = c->accessibleParent(); parent && parent->parent()) {
        const graphics::Rect p = parent->windowBounds();
        r = {r.left - p.left, r.top - p.top, r.right - p.left, r.bottom - p.top};
    }
    *x = ox + gint(std::lround(r.left * k));
    *y = oy + gint(std::lround(r.top * k));
    *width = gint(std::lround((r.right - r.left) * k));
    *height = gint(std::lround((r.bottom - r.top) * k));
}

gboolean nodeGrabFocus(AtkComponent* object) {
    auto c = componentOf(object);
    Node* node = nodeOf(object);
    if (!c) return FALSE;
    // The window is raised and the area focused first, so the component's own focus can take
    // effect.
    if (GtkWidget* area = node->link->area) {
        gtk_window_present(GTK_WINDOW(gtk_widget_get_toplevel(area)));
        gtk_widget_grab_focus(area);
    }
    return c->grabAccessibleFocus();
}

void componentInterfaceInit(AtkComponentIface* iface) {
    iface->get_extents = nodeExtents;
    iface->grab_focus = nodeGrabFocus;
}

// --- AtkAction ----------------------------------------------------------------------------------

gint actionCount(AtkAction* object) {
    auto c = componentOf(object);
    return c ? gint(c->accessibleActions().size()) : 0;
}

const gchar* actionName(AtkAction* object, gint index) {
    auto c = componentOf(object);
    Node* node = nodeOf(object);
    // An index outside the action list gives null.
    if (!c || index < 0 || size_t(index) >= c->accessibleActions().size()) return nullptr;
    // All names are gathered again on each call and kept in the node, so the pointer stays valid
    // until the next call.
    node->actionNames.clear();
    for (const auto& a : c->accessibleActions()) node->actionNames.push_back(base::toUtf8(a.name));
    return node->actionNames[size_t(index)].c_str();
}

// The action runs after the tool's call has returned: a click may open a dialog that runs a
// loop of its own, which would hold the caller's reply until it closes.
gboolean actionRun(AtkAction* object, gint index) {
    auto c = componentOf(object);
    if (!c || index < 0 || size_t(index) >= c->accessibleActions().size()) return FALSE;
    struct Pending {
        // Weak, so a component destroyed before the idle callback runs is skipped.
        std::weak_ptr<UIComponent> component;
        size_t index;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* pending = static_cast<Pending*>(data);
            if (auto target = pending->component.lock()) target->doAccessibleAction(pending->index);
            return G_SOURCE_REMOVE;
        },
        new Pending{c, size_t(index)}, [](gpointer data) { delete static_cast<Pending*>(data); });
    // TRUE means the action was scheduled, not that it has run.
    return TRUE;
}

void actionInterfaceInit(AtkActionIface* iface) {
    iface->get_n_actions = actionCount;
    iface->get_name = actionName;
    iface->do_action = actionRun;
}

// --- AtkText and AtkEditableText ----------------------------------------------------------------

ui::AccessibleText* textOf(gpointer object, std::shared_ptr<UIComponent>& keep) {
    // keep holds a strong reference for the whole call, so the component cannot go away while its
    // text interface is in use.
    keep = componentOf(object);
    return keep ? keep->accessibleText() : nullptr;
}

gchar* textGet(AtkText* object, gint start, gint end) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    if (!t) return g_strdup("");
    const std::u16string text = t->accessibleTextContent();
    const int32_t a = unitsOf(text, start);
    // An end before the start gives an empty text, and -1 means the end.
    const int32_t b = std::max(a, unitsOf(text, end));
    return utf8Dup(text.substr(size_t(a), size_t(b - a)));
}

gint textLength(AtkText* object) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    if (!t) return 0;
    const std::u16string text = t->accessibleTextContent();
    return charsBefore(text, text.size());
}

gunichar textCharacter(AtkText* object, gint offset) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    if (!t) return 0;
    const std::u16string text = t->accessibleTextContent();
    const int32_t i = unitsOf(text, offset);
    // An offset at or past the end gives 0.
    if (size_t(i) >= text.size()) return 0;
    // A surrogate pair is taken whole, converted to UTF-8 and decoded into one code point.
    const std::string one =
        base::toUtf8(text.substr(size_t(i), isHighSurrogate(text[size_t(i)]) ? 2 : 1));
    return g_utf8_get_char(one.c_str());
}

gint textCaret(AtkText* object) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    // The caret is reported in characters, and as 0 without a text interface.
    return t ? charsBefore(t->accessibleTextContent(), size_t(t->accessibleCaret())) : 0;
}

gboolean textSetCaret(AtkText* object, gint offset) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    // The character offset is turned into units before the caret is set.
    return t && t->setAccessibleCaret(unitsOf(t->accessibleTextContent(), offset));
}

gint textSelectionCount(AtkText* object) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    if (!t) return 0;
    const auto [a, b] = t->accessibleSelection();
    // There is at most one selection, counted only when its two ends differ.
    return a != b ? 1 : 0;
}

gchar* textSelection(AtkText* object, gint index, gint* start, gint* end) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    *start = *end = 0;
    if (!t || index != 0) return nullptr;
    const std::u16string text = t->accessibleTextContent();
    auto [a, b] = t->accessibleSelection();
    // A selection made backward is put into ascending order first.
    if (a > b) std::swap(a, b);
    // With no selection the result is null and both offsets stay 0.
    if (a == b) return nullptr;
    *start = charsBefore(text, size_t(a));
    *end = charsBefore(text, size_t(b));
    return utf8Dup(text.substr(size_t(a), size_t(b - a)));
}

gboolean textSetSelection(AtkText* object, gint index, gint start, gint end) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    // Only selection 0 exists.
    if (!t || index != 0) return FALSE;
    const std::u16string text = t->accessibleTextContent();
    return t->setAccessibleSelection(unitsOf(text, start), unitsOf(text, end));
}

gboolean textAddSelection(AtkText* object, gint start, gint end) {
    // Adding a selection replaces the one there is.
    return textSetSelection(object, 0, start, end);
}

gboolean textRemoveSelection(AtkText* object, gint index) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    // The removal is passed on as setting the caret at its own current place.
    return t && index == 0 && t->setAccessibleCaret(t->accessibleCaret());
}

void textInterfaceInit(AtkTextIface* iface) {
    iface->get_text = textGet;
    iface->get_character_count = textLength;
    iface->get_character_at_offset = textCharacter;
    iface->get_caret_offset = textCaret;
    iface->set_caret_offset = textSetCaret;
    iface->get_n_selections = textSelectionCount;
    iface->get_selection = textSelection;
    iface->set_selection = textSetSelection;
    iface->add_selection = textAddSelection;
    iface->remove_selection = textRemoveSelection;
}

void editSetContents(AtkEditableText* object, const gchar* contents) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    if (!t) return;
    // The whole text is replaced, and null contents count as empty.
    t->replaceAccessibleText(0, int32_t(t->accessibleTextContent().size()),
                             base::toUtf16(contents ? contents : ""));
}

void editInsert(AtkEditableText* object, const gchar* inserted, gint length, gint* position) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    if (!t || !inserted || !position) return;
    // A negative length means the bytes end at their first NUL.
    const std::string bytes =
        length < 0 ? std::string(inserted) : std::string(inserted, size_t(length));
    const std::u16string add = base::toUtf16(bytes);
    const int32_t at = unitsOf(t->accessibleTextContent(), *position);
    // On success the position moves past the inserted characters. Inserting "😀" adds 1, not 2.
    if (t->replaceAccessibleText(at, at, add)) *position += charsBefore(add, add.size());
}

void editDelete(AtkEditableText* object, gint start, gint end) {
    std::shared_ptr<UIComponent> keep;
    auto* t = textOf(object, keep);
    if (!t) return;
    const std::u16string text = t->accessibleTextContent();
    // Character offsets become units, and an end of -1 reaches the end of the text.
    t->replaceAccessibleText(unitsOf(text, start), unitsOf(text, end), u"");
}

void editableInterfaceInit(AtkEditableTextIface* iface) {
    iface->set_text_contents = editSetContents;
    iface->insert_text = editInsert;
    iface->delete_text = editDelete;
}

// --- AtkValue -----------------------------------------------------------------------------------

void valueAndText(AtkValue* object, gdouble* value, gchar** text) {
    auto c = componentOf(object);
    const auto v = c ? c->accessibleValue() : std::nullopt;
    if (value) *value = v ? v->current : 0;
    // No text form is offered, only the number.
    if (text) *text = nullptr;
}

AtkRange* valueRange(AtkValue* object) {
    auto c = componentOf(object);
    const auto v = c ? c->accessibleValue() : std::nullopt;
    // Null when the component has no value.
    return v ? atk_range_new(v->minimum, v->maximum, nullptr) : nullptr;
}

void setDouble(GValue* out, double d) {
    // The GValue is set up as a double before it is filled.
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, d);
}

void valueCurrent(AtkValue* object, GValue* out) {
    gdouble v = 0;
    valueAndText(object, &v, nullptr);
    setDouble(out, v);
}

void valueMinimum(AtkValue* object, GValue* out) {
    auto c = componentOf(object);
    const auto v = c ? c->accessibleValue() : std::nullopt;
    setDouble(out, v ? v->minimum : 0);
}

void valueMaximum(AtkValue* object, GValue* out) {
    auto c = componentOf(object);
    const auto v = c ? c->accessibleValue() : std::nullopt;
    setDouble(out, v ? v->maximum : 0);
}

void valueInterfaceInit(AtkValueIface* iface) {
    iface->get_value_and_text = valueAndText;
    iface->get_range = valueRange;
    // The older per-value getters are filled too, with the deprecation warnings silenced.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    iface->get_current_value = valueCurrent;
    iface->get_minimum_value = valueMinimum;
    iface->get_maximum_value = valueMaximum;
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// --- Type definitions ---------------------------------------------------------------------------

G_DEFINE_TYPE_WITH_CODE(CwNode, cw_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, componentInterfaceInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, actionInterfaceInit))

void cw_node_init(CwNode* self) {
    // Every node object gets its own Node from the start.
    self->node = new Node;
}

void cwNodeFinalize(GObject* object) {
    // Deleting the Node also releases its share of the Link.
    delete nodeOf(object);
    G_OBJECT_CLASS(cw_node_parent_class)->finalize(object);
}

// The AtkObject callbacks are set here, and the subtypes inherit them.
void cw_node_class_init(CwNodeClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = cwNodeFinalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = nodeName;
    atk->get_description = nodeDescription;
    atk->get_role = nodeRole;
    atk->get_parent = nodeParent;
    atk->get_n_children = nodeChildCount;
    atk->ref_child = nodeChild;
    atk->get_index_in_parent = nodeIndexInParent;
    atk->ref_state_set = nodeStates;
}

// Text nodes add reading, caret and selection, plus editing.
G_DEFINE_TYPE_WITH_CODE(CwTextNode, cw_text_node, cw_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, textInterfaceInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, editableInterfaceInit))

void cw_text_node_init(CwTextNode*) {}
void cw_text_node_class_init(CwTextNodeClass*) {}

// Value nodes add the value interface.
G_DEFINE_TYPE_WITH_CODE(CwValueNode, cw_value_node, cw_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, valueInterfaceInit))

void cw_value_node_init(CwValueNode*) {}
void cw_value_node_class_init(CwValueNodeClass*) {}

// The area's own accessible: GTK's widget accessible with the tree's top level as children.
G_DEFINE_TYPE(CwAreaAccessible, cw_area_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)

Link* linkOfAccessible(AtkObject* object) {
    // This accessible belongs only to CwArea widgets, so the cast holds. link is null once the
    // tree is gone.
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    return widget ? reinterpret_cast<CwArea*>(widget)->link : nullptr;
}

std::shared_ptr<UIComponent> rootOf(const Link& link) {
    auto host = link.host.lock();
    // Without a host there is no root, and the area shows no children.
    return host ? std::static_pointer_cast<UIComponent>(host->root()) : nullptr;
}

gint areaChildCount(AtkObject* object) {
    Link* link = linkOfAccessible(object);
    auto root = link ? rootOf(*link) : nullptr;
    if (!root) return 0;
    // Reading the count sets the baseline that top-level announcements compare against.
    link->areaChildren = weakList(root->accessibleChildren());
    link->areaChildrenKnown = true;
    return gint(link->areaChildren.size());
}

AtkObject* areaChild(AtkObject* object, gint index) {
    Link* link = linkOfAccessible(object);
    auto root = link ? rootOf(*link) : nullptr;
    if (!root || index < 0) return nullptr;
    // The list is read afresh on each call instead of from areaChildren.
    const auto children = root->accessibleChildren();
    if (size_t(index) >= children.size()) return nullptr;
    // shared_from_this gives the new node its own share of the Link.
    return ATK_OBJECT(g_object_ref(objectOf(*children[size_t(index)], link->shared_from_this())));
}

const gchar* areaName(AtkObject* object) {
    // When the widget has no name, a fixed program name is reported.
    const gchar* name = ATK_OBJECT_CLASS(cw_area_accessible_parent_class)->get_name(object);
    return name && *name ? name : "Cratewright";
}

void cw_area_accessible_init(CwAreaAccessible*) {}

void cw_area_accessible_class_init(CwAreaAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = areaChildCount;
    atk->ref_child = areaChild;
    atk->get_name = areaName;
}

G_DEFINE_TYPE(CwArea, cw_area, GTK_TYPE_DRAWING_AREA)

void cw_area_init(CwArea* self) {
    self->link = nullptr;
}

void cw_area_class_init(CwAreaClass* klass) {
    // Instances of the area get the custom accessible type above.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), cw_area_accessible_get_type());
    gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), ATK_ROLE_PANEL);
}

}  // namespace

AccessibleTree::AccessibleTree(const std::shared_ptr<ui::UI>& host)
    : link_(std::make_shared<Link>()) {
    link_->host = host;
    area_ = GTK_WIDGET(g_object_new(cw_area_get_type(), nullptr));
    // Takes ownership of the widget's floating reference, so the tree holds it until its
    // destructor.
    g_object_ref_sink(area_);
    // The area borrows the Link and the tree keeps it, so the pointer stays valid until the
    // destructor clears it.
    reinterpret_cast<CwArea*>(area_)->link = link_.get();
    link_->area = area_;
    // The slot captures this, so it is disconnected first in the destructor.
    changes_ = host->onAccessibleChanged.connect(
        [this](UIComponent& component, AccessibleChange change) { changed(component, change); });
}

AccessibleTree::~AccessibleTree() {
    // Disconnect first, so no change arrives while teardown is under way.
    changes_.disconnect();
    link_->alive = false;
    // Nodes that tools still hold then answer extents and focus without the area.
    link_->area = nullptr;
    // The area's accessible then reports no children.
    reinterpret_cast<CwArea*>(area_)->link = nullptr;
    g_object_unref(area_);
}

void AccessibleTree::changed(UIComponent& component, AccessibleChange change) {
    // Children are resolved to the exposed owner of the list. Other changes go to the component's
    // own object.
    if (change == AccessibleChange::Children) {
        // The exposed component whose children these are: this one, or the nearest exposed
        // ancestor, or the area for the top level.
        UIComponent::Ptr owner = component.accessiblyExposed() ? component.shared_from_this()
                                                               : component.accessibleParent();
        // A missing owner, or one without a parent, means the top level, which hangs under the
        // area.
        if (!owner || !owner->parent()) {
            auto root = rootOf(*link_);
            AtkObject* area = areaObject(*link_);
            // Nothing is announced until a tool has read the area's children.
            if (root && area && link_->areaChildrenKnown)
                announceChildren(area, link_->areaChildren, root->accessibleChildren(), link_);
            return;
        }
        AtkObject* object = existingObject(*owner);
        // Nothing is announced when the owner has no object or its children were never read, since
        // the tool has no list to update.
        if (!object || !nodeOf(object)->childrenKnown) return;
        announceChildren(object, nodeOf(object)->children, owner->accessibleChildren(), link_);
        return;
    }
    AtkObject* object = existingObject(component);
    if (!object) return;
    Node* node = nodeOf(object);
    switch (change) {
        case AccessibleChange::Name:
            g_object_notify(G_OBJECT(object), "accessible-name");
            break;
        case AccessibleChange::Description:
            g_object_notify(G_OBJECT(object), "accessible-description");
            break;
        case AccessibleChange::Value:
            g_object_notify(G_OBJECT(object), "accessible-value");
            // value-changed is sent only when the object implements the value interface.
            if (auto v = component.accessibleValue(); v && ATK_IS_VALUE(object))
                g_signal_emit_by_name(object, "value-changed", v->current, nullptr);
            break;
        case AccessibleChange::States: {
            const uint32_t now = currentStates(component);
            // For example, last told 0b101 and now 0b110 give flipped 0b011, and each flipped
            // bit's states are announced.
            const uint32_t flipped = now ^ node->states;
            node->states = now;
            for (const auto& m : kStates)
                if (flipped & m.bit)
                    atk_object_notify_state_change(object, m.state, (now & m.bit) != 0);
            break;
        }
        case AccessibleChange::Text: {
            auto* text = component.accessibleText();
            if (!text || !ATK_IS_TEXT(object)) break;
            const std::u16string before = node->text;
            const std::u16string after = text->accessibleTextContent();
            node->text = after;
            // The common prefix and the common suffix are measured in units. The suffix may not
            // run into the prefix.
            size_t prefix = 0;
            while (prefix < before.size() && prefix < after.size() &&
                   before[prefix] == after[prefix])
                ++prefix;
            size_t suffix = 0;
            while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
                   before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
                ++suffix;
            // For example, "cart" to "cat" gives prefix 2 and suffix 1, so "r" is removed at
            // character 2 and nothing is added.
            const gint at = charsBefore(before, prefix);
            const std::u16string removed = before.substr(prefix, before.size() - prefix - suffix);
            const std::u16string added = after.substr(prefix, after.size() - prefix - suffix);
            // The removal is sent before the insertion, so a replacement arrives as delete then
            // insert at the same place.
            if (!removed.empty())
                g_signal_emit_by_name(object, "text-remove", at,
                                      charsBefore(removed, removed.size()),
                                      base::toUtf8(removed).c_str());
            if (!added.empty())
                g_signal_emit_by_name(object, "text-insert", at, charsBefore(added, added.size()),
                                      base::toUtf8(added).c_str());
            break;
        }
        case AccessibleChange::Caret:
            if (auto* text = component.accessibleText(); text && ATK_IS_TEXT(object)) {
                // The caret is sent in characters.
                g_signal_emit_by_name(
                    object, "text-caret-moved",
                    charsBefore(text->accessibleTextContent(), size_t(text->accessibleCaret())));
                // A selection change is sent with every caret move.
                g_signal_emit_by_name(object, "text-selection-changed");
            }
            break;
        case AccessibleChange::Children:
            // Handled at the top of the method. This case only completes the switch.
            break;
    }
}

}  // namespace cw::platform::gtk
