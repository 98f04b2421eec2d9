/*
 * Connects a toolkit-neutral UI host to a GTK 3 top-level window, and checks that a graphical
 * session exists before GTK starts. Native holds all of a window's GTK state. open builds a
 * vertical box with the menu bar above a drawing area from AccessibleTree, wires host signals
 * (size, repaint, cursor, validation) and GTK signals to Native, and starts a periodic timer. The
 * host marks regions pending, and draw paints only those into a device-pixel buffer before cairo
 * copies it to the screen. Input arrives in logical pixels, is turned into device pixels and goes
 * to WindowInput. destroy undoes the wiring in order and parks Native in retired_.
 */
#include "platform/gtk/GtkUIWindow.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/TextConversion.h"
#include "graphics/Canvas.h"
#include "graphics/Region.h"
#include "graphics/Surface.h"
#include "log/Log.h"
#include "platform/gtk/AccessibleTree.h"
#include "platform/gtk/Dialogs.h"
#include "platform/gtk/HelpDialogs.h"
#include "platform/gtk/KeyMapping.h"
#include "platform/gtk/RecentFiles.h"
#include "platform/gtk/MenuBar.h"
#include "platform/shell/FileManager.h"
#include "ui/core/Cursor.h"
#include "ui/core/UI.h"
#include "ui/core/UIRoot.h"
#include "ui/core/WindowInput.h"
#include "ui/resources/EmbeddedFiles.h"

namespace cw::platform::gtk {

// Prints a message to stderr and returns false when neither DISPLAY nor WAYLAND_DISPLAY holds a
// value, or when gtk_init_check cannot open the display; returns true once GTK is initialised and
// the dark theme preference is set.
bool initialiseToolkit() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts the same as an unset one.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        std::fprintf(
            stderr,
            "cratewright: needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set); use cratewright-cli on a text console.\n");
        return false;
    }
    g_set_prgname("cratewright");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "cratewright: cannot open the graphical session's display.\n");
        return false;
    }
    // After initialisation, which would set the class from the program name capitalised; the
    // desktop file matches "cratewright".
    gdk_set_program_class("cratewright");
    // The program draws itself dark; the menu bar and dialogs match it.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    return true;
}

namespace {

// Period of the onTimer tick in milliseconds, as g_timeout_add takes it.
constexpr guint kTimerInterval = 20;
// Validation runs before GTK redraws, so a frame shows the layout of the same turn.
constexpr int kValidatePriority = G_PRIORITY_HIGH_IDLE + 10;

// Maps a cursor shape to a name that gdk_cursor_new_from_name accepts; Arrow and any shape not
// listed give "default".
const char* cursorName(ui::Cursor::Shape shape) {
    using Shape = ui::Cursor::Shape;
    switch (shape) {
        case Shape::Hand:
            return "pointer";
        case Shape::Text:
            return "text";
        case Shape::Crosshair:
            return "crosshair";
        case Shape::Move:
            return "move";
        case Shape::ResizeNeSw:
            return "nesw-resize";
        case Shape::ResizeNwSe:
            return "nwse-resize";
        case Shape::ResizeEw:
            return "ew-resize";
        case Shape::ResizeNs:
            return "ns-resize";
        default:
            return "default";
    }
}

// Turns a GDK button number into the host's button; any number not listed gives None.
ui::MouseEvent::Button buttonOf(guint button) {
    using Button = ui::MouseEvent::Button;
    switch (button) {
        case 1:
            return Button::Left;
        case 2:
            return Button::Middle;
        case 3:
            return Button::Right;
        case 8:
            return Button::Extra1;
        case 9:
            return Button::Extra2;
        default:
            return Button::None;
    }
}

}  // namespace

// All GTK-side state of one open window. A pointer to it is the user data of every signal handler,
// idle or timeout source and host connection; destroy removes each of these before the widgets go.
struct GtkUIWindow::Native {
    // The GtkUIWindow that opened this state; handlers reach its signals and destroy through it.
    GtkUIWindow* owner = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    // Makes the area and shows the component tree to assistive tools.
    std::unique_ptr<AccessibleTree> accessibleTree;
    std::unique_ptr<MenuBar> menuBar;
    std::shared_ptr<ui::UI> host;
    std::unique_ptr<ui::WindowInput> input;
    ui::WindowOptions options;
    // Device-pixel image the host paints into; draw hands its memory to cairo as ARGB32, so its
    // stride and layout must match that format.
    graphics::Surface buffer{0, 0};
    graphics::Region pending;  // device pixels the host has still to paint into the buffer
    std::shared_ptr<const ui::Cursor> cursor;
    bool cursorHidden = false;
    // -1 means no request applied yet, so the next applyMinimumSize always sets one; scaleChanged
    // resets both to -1.
    int minimumWidth = -1, minimumHeight = -1;  // applied size request, logical pixels
    // GLib source id of the tick timer, 0 once removed.
    guint timer = 0;
    // Id of the queued idle validation, 0 when none is queued; scheduleValidation uses it to queue
    // at most one.
    guint validateSource = 0;
    GtkIMContext* im = nullptr;
    std::vector<base::ScopedConnection> connections;
    // Set first thing in destroy; validated, keyPressed and the widget's destroy handler check it
    // so none of them acts on a window being torn down.
    bool destroying = false;
    GdkRectangle imCaret{-1, -1, 0, 0};  // last caret place given to the input method
    guint dropTime = 0;                  // of a drop that waits for the drag's file list
    // Id of the idle source that settles a drag leave, 0 when none is queued.
    guint leaveSource = 0;

