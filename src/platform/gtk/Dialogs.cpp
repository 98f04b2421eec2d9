/*
 * Runs modal GTK dialogs: a file chooser, a question with caller-given buttons, and a message box.
 * runFileDialog builds the chooser, starts it in the folder remembered for the caller's client id,
 * else the given start folder, else the home folder. It runs again while a saved name completed
 * with an extension is not confirmed, then stores the chosen folder for next time. Each dialog is
 * run with gtk_dialog_run and destroyed before the function returns.
 */
#include "platform/gtk/Dialogs.h"

#include "base/TextConversion.h"
#include "log/Log.h"
#include "platform/gtk/DialogFilters.h"
#include "platform/gtk/RememberedFolders.h"

namespace cw::platform::gtk {
namespace {

GtkFileChooserAction actionFor(ui::FileDialogKind kind) {
    switch (kind) {
        case ui::FileDialogKind::Save:
            return GTK_FILE_CHOOSER_ACTION_SAVE;
        case ui::FileDialogKind::Folder:
            return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
        default:
            return GTK_FILE_CHOOSER_ACTION_OPEN;
    }
}

const char* acceptLabel(ui::FileDialogKind kind) {
    switch (kind) {
        case ui::FileDialogKind::Save:
            return "_Save";
        case ui::FileDialogKind::Folder:
            return "_Select";
        default:
            return "_Open";
    }
}

// Each filter matches its case-insensitive globs, or every file when it has no extensions; an "All
// files" filter is always added after the caller's filters.
void addFilters(GtkFileChooser* chooser, const std::vector<ui::FileTypeFilter>& filters) {
    for (const auto& filter : filters) {
        GtkFileFilter* gtkFilter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtkFilter, filterDisplayName(filter).c_str());
        for (const auto& glob : filterGlobs(filter))
            gtk_file_filter_add_pattern(gtkFilter, glob.c_str());
        if (filter.extensions.empty()) gtk_file_filter_add_pattern(gtkFilter, "*");
        gtk_file_chooser_add_filter(chooser, gtkFilter);
    }
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All files");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);
}

// Empty, non-directory or failing paths all give an empty path, so the caller moves on to its next
// candidate folder.
std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return {};
    const auto absolute = std::filesystem::absolute(folder, error);
    return error ? std::filesystem::path() : absolute;
}

std::filesystem::path pathOf(GFile* file) {
    // The returned string is newly allocated and is null for a file with no local path; that case
    // gives an empty path, which the caller skips.
    char* path = g_file_get_path(file);
    std::filesystem::path result = path ? path : "";
    g_free(path);
    return result;
}

// A saved name typed without the filter's extension gets it, as users of the dialog expect; a
// file of the completed name that exists must be confirmed again.
bool completeExtension(GtkWindow* parent, std::filesystem::path& path,
                       const std::vector<ui::FileTypeFilter>& filters) {
    const std::filesystem::path completed = ui::withDefaultExtension(path, filters);
    // Equal paths mean nothing was added, so GTK's own overwrite check on the typed name already
    // covered it.
    if (completed == path) return true;
    path = completed;
    std::error_code error;
    // Typing "song" and getting "song.wav" when "song.wav" exists asks again, because GTK only
    // checked "song".
    if (!std::filesystem::exists(path, error)) return true;
    GtkWidget* question = gtk_message_dialog_new(
        parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO,
        "A file named \"%s\" already exists. Do you want to replace it?", path.filename().c_str());
    const int answer = gtk_dialog_run(GTK_DIALOG(question));
    gtk_widget_destroy(question);
    // Any answer but Yes, including closing the question, counts as not replacing.
    return answer == GTK_RESPONSE_YES;
}

}  // namespace

