/*
 * Mirrors an OsMenu tree as a GTK menu bar. rebuild discards every widget and recreates the items
 * from the model through fill and makeItem, and assignMnemonics gives each level's entries
 * distinct access letters. Each entry that is not a separator gets an Item record in items_, which
 * holds its widgets and its connections to the node's onChanged and onReshaped signals. A change
 * to text, shortcut, enabled or checked state repaints one item through update. A structural
 * change instead queues a single idle rebuild, so the bar is never torn down inside the handler
 * that reported the change.
 */
#include "platform/gtk/MenuBar.h"

#include "base/TextConversion.h"

namespace cw::platform::gtk {

// "&&" becomes a literal "&" and a single "&" is dropped, so "Save && &Quit" shows as "Save &
// Quit"; a lone "&" at the end is dropped as well.
std::string menuLabelText(const std::u16string& text) {
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') plain += u'&', ++i;
            continue;
        }
        plain += text[i];
    }
    return base::toUtf8(plain);
}

namespace {

char16_t lowerCase(char16_t c) {
    return char16_t(g_unichar_tolower(gunichar(c)));
}

bool isLetterOrDigit(char16_t c) {
    // Surrogate halves are rejected, so a character outside the Basic Multilingual Plane never
    // becomes a mnemonic.
    return (c < 0xD800 || c > 0xDFFF) && g_unichar_isalnum(gunichar(c));
}

// The letter after a single "&", or 0.
char16_t markedMnemonic(const std::u16string& text) {
    // Each "&&" pair is skipped as a unit, so its second "&" is not read as a marker: "A&&B&c"
    // gives 'c'. A lone "&" at the end has no letter after it and yields 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return lowerCase(text[i + 1]);
    }
    return 0;
}

}  // namespace

// Explicitly marked letters are reserved first, so they win even on later entries. Each remaining
// entry then takes the first free letter or digit that starts a word, else any free one, else 0;
// comparisons are in lower case. For {"Open", "&Options", "Close"}, 'o' is reserved, so Open gets
// 'p' and Close gets 'c'. Separators arrive as empty text and get 0.
std::vector<char16_t> assignMnemonics(const std::vector<std::u16string>& texts) {
    std::vector<char16_t> letters(texts.size(), 0);
    std::u16string taken;
    for (size_t i = 0; i < texts.size(); ++i) {
        letters[i] = markedMnemonic(texts[i]);
        if (letters[i]) taken += letters[i];
    }
    const auto free = [&taken](char16_t c) {
        return isLetterOrDigit(c) && taken.find(lowerCase(c)) == std::u16string::npos;
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        if (letters[i]) continue;
        const std::u16string& text = texts[i];
        char16_t chosen = 0;
        for (size_t k = 0; k < text.size() && !chosen; ++k) {
            const bool wordStart = k == 0 || !isLetterOrDigit(text[k - 1]);
            if (wordStart && free(text[k])) chosen = lowerCase(text[k]);
        }
        for (size_t k = 0; k < text.size() && !chosen; ++k)
            if (free(text[k])) chosen = lowerCase(text[k]);
        letters[i] = chosen;
        if (chosen) taken += chosen;
    }
    return letters;
}

// Works on the displayed text and doubles each literal underscore so that GTK shows it. When the
// mnemonic is 0 or absent from the text, no underscore is inserted. Example: "Open" with 'p' gives
// "O_pen", because no word starts with p.
std::string mnemonicLabel(const std::u16string& text, char16_t mnemonic) {
    const std::u16string shown = base::toUtf16(menuLabelText(text));
    // The letter where a word starts, as assignMnemonics prefers it, else its first occurrence.
    size_t at = std::u16string::npos;
    for (size_t k = 0; k < shown.size() && mnemonic; ++k) {
        if (lowerCase(shown[k]) != mnemonic) continue;
        if (at == std::u16string::npos) at = k;
        if (k == 0 || !isLetterOrDigit(shown[k - 1])) {
            at = k;
            break;
        }
    }
    std::u16string label;
    for (size_t k = 0; k < shown.size(); ++k) {
        if (k == at) label += u'_';
        label += shown[k];
        if (shown[k] == u'_') label += u'_';
    }
    return base::toUtf8(label);
}

MenuBar::MenuBar(std::function<void()> selected)
    : selected_(std::move(selected)), bar_(gtk_menu_bar_new()) {
    // Takes ownership of the floating menu bar, so the bar outlives any container it is added to;
    // the destructor drops this reference.
    g_object_ref_sink(bar_);
}

MenuBar::~MenuBar() {
    // A pending idle rebuild would call rebuild on a destroyed MenuBar, so it is removed first.
    if (rebuildSource_) g_source_remove(rebuildSource_);
    clear();
    g_object_unref(bar_);
}

void MenuBar::setMenu(std::shared_ptr<ui::OsMenu> menu) {
    menu_ = std::move(menu);
    rebuild();
}

void MenuBar::clear() {
    items_.clear();
    rootReshaped_.disconnect();
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar_));
    // Only the bar's direct children are destroyed; each submenu attached to an item goes with
    // that item.
    for (GList* child = children; child; child = child->next) gtk_widget_destroy(GTK_WIDGET(child->data));
    g_list_free(children);
}