    // Device pixels per logical pixel, never below 1, and 1 before the area exists.
    int factor() const { return area ? std::max(1, gtk_widget_get_scale_factor(area)) : 1; }
    // Logical pixels to device pixels: (10.5, 3) at factor 2 gives (21, 6).
    graphics::Point pixel(double x, double y) const {
        const int f = factor();
        return {float(x * f), float(y * f)};
    }

    // WindowInput validates the host; it was built in open with a callback that runs validated
    // afterwards.
    void validate() {
        if (input) input->validate();
    }

    // The window follows each validation of the host.
    void validated() {
        if (destroying) return;
        applyMinimumSize();
        placeInputMethodCandidates();
    }

    // Tells the input method where the caret of the focused text field is, so its candidate
    // window opens beside the text being typed.
    void placeInputMethodCandidates() {
        const auto focused = host->focused();
        const auto caret = focused ? focused->textInputCaret() : std::nullopt;
        if (!caret || !area) return;
        // Converts host units to logical pixels: host units times the host's scale give device
        // pixels, divided by the factor give logical pixels. At scale 1.5 and factor 1 a caret
        // left of 10.4 becomes floor(15.6) = 15.
        const float k = host->scale() / float(factor());
        // The origin rounds down and the size rounds up, each at least 1, so a caret of zero width
        // still gives a rectangle the input method accepts.
        GdkRectangle where{int(std::floor(caret->left * k)), int(std::floor(caret->top * k)),
                           std::max(1, int(std::ceil(caret->width() * k))),
                           std::max(1, int(std::ceil(caret->height() * k)))};
        // An unchanged rectangle is not sent again, so the input method is not told on every
        // validation.
        if (where.x == imCaret.x && where.y == imCaret.y && where.width == imCaret.width &&
            where.height == imCaret.height)
            return;
        imCaret = where;
        gtk_im_context_set_cursor_location(im, &where);
    }

    // Requests made while one idle validation is queued are merged into it; without a host nothing
    // is queued.
    void scheduleValidation() {
        if (validateSource || !host) return;
        validateSource = g_idle_add_full(
            kValidatePriority,
            [](gpointer data) {
                auto* self = static_cast<Native*>(data);
                // The id is cleared before validating, so a request made during the validation
                // queues a fresh pass instead of being lost.
                self->validateSource = 0;
                self->validate();
                return gboolean(G_SOURCE_REMOVE);
            },
            this, nullptr);
    }

    // The root's minimum size becomes the drawing area's size request in logical pixels.
    void applyMinimumSize() {
        // A root minimum of 300×200 host units at scale 1.5 and factor 1 gives a request of
        // 450×300 logical pixels; rounding up keeps the root from being cut by a fraction.
        const auto& root = host->root();
        const float toLogical = host->scale() / float(factor());
        const int width = int(std::ceil(root->minimumSize().width * toLogical));
        const int height = int(std::ceil(root->minimumSize().height * toLogical));
        if (width == minimumWidth && height == minimumHeight) return;
        minimumWidth = width;
        minimumHeight = height;
        // The request never goes below 1 in either direction.
        gtk_widget_set_size_request(area, std::max(width, 1), std::max(height, 1));
    }

    // A new size replaces the surface, whose contents are then lost, so the whole area is marked
    // pending; the same size keeps buffer and pending as they are.
    void resizeBuffer(int width, int height) {
        if (width == buffer.width() && height == buffer.height()) return;
        buffer = graphics::Surface(width, height);
        pending = graphics::Region(graphics::IRect{0, 0, width, height});
    }

    // The host asks for repainting: its pixels are redrawn into the buffer at the next frame.
    void invalidatePixels(const graphics::Region& region) {
        // Device rectangles become logical ones with left and top rounded down and right and
        // bottom rounded up, so every touched device pixel is redrawn. At factor 2 a rect from 3
        // to 7 queues logical x 1, width 3, which covers device 2 to 8.
        pending.unite(region);
        const int f = factor();
        for (const auto& r : region.rects())
            gtk_widget_queue_draw_area(area, r.left / f, r.top / f,
                                       (r.right + f - 1) / f - r.left / f,
                                       (r.bottom + f - 1) / f - r.top / f);
    }