std::vector<std::filesystem::path> runFileDialog(GtkWindow* parent, ui::FileDialogKind kind,
                                                 const ui::FileDialogOptions& options) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        base::toUtf8(options.title).c_str(), parent, actionFor(kind), "_Cancel",
        GTK_RESPONSE_CANCEL, acceptLabel(kind), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // Only OpenFiles allows several selections; the other kinds return at most one path.
    gtk_file_chooser_set_select_multiple(chooser, kind == ui::FileDialogKind::OpenFiles);
    if (kind == ui::FileDialogKind::Save)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    // Folder dialogs get no file filters.
    if (kind != ui::FileDialogKind::Folder) addFilters(chooser, options.filters);

    RememberedFolders remembered;
    std::filesystem::path folder =
        options.clientId.empty() ? std::filesystem::path() : remembered.folder(options.clientId);
    if (folder.empty()) folder = absoluteFolder(options.startFolder);
    // Always a folder: without one GTK opens on its "Recent" view, where a typed path does not
    // work until a place is clicked.
    if (folder.empty()) folder = absoluteFolder(g_get_home_dir());
    if (!folder.empty()) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (!options.defaultName.empty()) {
        const std::string name = base::toUtf8(options.defaultName);
        // Save puts the name in the name field; other kinds select that file inside the start
        // folder, which needs a folder.
        if (kind == ui::FileDialogKind::Save)
            gtk_file_chooser_set_current_name(chooser, name.c_str());
        else if (!folder.empty())
            gtk_file_chooser_set_filename(chooser, (folder / name).c_str());
    }

    std::vector<std::filesystem::path> paths;
    // Cancel or closing the dialog ends the loop with paths empty.
    while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_files(chooser);
        for (GSList* file = files; file; file = file->next) {
            std::filesystem::path path = pathOf(G_FILE(file->data));
            if (!path.empty()) paths.push_back(std::move(path));
        }
        g_slist_free_full(files, g_object_unref);
        // Completion applies only to a Save with exactly one local path.
        if (kind == ui::FileDialogKind::Save && paths.size() == 1 &&
            !completeExtension(GTK_WINDOW(dialog), paths.front(), options.filters)) {
            paths.clear();
            continue;  // not replaced: the user picks another name
        }
        break;
    }
    gtk_widget_destroy(dialog);

    // Nothing is remembered on cancel; a folder dialog stores the folder chosen, other kinds the
    // folder holding the first path.
    if (!paths.empty() && !options.clientId.empty())
        remembered.remember(options.clientId, kind == ui::FileDialogKind::Folder
                                                  ? paths.front()
                                                  : paths.front().parent_path());
    return paths;
}

// Button i answers with response i. The index of the pressed button is returned, or -1 when the
// dialog could not be made or was closed without a button.
int runQuestionDialog(GtkWindow* parent, const std::u16string& text, const std::u16string& detail,
                      const std::vector<std::u16string>& buttons) {
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_NONE, "%s", base::toUtf8(text).c_str());
    if (!dialog) {
        log::logWarning("Unable to show question: ", text);
        return -1;
    }
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                             base::toUtf8(detail).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Cratewright");
    for (size_t i = 0; i < buttons.size(); ++i)
        gtk_dialog_add_button(GTK_DIALOG(dialog), base::toUtf8(buttons[i]).c_str(), int(i));
    // The first button is the default response.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    const int answer = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // Closing the window gives a negative response, which maps to -1.
    return answer >= 0 && size_t(answer) < buttons.size() ? answer : -1;
}

void runMessageDialog(GtkWindow* parent, const std::u16string& caption, const std::u16string& text,
                      ui::MessageIcon icon) {
    // Information and Warning map to their GTK types; any other icon shows as an error.
    const GtkMessageType type = icon == ui::MessageIcon::Information ? GTK_MESSAGE_INFO
                                : icon == ui::MessageIcon::Warning   ? GTK_MESSAGE_WARNING
                                                                     : GTK_MESSAGE_ERROR;
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s",
                                               base::toUtf8(text).c_str());
    if (!dialog) {
        log::logWarning("Unable to show message box: ", text);
        return;
    }
    gtk_window_set_title(GTK_WINDOW(dialog), base::toUtf8(caption).c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace cw::platform::gtk
