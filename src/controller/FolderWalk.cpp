#include "controller/FolderWalk.h"

#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "controller/SkipReason.h"
#include "log/Log.h"

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

// The name the folder itself is known by, also when it is given as "." or with a trailing "/".
fs::path ownName(const fs::path& folder) {
    std::error_code error;
    fs::path full = fs::absolute(folder, error).lexically_normal();
    if (error) full = folder.lexically_normal();
    if (!full.has_filename()) full = full.parent_path();
    return full.filename();
}

enum class EntryKind { skipped, brokenLink, file, folder };

// A link counts as what it points to; a broken link is skipped with a warning.
EntryKind kindOf(const fs::directory_entry& entry) {
    if (isHiddenName(entry.path().filename())) return EntryKind::skipped;
    std::error_code error;
    const fs::file_status own = entry.symlink_status(error);
    if (error) return EntryKind::skipped;
    fs::file_status target = own;
    if (fs::is_symlink(own)) {
        target = fs::status(entry.path(), error);
        if (error || !fs::exists(target)) {
            log::logWarning("Skipping a broken link: ", entry.path().string());
            return EntryKind::brokenLink;
        }
    }
    if (fs::is_directory(target)) return EntryKind::folder;
    if (fs::is_regular_file(target)) return EntryKind::file;
    return EntryKind::skipped;
}

// A folder by its device and inode, which every path to it shares.
struct FolderIdentity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FolderIdentity&) const = default;
};

std::optional<FolderIdentity> identityOf(const fs::path& folder) {
    struct stat facts {};
    if (::stat(folder.c_str(), &facts) != 0) return std::nullopt;
    return FolderIdentity{facts.st_dev, facts.st_ino};
}

void warnUnlisted(const fs::path& folder, const std::error_code& error,
                  std::vector<UnusableEntry>* unusable) {
    log::logWarning("Skipping a folder that cannot be listed: ",
                    folder.string() + " (" + error.message() + ")");
    if (unusable) unusable->push_back({folder, skipReason::unreadable(error.value())});
}

struct OpenFolder {
    fs::directory_iterator next;
    fs::path relative;
};

}  // namespace

bool isHiddenName(const fs::path& name) {
    return name.native().starts_with('.');
}

std::vector<fs::path> walkFolder(const fs::path& folder, std::vector<UnusableEntry>* unusable) {
    std::vector<fs::path> files;
    if (isHiddenName(ownName(folder))) return files;

    std::vector<OpenFolder> stack;
    // Linked folders are followed; a folder entered once is never entered again, so a link
    // back up the tree (or two links to one library) cannot make the walk go round in circles.
    std::set<FolderIdentity> entered;
    auto enter = [&](const fs::path& relative) {
        const fs::path path = folder / relative;
        if (const auto identity = identityOf(path)) {
            if (!entered.insert(*identity).second) {
                log::logWarning("Skipping a folder link that leads to a folder already walked "
                                "(a loop): ",
                                path.string());
                return;
            }
        }
        std::error_code error;
        fs::directory_iterator listing(path, error);
        if (error) {
            warnUnlisted(folder / relative, error, unusable);
            return;
        }
        stack.push_back({std::move(listing), relative});
    };

    enter({});
    while (!stack.empty()) {
        OpenFolder& current = stack.back();
        if (current.next == fs::directory_iterator()) {
            stack.pop_back();
            continue;
        }
        const fs::directory_entry entry = *current.next;
        const fs::path relative = current.relative / entry.path().filename();
        std::error_code error;
        current.next.increment(error);
        if (error) {
            warnUnlisted(folder / current.relative, error, unusable);
            current.next = fs::directory_iterator();
        }
        // `current` may dangle once enter() has grown the stack.
        switch (kindOf(entry)) {
            case EntryKind::file:
                files.push_back(relative);
                break;
            case EntryKind::folder:
                enter(relative);
                break;
            case EntryKind::brokenLink:
                if (unusable) unusable->push_back({folder / relative, skipReason::brokenLink()});
                break;
            case EntryKind::skipped:
                break;
        }
    }
    return files;
}

}  // namespace cw::controller