    // The host's size changed: the window follows so that the drawing area has the host's size.
    void followHostSize(graphics::Size pixelSize) {
        // Before the area is realised there is no allocation to compare, so nothing is resized.
        if (!gtk_widget_get_realized(area)) return;
        const int f = factor();
        const int width = int(std::lround(pixelSize.width)) / f;
        const int height = int(std::lround(pixelSize.height)) / f;
        const int areaWidth = gtk_widget_get_allocated_width(area);
        const int areaHeight = gtk_widget_get_allocated_height(area);
        if (width == areaWidth && height == areaHeight) return;
        int windowWidth, windowHeight;
        gtk_window_get_size(GTK_WINDOW(window), &windowWidth, &windowHeight);
        // The window's size minus the area's is the space around the area, such as the menu bar;
        // it is kept. A window of 800×630 with an area of 800×600 and a host wanting 1000×700
        // logical becomes 1000×730.
        gtk_window_resize(GTK_WINDOW(window), std::max(1, windowWidth - areaWidth + width),
                          std::max(1, windowHeight - areaHeight + height));
    }

    void applyCursor() {
        GdkWindow* gdkWindow = gtk_widget_get_window(area);
        if (!gdkWindow) return;
        // A hidden cursor uses the "none" name; with no cursor from the host the Arrow shape
        // applies.
        const char* name =
            cursorHidden ? "none" : cursorName(cursor ? cursor->shape() : ui::Cursor::Shape::Arrow);
        GdkCursor* gdkCursor = gdk_cursor_new_from_name(gdk_window_get_display(gdkWindow), name);
        gdk_window_set_cursor(gdkWindow, gdkCursor);
        if (gdkCursor) g_object_unref(gdkCursor);
    }

    void draw(cairo_t* cr) {
        // Nothing is drawn until a buffer of nonzero width exists, so the first frames before
        // allocation leave the area as GTK paints it.
        if (!buffer.isValid() || buffer.width() == 0) return;
        if (!pending.isEmpty() && host) {
            // Pending is moved out and reset before painting, so repaint requests made during
            // host->paint gather for the next frame instead of being cleared.
            graphics::Region region = std::move(pending);
            pending = graphics::Region();
            // Regions queued before a shrink may reach past the buffer; they are clipped to it.
            region.intersect(graphics::IRect{0, 0, buffer.width(), buffer.height()});
            graphics::Canvas canvas(buffer);
            host->paint(canvas, region);
        }
        // The buffer is at device pixels: with the device scale set, GTK copies it 1:1.
        cairo_surface_t* pixels =
            cairo_image_surface_create_for_data(buffer.mutableData(), CAIRO_FORMAT_ARGB32,
                                                buffer.width(), buffer.height(), buffer.stride());
        // With the device scale equal to the factor, cairo treats the buffer's device pixels as
        // 1/factor logical units, so placing it at 0,0 fills the area exactly.
        cairo_surface_set_device_scale(pixels, factor(), factor());
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_paint(cr);
        // The cairo surface only wraps the buffer's memory without copying; destroying it leaves
        // the buffer intact.
        cairo_surface_destroy(pixels);
    }

    // Takes the area's logical allocation. Only a resizable window pushes it into the root; a
    // fixed one keeps the root's own size while the buffer still follows the allocation. At
    // 400×300 logical, factor 2 and host scale 2, the root becomes 400×300 and the buffer 800×600.
    void allocated(int width, int height) {
        if (!host) return;
        const int f = factor();
        if (options.resizable)
            host->root()->setSize(float(width * f) / host->scale(),
                                  float(height * f) / host->scale());
        resizeBuffer(width * f, height * f);
        // Layout runs at once so the redraw queued next shows the new size.
        validate();
        gtk_widget_queue_draw(area);
    }

    // The host's DPI scale follows the window's factor; the minimum size is reapplied because its
    // logical value depends on the factor, and the current allocation is replayed to rebuild the
    // buffer at the new device size.
    void scaleChanged() {
        if (!host) return;
        host->setDpiScale(float(factor()));
        minimumWidth = minimumHeight = -1;
        allocated(gtk_widget_get_allocated_width(area), gtk_widget_get_allocated_height(area));
    }

    void modifiersFrom(guint state) { input->modifiersChanged(modifiersFromState(state)); }

    // The toolkit's code for the key; with a non-Latin group active, the key's Latin letter.
    static int32_t keyCodeOf(const GdkEventKey* event) {
        GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
        return keyCodeFromEvent(event->keyval, event->hardware_keycode, event->group,
                                [keymap](uint16_t keycode, int group) {
                                    guint keyval = 0;
                                    gdk_keymap_translate_keyboard_state(
                                        keymap, keycode, GdkModifierType(0), group, &keyval,
                                        nullptr, nullptr, nullptr);
                                    return uint32_t(keyval);
                                });
    }

    bool keyPressed(GdkEventKey* event) {
        // GDK's event state holds the modifiers from before this key, so modifiersAfterKey adds or
        // removes the key itself before the host sees it.
        input->modifiersChanged(modifiersAfterKey(event->state, event->keyval, true));
        const ui::KeyOutcome outcome = input->keyDown(keyCodeOf(event));
        if (destroying) return true;  // the key closed the window
        // Returning true stops GTK's own handling, including the menu bar's mnemonics and
        // accelerators.
        bool handled = outcome != ui::KeyOutcome::Unhandled;
        // Characters come through the input method, also for keys the host took, so dead keys,
        // compose sequences and input methods work; a key that chose a menu item types nothing.
        if (outcome != ui::KeyOutcome::Shortcut && gtk_im_context_filter_keypress(im, event))
            handled = true;
        // F10 and Alt with a letter are left to GTK when nothing took them, so the menu bar
        // opens by keyboard (Alt+F the File menu); Alt alone shows the menus' underlines.
        return handled || !leftToMenuBar(event);
    }

