// cw-xtest: an X client of the GUI tests, doing what a window manager or a file manager would.
//
//   cw-xtest close <window id>
//       Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
//   cw-xtest group <n>
//       Locks the keyboard to group n of its layout (0 the first), as a layout switcher does.
//   cw-xtest drag-source <file>...
//       Shows a small window titled "cw-drag-source" from which the files can be dragged as a
//       text/uri-list, like a file manager's selection. While a drag runs it prints "data" when
//       the drop target fetches the list and "status copy" or "status none" each time the
//       target's answer changes (it starts as none); when the drag ends it prints "dropped" or
//       "refused" and exits; exits 2 after 120 seconds without a drag.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int closeWindow(const char* id) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cw-xtest: no display\n");
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(std::strtoul(id, nullptr, 0));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

int lockGroup(const char* group) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cw-xtest: no display\n");
        return 1;
    }
    const unsigned wanted = unsigned(std::strtoul(group, nullptr, 10));
    XkbLockGroup(display, XkbUseCoreKbd, wanted);
    XSync(display, False);
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    return state.locked_group == wanted ? 0 : 1;
}

std::vector<std::string> uris;
bool dragFailed = false;
GdkDragContext* activeDrag = nullptr;
GdkDragAction lastAnswer = GdkDragAction(0);

// The answer of the drop target arrives in XdndStatus messages; the test waits for it before it
// releases the button, so it is printed whenever it changes.
gboolean reportAnswer(gpointer) {
    if (!activeDrag) return G_SOURCE_CONTINUE;
    const GdkDragAction answer = gdk_drag_context_get_selected_action(activeDrag);
    if (answer != lastAnswer) {
        lastAnswer = answer;
        std::printf("status %s\n", answer ? "copy" : "none");
        std::fflush(stdout);
    }
    return G_SOURCE_CONTINUE;
}

int dragSource(int count, char** files) {
    gtk_init(nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        GFile* file = g_file_new_for_commandline_arg(files[i]);
        char* uri = g_file_get_uri(file);
        uris.emplace_back(uri);
        g_free(uri);
        g_object_unref(file);
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "cw-drag-source");
    gtk_window_set_default_size(GTK_WINDOW(window), 160, 120);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), box);
    static const GtkTargetEntry target = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(box, "drag-data-get",
                     G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint) {
                         std::printf("data\n");
                         std::fflush(stdout);
                         std::vector<gchar*> list;
                         for (auto& uri : uris) list.push_back(uri.data());
                         list.push_back(nullptr);
                         gtk_selection_data_set_uris(data, list.data());
                     }),
                     nullptr);
    g_signal_connect(box, "drag-begin", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context) {
                         activeDrag = context;
                     }),
                     nullptr);
    g_timeout_add(10, reportAnswer, nullptr);
    // A drag that no target took fails before it ends.
    g_signal_connect(box, "drag-failed",
                     G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkDragResult) {
                         dragFailed = true;
                         return gboolean(FALSE);
                     }),
                     nullptr);
    g_signal_connect(box, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context) {
                         activeDrag = nullptr;
                         const bool dropped = !dragFailed && gdk_drag_drop_succeeded(context);
                         std::printf("%s\n", dropped ? "dropped" : "refused");
                         std::fflush(stdout);
                         gtk_main_quit();
                     }),
                     nullptr);
    g_timeout_add_seconds(120, [](gpointer) {
        std::exit(2);
        return gboolean(G_SOURCE_REMOVE);
    }, nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return closeWindow(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "group") == 0) return lockGroup(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "drag-source") == 0) return dragSource(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: cw-xtest close <window id> | group <n> | drag-source <file>...\n");
    return 1;
}
