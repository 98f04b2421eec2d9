/*
 * Builds the two help dialogs and turns embedded PNG files into pixbufs. runAboutDialog fills
 * GTK's stock About dialog and takes its logo from pixbufFromResource. runShortcutsDialog puts a
 * grid of labels built by shortcutGrid into a dialog with a single Close button. Both run a nested
 * modal loop with gtk_dialog_run and destroy the dialog when it returns, so each call blocks until
 * the user closes the dialog.
 */
#include "platform/gtk/HelpDialogs.h"

#include "base/TextConversion.h"
#include "ui/resources/EmbeddedFiles.h"

namespace cw::platform::gtk {
namespace {

GtkWidget* label(const std::u16string& text, float xalign) {
    GtkWidget* widget = gtk_label_new(base::toUtf8(text).c_str());
    gtk_label_set_xalign(GTK_LABEL(widget), xalign);
    return widget;
}

// The text is set twice, first as plain text and then as markup; g_markup_printf_escaped escapes
// characters such as "<" and "&" in the heading, so they show as typed instead of breaking the
// bold markup.
GtkWidget* heading(const std::u16string& text) {
    GtkWidget* widget = label(text, 0);
    gchar* markup = g_markup_printf_escaped("<b>%s</b>", base::toUtf8(text).c_str());
    gtk_label_set_markup(GTK_LABEL(widget), markup);
    g_free(markup);
    return widget;
}

// Two columns: each group's heading spans both, and each command sits on the left with its keys
// right-aligned and dimmed on the right. Rows are counted across all groups, so for groups of 2
// and 3 commands the headings land on rows 0 and 3 and the last command on row 6.
GtkWidget* shortcutGrid(const std::vector<ui::ShortcutGroup>& groups) {
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(grid), 32);
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    g_object_set(grid, "margin", 16, nullptr);
    int row = 0;
    for (const auto& group : groups) {
        GtkWidget* title = heading(group.heading);
        // Only headings after the first get a top margin, which separates the groups without
        // adding space above the first one.
        if (row > 0) gtk_widget_set_margin_top(title, 12);
        gtk_grid_attach(GTK_GRID(grid), title, 0, row++, 2, 1);
        for (const auto& [command, keys] : group.rows) {
            gtk_grid_attach(GTK_GRID(grid), label(command, 0), 0, row, 1, 1);
            GtkWidget* keyLabel = label(keys, 1);
            gtk_style_context_add_class(gtk_widget_get_style_context(keyLabel), "dim-label");
            gtk_grid_attach(GTK_GRID(grid), keyLabel, 1, row++, 1, 1);
        }
    }
    return grid;
}

}  // namespace

GdkPixbuf* pixbufFromResource(const std::string& resourceName) {
    const auto bytes = ui::findEmbeddedFile(resourceName);
    if (bytes.empty()) return nullptr;
    GdkPixbuf* pixbuf = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const bool written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr);
    // Close is called even when write failed, so the loader is always finished, and a pixbuf is
    // returned only when both steps succeeded.
    if (gdk_pixbuf_loader_close(loader, nullptr) && written) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The pixbuf belongs to the loader, so this extra reference keeps it alive past the
        // loader's unref and becomes the caller's reference.
        if (pixbuf) g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    return pixbuf;
}

void runAboutDialog(GtkWindow* parent, const ui::AboutInfo& about) {
    GtkWidget* dialog = gtk_about_dialog_new();
    GtkAboutDialog* box = GTK_ABOUT_DIALOG(dialog);
    gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_about_dialog_set_program_name(box, base::toUtf8(about.name).c_str());
    gtk_about_dialog_set_version(box, base::toUtf8(about.version).c_str());
    gtk_about_dialog_set_comments(box, base::toUtf8(about.description).c_str());
    if (GdkPixbuf* logo = pixbufFromResource(about.iconResource)) {
        gtk_about_dialog_set_logo(box, logo);
        // The About dialog holds its own reference to the logo, so the one returned by
        // pixbufFromResource is released here.
        g_object_unref(logo);
    }
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

void runShortcutsDialog(GtkWindow* parent, const std::vector<ui::ShortcutGroup>& groups) {
    GtkWidget* dialog = gtk_dialog_new_with_buttons(
        "Keyboard Shortcuts", parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        "_Close", GTK_RESPONSE_CLOSE, nullptr);
    // Enter in the dialog answers with Close.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_add(GTK_CONTAINER(content), shortcutGrid(groups));
    // Shows the dialog together with the grid and every label inside it.
    gtk_widget_show_all(dialog);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace cw::platform::gtk