    // True for F10, either Alt key, or a key with Alt held and Ctrl not held; Shift may be held
    // too. Alt+Shift+F is left to the menu bar, Ctrl+Alt+F is not.
    static bool leftToMenuBar(const GdkEventKey* event) {
        const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
        const bool altKey = event->keyval == GDK_KEY_Alt_L || event->keyval == GDK_KEY_Alt_R;
        const bool altOnly = (mods & GDK_MOD1_MASK) != 0 && (mods & GDK_CONTROL_MASK) == 0;
        return event->keyval == GDK_KEY_F10 || altKey || altOnly;
    }

    bool keyReleased(GdkEventKey* event) {
        // Releases also pass through the input method, which may need them to finish a sequence,
        // and always reach the host.
        input->modifiersChanged(modifiersAfterKey(event->state, event->keyval, false));
        gtk_im_context_filter_keypress(im, event);
        input->keyUp(keyCodeOf(event));
        // GTK hides the menus' underlines again on Alt's release.
        return event->keyval != GDK_KEY_Alt_L && event->keyval != GDK_KEY_Alt_R;
    }

    // The input method's UTF-8 text reaches the host as UTF-16 characters.
    void committed(const char* text) { input->characters(base::toUtf16(text)); }

    // Touch screens and pens never lock the pointer; the host is told where input comes from.
    void notePointerSource(GdkEvent* event) {
        GdkDevice* device = gdk_event_get_source_device(event);
        // Events with no source device count as mouse input.
        const GdkInputSource source = device ? gdk_device_get_source(device) : GDK_SOURCE_MOUSE;
        const bool touchOrPen = source == GDK_SOURCE_TOUCHSCREEN || source == GDK_SOURCE_PEN ||
                                source == GDK_SOURCE_ERASER;
        host->setPointerSource(touchOrPen ? ui::MouseEvent::PointerSource::TouchOrPen
                                          : ui::MouseEvent::PointerSource::Mouse);
    }

    void pointerMoved(double x, double y, guint state) {
        modifiersFrom(state);
        input->pointerMove(pixel(x, y));
    }

    void buttonPressed(GdkEventButton* event) {
        // A triple click also arrives as a plain press before GDK_3BUTTON_PRESS, and that press
        // already went on as buttonDown, so the extra event is dropped.
        if (event->type == GDK_3BUTTON_PRESS) return;
        // A click gives the drawing area keyboard focus when it lacks it.
        if (!gtk_widget_has_focus(area)) gtk_widget_grab_focus(area);
        notePointerSource(reinterpret_cast<GdkEvent*>(event));
        modifiersFrom(event->state);
        // GDK reports the second press of a double click as a press, then the double click.
        if (event->type == GDK_2BUTTON_PRESS)
            input->doubleClick(buttonOf(event->button), pixel(event->x, event->y));
        else
            input->buttonDown(buttonOf(event->button), pixel(event->x, event->y));
    }

    void buttonReleased(GdkEventButton* event) {
        modifiersFrom(event->state);
        input->buttonUp(buttonOf(event->button));
    }