void MenuBar::rebuild() {
    clear();
    // Without a model the bar is hidden instead of being left empty.
    if (!menu_) {
        gtk_widget_hide(bar_);
        return;
    }
    // Only the root's reshape is watched here; makeItem watches each item's own node.
    rootReshaped_ = menu_->onReshaped.connect([this](ui::OsMenu&) { scheduleRebuild(); });
    fill(bar_, *menu_);
    gtk_widget_show_all(bar_);
    // update runs after show_all so that the shortcut labels it hides stay hidden.
    for (auto& item : items_) update(*item);
}

void MenuBar::fill(GtkWidget* menuShell, const ui::OsMenu& node) {
    std::vector<std::u16string> texts;
    for (const auto& child : node.children())
        texts.push_back(child->isSeparator() ? std::u16string() : child->text());
    const std::vector<char16_t> mnemonics = assignMnemonics(texts);
    for (size_t i = 0; i < node.children().size(); ++i)
        gtk_menu_shell_append(GTK_MENU_SHELL(menuShell),
                              makeItem(node.children()[i], mnemonics[i]));
}

GtkWidget* MenuBar::makeItem(const std::shared_ptr<ui::OsMenu>& node, char16_t mnemonic) {
    if (node->isSeparator()) return gtk_separator_menu_item_new();
    auto item = std::make_unique<Item>();
    item->owner = this;
    item->node = node;
    item->mnemonic = mnemonic;
    // A leaf becomes a check item only when it is already checked at build time; a plain item that
    // becomes checked later is rebuilt by the onChanged handler below.
    item->checkable = node->children().empty() && node->checked();
    item->widget = item->checkable ? gtk_check_menu_item_new() : gtk_menu_item_new();

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    item->label = gtk_label_new(nullptr);
    gtk_label_set_use_underline(GTK_LABEL(item->label), TRUE);
    gtk_label_set_mnemonic_widget(GTK_LABEL(item->label), item->widget);
    gtk_label_set_xalign(GTK_LABEL(item->label), 0);
    gtk_widget_set_hexpand(item->label, TRUE);
    gtk_box_pack_start(GTK_BOX(box), item->label, TRUE, TRUE, 0);
    item->shortcut = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(item->shortcut), 1);
    gtk_widget_set_margin_start(item->shortcut, 24);
    gtk_style_context_add_class(gtk_widget_get_style_context(item->shortcut), "accelerator");
    gtk_box_pack_end(GTK_BOX(box), item->shortcut, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(item->widget), box);

    if (!node->children().empty()) {
        GtkWidget* submenu = gtk_menu_new();
        fill(submenu, *node);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item->widget), submenu);
    } else {
        // Only leaves get an activate handler, because an item with a submenu just opens it. The
        // Item pointer is the handler's data and lives in items_ until clear.
        g_signal_connect(item->widget, "activate", G_CALLBACK(activated), item.get());
    }
    Item* raw = item.get();
    item->changed = node->onChanged.connect([this, raw](ui::OsMenu&) {
        const auto node = raw->node.lock();
        // A rebuild is needed only when a plain item becomes checked. A check item that becomes
        // unchecked stays a check item and is just shown as off.
        if (node && raw->checkable != (node->children().empty() && node->checked()) &&
            node->checked()) {
            scheduleRebuild();  // a plain item became checked: it needs a check item
            return;
        }
        update(*raw);
    });
    item->reshaped = node->onReshaped.connect([this](ui::OsMenu&) { scheduleRebuild(); });
    GtkWidget* widget = item->widget;
    items_.push_back(std::move(item));
    return widget;
}

void MenuBar::update(Item& item) {
    const auto node = item.node.lock();
    if (!node) return;
    // activated ignores signals while this flag is set, so setting the check state here does not
    // count as a choice by the user.
    updating_ = true;
    gtk_label_set_text_with_mnemonic(GTK_LABEL(item.label),
                                     mnemonicLabel(node->text(), item.mnemonic).c_str());
    // Only leaf items show shortcuts; a menu's own row has its arrow there.
    const std::string shortcut =
        node->children().empty() ? base::toUtf8(node->shortcutText()) : std::string();
    gtk_label_set_text(GTK_LABEL(item.shortcut), shortcut.c_str());
    gtk_widget_set_visible(item.shortcut, !shortcut.empty());
    gtk_widget_set_sensitive(item.widget, node->enabled());
    if (item.checkable)
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item.widget), node->checked());
    updating_ = false;
}

void MenuBar::scheduleRebuild() {
    // At most one rebuild is pending, so several changes in one pass of the main loop lead to a
    // single rebuild.
    if (rebuildSource_) return;
    rebuildSource_ = g_idle_add(
        [](gpointer data) {
            auto* bar = static_cast<MenuBar*>(data);
            // The source id is cleared before rebuild, so a change made during the rebuild can
            // queue another one.
            bar->rebuildSource_ = 0;
            bar->rebuild();
            return gboolean(G_SOURCE_REMOVE);
        },
        this);
}

void MenuBar::activated(GtkMenuItem*, gpointer data) {
    auto* item = static_cast<Item*>(data);
    if (item->owner->updating_) return;
    const auto node = item->node.lock();
    if (!node) return;
    // A check item toggles itself when chosen; the model decides, so show its state again.
    MenuBar* owner = item->owner;
    if (item->checkable) owner->update(*item);
    // The owner was saved beforehand because select can rebuild the bar and free this Item;
    // selected_ runs after the model has handled the choice.
    node->select();  // may rebuild the bar, so the item is not used after this
    owner->selected_();
}

}  // namespace cw::platform::gtk
