#include "controller/ProjectTree.h"

#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "base/TextConversion.h"

namespace cw::controller {
namespace {

using boost::property_tree::ptree;
namespace fs = std::filesystem;

// Paths are stored exactly as the file system names them: on Linux "\" is an ordinary
// character of a name, and a project must name the same files when it is read back.
// (Adding refuses names that are not UTF-8, which JSON cannot carry.)
std::string pathText(const fs::path& path) {
    return path.string();
}

std::string flagText(const model::Parameter& flag) {
    return flag.isOn() ? "true" : "false";
}

// Widths separated by spaces, as "200 0 150"; what is not a number ends the list.
std::string widthsText(const std::vector<float>& widths) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    for (size_t i = 0; i < widths.size(); ++i) text << (i ? " " : "") << widths[i];
    return text.str();
}

std::vector<float> widthsFromText(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::vector<float> widths;
    for (float w; in >> w;) widths.push_back(w);
    return widths;
}

std::optional<bool> readFlag(const ptree& tree, const char* key) {
    const auto text = tree.get_optional<std::string>(key);
    if (!text) return std::nullopt;
    if (*text == "true" || *text == "1") return true;
    if (*text == "false" || *text == "0") return false;
    return std::nullopt;
}

void readText(const ptree& tree, const char* key, model::ModelString& target) {
    target.setValue(base::toUtf16(tree.get<std::string>(key)));
}

ptree itemTree(const model::ContentItem& item) {
    ptree tree;
    tree.put("srcPath", pathText(item.srcPath()));
    tree.put("category", base::toUtf8(item.category()));
    tree.put("dstPath", base::toUtf8(item.dstPath().value()));
    tree.put("author", base::toUtf8(item.author().value()));
    tree.put("description", base::toUtf8(item.description().value()));
    return tree;
}

void readItem(const ptree& tree, model::ContentItem& item) {
    item.setSrcPath(fs::path(tree.get<std::string>("srcPath")));
    item.setCategory(base::toUtf16(tree.get<std::string>("category")));
    readText(tree, "dstPath", item.dstPath());
    readText(tree, "author", item.author());
    readText(tree, "description", item.description());
}

}  // namespace

ptree ProjectTree::write(const model::CratewrightModel& model, bool stateMode) {
    ptree tree;
    if (stateMode) {
        tree.put("projectPath", pathText(model.projectPath()));
        tree.put("edited", flagText(model.edited()));
        if (!model.columnWidths().empty())
            tree.put("columnWidths", widthsText(model.columnWidths()));
    }
    tree.put("id", base::toUtf8(model.id().value()));
    tree.put("name", base::toUtf8(model.name().value()));
    tree.put("author", base::toUtf8(model.author().value()));
    tree.put("description", base::toUtf8(model.description().value()));
    tree.put("autoId", flagText(model.autoId()));
    tree.put("backgroundPath", pathText(model.backgroundPath()));
    ptree content;
    for (const auto& item : model.items()) content.push_back({"", itemTree(*item)});
    tree.add_child("content", content);
    return tree;
}

void ProjectTree::read(model::CratewrightModel& model, const ptree& tree, bool stateMode) {
    readText(tree, "id", model.id());
    readText(tree, "name", model.name());
    readText(tree, "author", model.author());
    readText(tree, "description", model.description());
    const bool autoId = readFlag(tree, "autoId").value_or(model.autoId().defaultValue() != 0);
    model.autoId().setValue(autoId ? 1 : 0);
    const fs::path backgroundPath = fs::path(tree.get<std::string>("backgroundPath"));

    // The items are gathered first and handed over in one go, so the list changes (and
    // contentChanged fires) once, also when an item fails part-way.
    model::CratewrightModel::ItemList items;
    try {
        for (const auto& [key, child] : tree.get_child("content")) {
            auto item = model.newItem();
            readItem(child, *item);
            items.push_back(std::move(item));
        }
    } catch (...) {
        model.setItems(std::move(items));
        throw;
    }
    model.setItems(std::move(items));

    model.setBackgroundPath(backgroundPath);
    if (stateMode) {
        model.setProjectPath(fs::path(tree.get<std::string>("projectPath")));
        model.edited().setValue(readFlag(tree, "edited").value_or(false) ? 1 : 0);
        if (const auto widths = tree.get_optional<std::string>("columnWidths"))
            model.setColumnWidths(widthsFromText(*widths));
    }
}

}  // namespace cw::controller