    void scrolled(GdkEventScroll* event) {
        modifiersFrom(event->state);
        // The toolkit counts notches away from the user as positive, as wheel mice report them.
        switch (event->direction) {
            case GDK_SCROLL_UP:
                input->wheel(0, 1);
                break;
            case GDK_SCROLL_DOWN:
                input->wheel(0, -1);
                break;
            case GDK_SCROLL_LEFT:
                input->wheel(-1, 0);
                break;
            case GDK_SCROLL_RIGHT:
                input->wheel(1, 0);
                break;
            // Smooth deltas are positive downward and rightward; dy is negated to fit the notch
            // convention above, so dy 1.5 becomes wheel(0, -1.5). An event with both deltas zero
            // is not passed on.
            case GDK_SCROLL_SMOOTH: {
                double dx = 0, dy = 0;
                gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy);
                if (dx != 0 || dy != 0) input->wheel(float(dx), float(-dy));
                break;
            }
        }
    }

    // --- File drops: GTK's drag events go to the toolkit's file drag; the file list is fetched
    // when the drag first needs it.
    void answerDrag(GdkDragContext* context, const ui::DragReply& reply, guint time) {
        const bool copy = reply.effect == ui::DropEffect::Copy;
        if (reply.fetchFiles)
            gtk_drag_get_data(area, context, gdk_atom_intern_static_string("text/uri-list"), time);
        switch (reply.progress) {
            case ui::DragProgress::Moving:
                gdk_drag_status(context, copy ? GDK_ACTION_COPY : GdkDragAction(0), time);
                break;
            case ui::DragProgress::DropWaiting:
            case ui::DragProgress::Gone:
                break;
            case ui::DragProgress::Dropped:
                // The drop's own time is used, since this reply may come from a later data event
                // that carries another time.
                gtk_drag_finish(context, copy, FALSE, dropTime);
                break;
        }
    }

    void dragMotion(GdkDragContext* context, int x, int y, guint time) {
        // A source that offers no text/uri-list gets no action and is not passed to the host.
        if (gtk_drag_dest_find_target(area, context, nullptr) == GDK_NONE) {
            gdk_drag_status(context, GdkDragAction(0), time);  // no file list offered
            return;
        }
        answerDrag(context, input->dragMove(pixel(x, y)), time);
    }

    void dragDataReceived(GdkDragContext* context, GtkSelectionData* data, guint time) {
        std::vector<std::filesystem::path> files;
        // Each URI becomes a local path; URIs that g_filename_from_uri cannot turn into one are
        // skipped, and with no URI list at all the host gets an empty list.
        if (gchar** uris = gtk_selection_data_get_uris(data)) {
            for (gchar** uri = uris; *uri; ++uri) {
                if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
                    files.emplace_back(path);
                    g_free(path);
                }
            }
            g_strfreev(uris);
        }
        answerDrag(context, input->dragFiles(std::move(files)), time);
    }

    // GTK reports a leave before every drop, so the leave is acted on only when no drop follows
    // in the same turn of the loop.
    void dragLeave() {
        // The host hears of the leave at once; only settleDragLeave waits for the idle, and an
        // idle already queued is reused.
        input->dragLeave();
        if (leaveSource) return;
        leaveSource = g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) {
                auto* self = static_cast<Native*>(data);
                self->leaveSource = 0;
                self->input->settleDragLeave();
                return gboolean(G_SOURCE_REMOVE);
            },
            this, nullptr);
    }

    void dragDrop(GdkDragContext* context, int x, int y, guint time) {
        // Kept so answerDrag can finish the drop with this time once the file list arrives.
        dropTime = time;
        answerDrag(context, input->drop(pixel(x, y)), time);
    }
};

GtkUIWindow::GtkUIWindow() = default;

GtkUIWindow::~GtkUIWindow() {
    // destroy returns at once when the window was already destroyed.
    destroy();
}

namespace {

using Native = GtkUIWindow::Native;

Native* nativeOf(gpointer data) {
    return static_cast<Native*>(data);
}

// Every handler gets n as its data, which lets destroy disconnect all of them by that match.
// Keyboard and focus handlers sit on the top-level window, pointer, drawing and drag handlers on
// the area.
void connectWindowSignals(Native* n) {
    g_signal_connect(n->window, "delete-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                         Native* self = nativeOf(data);
                         self->owner->onCloseRequested.emit(*self->owner);
                         // TRUE keeps GTK from destroying the window; closing is left to whoever
                         // listens to onCloseRequested.
                         return gboolean(TRUE);
                     }),
                     n);
    g_signal_connect(n->window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         Native* self = nativeOf(data);
                         // The window is cleared first so destroy does not destroy it a second
                         // time; when GTK destroyed it from outside, owner->destroy then runs the
                         // rest of the cleanup.
                         self->window = nullptr;
                         if (!self->destroying) self->owner->destroy();
                     }),
                     n);
    g_signal_connect(n->area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer data) {
                         nativeOf(data)->draw(cr);
                         return gboolean(TRUE);
                     }),
                     n);
    g_signal_connect(n->area, "size-allocate",
                     G_CALLBACK(+[](GtkWidget*, GdkRectangle* allocation, gpointer data) {
                         nativeOf(data)->allocated(allocation->width, allocation->height);
                     }),
                     n);
    g_signal_connect(
        n->area, "notify::scale-factor",
        G_CALLBACK(+[](GObject*, GParamSpec*, gpointer data) { nativeOf(data)->scaleChanged(); }),
        n);
    // The input method and the cursor both need the area's GdkWindow, which only exists from
    // realisation on.
    g_signal_connect(n->area, "realize", G_CALLBACK(+[](GtkWidget* area, gpointer data) {
                         Native* self = nativeOf(data);
                         gtk_im_context_set_client_window(self->im, gtk_widget_get_window(area));
                         self->applyCursor();
                     }),
                     n);
    g_signal_connect(n->area, "unrealize", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         gtk_im_context_set_client_window(nativeOf(data)->im, nullptr);
                     }),
                     n);
    g_signal_connect(n->window, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer data) {
                         // The result decides whether GTK goes on to the menu bar's keyboard
                         // handling.
                         return gboolean(nativeOf(data)->keyPressed(e));
                     }),
                     n);
    g_signal_connect(n->window, "key-release-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer data) {
                         return gboolean(nativeOf(data)->keyReleased(e));
                     }),
                     n);
    g_signal_connect(n->im, "commit", G_CALLBACK(+[](GtkIMContext*, gchar* text, gpointer data) {
                         nativeOf(data)->committed(text);
                     }),
                     n);
    g_signal_connect(n->window, "focus-in-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                         Native* self = nativeOf(data);
                         gtk_im_context_focus_in(self->im);
                         self->input->focusGained();
                         // FALSE lets GTK's own focus handling run as well.
                         return gboolean(FALSE);
                     }),
                     n);
    g_signal_connect(n->window, "focus-out-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                         Native* self = nativeOf(data);
                         gtk_im_context_focus_out(self->im);
                         self->input->focusLost();
                         return gboolean(FALSE);
                     }),
                     n);
    g_signal_connect(n->area, "motion-notify-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventMotion* e, gpointer data) {
                         nativeOf(data)->notePointerSource(reinterpret_cast<GdkEvent*>(e));
                         nativeOf(data)->pointerMoved(e->x, e->y, e->state);
                         return gboolean(TRUE);
                     }),
                     n);
    g_signal_connect(n->area, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer data) {
                         nativeOf(data)->buttonPressed(e);
                         return gboolean(TRUE);
                     }),
                     n);
    g_signal_connect(n->area, "button-release-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer data) {
                         nativeOf(data)->buttonReleased(e);
                         return gboolean(TRUE);
                     }),
                     n);
    // Another grab (a menu, a dialog) took the pointer: the component holding it loses it.
    g_signal_connect(n->area, "grab-broken-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventGrabBroken*, gpointer data) {
                         nativeOf(data)->input->captureLost();
                         // FALSE lets other handlers of the broken grab run as well.
                         return gboolean(FALSE);
                     }),
                     n);
    g_signal_connect(n->area, "scroll-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventScroll* e, gpointer data) {
                         nativeOf(data)->scrolled(e);
                         return gboolean(TRUE);
                     }),
                     n);
    g_signal_connect(n->area, "leave-notify-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventCrossing* e, gpointer data) {
                         // Leaving into a child window or through a grab is no leave for the user.
                         if (e->mode == GDK_CROSSING_NORMAL && e->detail != GDK_NOTIFY_INFERIOR)
                             nativeOf(data)->input->pointerLeave();
                         return gboolean(FALSE);
                     }),
                     n);

    // Only file lists are accepted, and only as copies; GtkDestDefaults(0) turns off GTK's
    // automatic status, highlight and drop handling, so the handlers below do all of it.
    static const GtkTargetEntry uriList = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_dest_set(n->area, GtkDestDefaults(0), &uriList, 1, GDK_ACTION_COPY);
    g_signal_connect(
        n->area, "drag-motion",
        G_CALLBACK(+[](GtkWidget*, GdkDragContext* c, gint x, gint y, guint t, gpointer data) {
            nativeOf(data)->dragMotion(c, x, y, t);
            // TRUE tells GTK the point is a drop zone whose status has been given.
            return gboolean(TRUE);
        }),
        n);
    g_signal_connect(n->area, "drag-leave",
                     G_CALLBACK(+[](GtkWidget*, GdkDragContext*, guint, gpointer data) {
                         nativeOf(data)->dragLeave();
                     }),
                     n);
    g_signal_connect(
        n->area, "drag-drop",
        G_CALLBACK(+[](GtkWidget*, GdkDragContext* c, gint x, gint y, guint t, gpointer data) {
            nativeOf(data)->dragDrop(c, x, y, t);
            return gboolean(TRUE);
        }),
        n);
    g_signal_connect(
        n->area, "drag-data-received",
        G_CALLBACK(+[](GtkWidget*, GdkDragContext* c, gint, gint, GtkSelectionData* d, guint,
                       guint t, gpointer data) { nativeOf(data)->dragDataReceived(c, d, t); }),
        n);
}

}  // namespace

// Does nothing when already open or when host is null. Steps run in order: state and input,
// widgets, scale and layout, default size, host connections, GTK signals, timer, then attaching to
// the host and showing.
void GtkUIWindow::open(const ui::WindowOptions& options, std::shared_ptr<ui::UI> host) {
    if (native_ || !host) return;
    native_ = std::make_unique<Native>();
    Native* n = native_.get();
    n->owner = this;
    n->host = host;
    n->options = options;
    n->input = std::make_unique<ui::WindowInput>(host, [n] { n->validated(); });
    // Keys nobody took are matched against the window's menu; with no menu set, nothing matches.
    n->input->setShortcutFallback([this](int32_t modifiers, int32_t keyCode) {
        return menu_ && ui::matchShortcut(*menu_, modifiers, keyCode);
    });

    n->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_resizable(GTK_WINDOW(n->window), options.resizable);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(n->window), box);
    // The menu bar's callback validates the host, the same way the timer does.
    n->menuBar = std::make_unique<MenuBar>([n] { n->validate(); });
    gtk_box_pack_start(GTK_BOX(box), n->menuBar->widget(), FALSE, FALSE, 0);
    n->accessibleTree = std::make_unique<AccessibleTree>(host);
    n->area = n->accessibleTree->area();
    gtk_widget_set_can_focus(n->area, TRUE);
    gtk_widget_add_events(
        n->area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                     GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK |
                     GDK_ENTER_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    gtk_box_pack_start(GTK_BOX(box), n->area, TRUE, TRUE, 0);
    n->im = gtk_im_multicontext_new();

    // The monitor's scale factor before the window exists, so the first layout is at the right
    // size; the window's own factor follows once it is shown.
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    // The factor is at least 1, and 1 when the display has no monitor.
    host->setDpiScale(monitor ? float(std::max(1, gdk_monitor_get_scale_factor(monitor))) : 1.0f);
    // Layout runs now so pixelSize holds the host's size for the default window size below.
    host->validate();
    const int f = int(host->dpiScale());
    const graphics::Size pixels = host->pixelSize();
    gtk_widget_show_all(box);
    n->menuBar->setMenu(menu_);
    int menuHeight = 0;
    if (menu_) gtk_widget_get_preferred_height(n->menuBar->widget(), nullptr, &menuHeight);
    // Host device pixels become logical pixels, plus the menu bar's natural height when there is a
    // menu: 1600×1200 at factor 2 with a 30-pixel menu bar gives 800×630.
    gtk_window_set_default_size(GTK_WINDOW(n->window),
                                std::max(1, int(std::lround(pixels.width)) / f),
                                std::max(1, int(std::lround(pixels.height)) / f + menuHeight));
    n->applyMinimumSize();

    n->connections.push_back(
        host->onWindowSizeChanged.connect([n](graphics::Size size) { n->followHostSize(size); }));
    n->connections.push_back(host->onRepaintNeeded.connect(
        [n](const graphics::Region& region) { n->invalidatePixels(region); }));
    n->connections.push_back(
        host->onCursorChanged.connect([n](const std::shared_ptr<const ui::Cursor>& cursor) {
            // The same cursor object again changes nothing, so the GdkCursor is not rebuilt.
            if (cursor == n->cursor) return;
            n->cursor = cursor;
            n->applyCursor();
        }));
    n->connections.push_back(host->onValidationRequested.connect([n] { n->scheduleValidation(); }));
    connectWindowSignals(n);

    // Every tick emits onTimer and then validates, so changes made by its listeners are laid out
    // within the same tick; the source repeats until destroy removes it.
    n->timer = g_timeout_add(
        kTimerInterval,
        [](gpointer data) {
            Native* self = nativeOf(data);
            self->owner->onTimer.emit(*self->owner);
            self->validate();
            return gboolean(G_SOURCE_CONTINUE);
        },
        n);

    // shared_from_this needs this window to be held by a shared_ptr when open is called.
    host->setWindow(std::static_pointer_cast<ui::UIWindow>(shared_from_this()));
    setIcon("winicons/window.png");
    if (!options.startHidden) show();
}

// Runs once; later calls, and calls from inside the teardown, return at once. Host links and GLib
// sources go before the widgets, handlers are disconnected by their data before the window is
// destroyed, and onDestroyed is emitted last.
void GtkUIWindow::destroy() {
    if (!native_ || native_->destroying) return;
    Native* n = native_.get();
    n->destroying = true;
    // The host is detached only while it still points to this window, so a host already moved to
    // another window keeps that one.
    if (n->host && n->host->window().get() == this) n->host->setWindow(nullptr);
    n->connections.clear();
    // Each id is zeroed so no later step removes a source twice.
    for (guint* source : {&n->timer, &n->validateSource, &n->leaveSource}) {
        if (*source) g_source_remove(*source);
        *source = 0;
    }
    if (n->im) {
        gtk_im_context_set_client_window(n->im, nullptr);
        // The commit handler goes first, so the input method cannot deliver text into a window
        // being torn down.
        g_signal_handlers_disconnect_matched(n->im, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, n);
    }
    if (n->window) {
        g_signal_handlers_disconnect_matched(n->area, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                             n);
        g_signal_handlers_disconnect_matched(n->window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                             n);
        gtk_widget_destroy(n->window);
        n->window = nullptr;
    }
    n->menuBar.reset();
    if (n->im) g_object_unref(n->im);
    n->im = nullptr;
    // native_ becomes empty, so every other method returns false or does nothing, while the Native
    // that handlers pointed to is kept alive in retired_.
    retired_ = std::move(native_);
    onDestroyed.emit(*this);
}

bool GtkUIWindow::isOpen() {
    return native_ != nullptr;
}

bool GtkUIWindow::bringToFront() {
    if (!native_) return false;
    gtk_window_present(GTK_WINDOW(native_->window));
    return true;
}

bool GtkUIWindow::setTitle(const std::u16string& text) {
    if (!native_) return false;
    gtk_window_set_title(GTK_WINDOW(native_->window), base::toUtf8(text).c_str());
    return true;
}

// Returns true even when the resource gives no image; then the window keeps its icon.
bool GtkUIWindow::setIcon(const std::string& resourceName) {
    if (!native_) return false;
    if (GdkPixbuf* icon = pixbufFromResource(resourceName)) {
        gtk_window_set_icon(GTK_WINDOW(native_->window), icon);
        g_object_unref(icon);
    }
    return true;
}

bool GtkUIWindow::setMenu(std::shared_ptr<ui::OsMenu> menu) {
    // The menu is stored even while closed, and open installs it on the new menu bar; only then is
    // false returned.
    menu_ = std::move(menu);
    if (!native_) return false;
    native_->menuBar->setMenu(menu_);
    return true;
}

std::vector<std::filesystem::path> GtkUIWindow::showFileDialog(
    ui::FileDialogKind kind, const ui::FileDialogOptions& options) {
    // When closed, the dialog runs without a parent window.
    return runFileDialog(native_ ? GTK_WINDOW(native_->window) : nullptr, kind, options);
}

int GtkUIWindow::askQuestion(const std::u16string& text, const std::u16string& detail,
                             const std::vector<std::u16string>& buttons) {
    return runQuestionDialog(native_ ? GTK_WINDOW(native_->window) : nullptr, text, detail,
                             buttons);
}

void GtkUIWindow::showMessage(const std::u16string& caption, const std::u16string& text,
                              ui::MessageIcon icon) {
    runMessageDialog(native_ ? GTK_WINDOW(native_->window) : nullptr, caption, text, icon);
}

bool GtkUIWindow::showInFileManager(const std::filesystem::path& file) {
    return platform::showInFileManager(file);
}

std::vector<std::filesystem::path> GtkUIWindow::recentFiles(const std::string& mimeType,
                                                            size_t limit) {
    return listRecentFiles(mimeType, limit);
}

void GtkUIWindow::addRecentFile(const std::filesystem::path& file, const std::string& mimeType) {
    platform::gtk::addRecentFile(file, mimeType);
}

void GtkUIWindow::removeRecentFile(const std::filesystem::path& file) {
    platform::gtk::removeRecentFile(file);
}

void GtkUIWindow::showAbout(const ui::AboutInfo& about) {
    runAboutDialog(native_ ? GTK_WINDOW(native_->window) : nullptr, about);
}

void GtkUIWindow::showShortcuts(const std::vector<ui::ShortcutGroup>& groups) {
    runShortcutsDialog(native_ ? GTK_WINDOW(native_->window) : nullptr, groups);
}

std::u16string GtkUIWindow::clipboardText() {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // Waits for the clipboard's owner to answer; no text gives an empty string.
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    if (!text) return {};
    std::u16string result = base::toUtf16(text);
    g_free(text);
    return result;
}

bool GtkUIWindow::setClipboardText(const std::u16string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    const std::string utf8 = base::toUtf8(text);
    gtk_clipboard_set_text(clipboard, utf8.data(), gint(utf8.size()));
    // Asks the clipboard manager to keep the text once this program exits; the result is always
    // true.
    gtk_clipboard_store(clipboard);
    return true;
}

bool GtkUIWindow::centreOnScreen() {
    if (!native_) return false;
    GtkWindow* window = GTK_WINDOW(native_->window);
    // Before the window is mapped GTK centres it itself when it is shown.
    if (!gtk_widget_get_mapped(native_->window)) {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
        return true;
    }
    GdkDisplay* display = gtk_widget_get_display(native_->window);
    GdkMonitor* monitor =
        gdk_display_get_monitor_at_window(display, gtk_widget_get_window(native_->window));
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) return false;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width, height;
    gtk_window_get_size(window, &width, &height);
    // Centres in the work area of the window's monitor, or the primary one: a work area at x 0 and
    // 1920 wide with an 800-wide window puts it at x 560.
    gtk_window_move(window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
    return true;
}

bool GtkUIWindow::setMousePosition(graphics::Point point) {
    if (!native_) return false;
    GdkWindow* window = gtk_widget_get_window(native_->area);
    if (!window) return false;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return false;
    // The point is in host units, as clientToScreen takes it; an unrealised area or a seat with no
    // pointer gives false.
    const graphics::Point screen = clientToScreen(point);
    gdk_device_warp(pointer, gdk_window_get_screen(window), int(screen.x), int(screen.y));
    return true;
}

bool GtkUIWindow::showCursor() {
    if (!native_) return false;
    native_->cursorHidden = false;
    native_->applyCursor();
    return true;
}

bool GtkUIWindow::hideCursor() {
    if (!native_) return false;
    native_->cursorHidden = true;
    native_->applyCursor();
    return true;
}

void GtkUIWindow::show() {
    if (!native_) return;
    gtk_widget_show(native_->window);
    gtk_widget_grab_focus(native_->area);
    // The whole buffer is marked pending so the first visible frame is fully painted.
    native_->pending =
        graphics::Region(graphics::IRect{0, 0, native_->buffer.width(), native_->buffer.height()});
    gtk_widget_queue_draw(native_->area);
}

// Takes a point in host units, as the root uses. It is turned into logical pixels, rounded and
// added to the area's screen origin; at scale 2 and factor 2, (10.4, 3) becomes origin plus (10,
// 3). With no window or no GdkWindow it gives (0, 0).
graphics::Point GtkUIWindow::clientToScreen(graphics::Point point) {
    if (!native_) return {0, 0};
    GdkWindow* window = gtk_widget_get_window(native_->area);
    if (!window) return {0, 0};
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    const float toLogical = native_->host->scale() / float(native_->factor());
    return {float(x) + std::round(point.x * toLogical), float(y) + std::round(point.y * toLogical)};
}

std::shared_ptr<ui::UI> GtkUIWindow::host() {
    return native_ ? native_->host : nullptr;
}

// The window's device-pixel factor, or 1 while the window is closed.
float GtkUIWindow::dpiScale() {
    return native_ ? float(native_->factor()) : 1.0f;
}

}  // namespace cw::platform::gtk
