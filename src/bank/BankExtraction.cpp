/*
 * Extracts a bank into a folder in two passes. Every entry name is first split and checked, so a
 * bad name refuses the bank before anything is written. Each entry is then created by walking its
 * folder elements with descriptors relative to the one above. Folders are opened with openat and
 * O_NOFOLLOW, and files go through ReplacementFile in the folder that holds them.
 */
#include "bank/BankExtraction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank/EntryNames.h"
#include "base/FileDescriptor.h"
#include "base/ReplacementFile.h"

namespace cw::bank {

namespace {

using Descriptor = base::FileDescriptor;

[[noreturn]] void failEntry(const std::string& name, const std::string& problem) {
    throw std::runtime_error("Cannot extract '" + name + "': " + problem);
}

std::string systemError(int error) {
    return std::strerror(error);
}

// Opens (creating when missing) the folder `element` inside `parent` without following a
// symbolic link.
Descriptor openFolder(int parent, const std::string& element, const std::string& entryName) {
    // EEXIST is allowed: the name may already be a folder, or a file or link that the openat below
    // then rejects.
    if (::mkdirat(parent, element.c_str(), 0777) != 0 && errno != EEXIST) {
        failEntry(entryName, "cannot create folder '" + element + "': " + systemError(errno));
    }
    Descriptor folder(
        ::openat(parent, element.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        // Saved before the message is built, since building it may change errno.
        const int error = errno;
        // O_DIRECTORY and O_NOFOLLOW report a non-folder as ENOTDIR and a symbolic link as ELOOP.
        if (error == ENOTDIR || error == ELOOP) {
            failEntry(entryName, "'" + element + "' is not a folder (a file or a symbolic link)");
        }
        failEntry(entryName, "cannot open folder '" + element + "': " + systemError(error));
    }
    return folder;
}

// Writes the entry's data to a temporary file in `folder` that then replaces `leaf`; a
// symbolic link there is replaced itself, never what it points to.
void extractFile(BankReader& reader, std::size_t index, int folder, const std::string& leaf) {
    const std::string& name = reader.entries()[index].name;
    base::ReplacementFile file(folder, leaf);
    if (!file.created()) failEntry(name, "cannot create a file: " + file.error().message());
    // Data arrives in pieces and goes straight to the temporary file; an exception from the sink
    // leaves readEntry before commit.
    reader.readEntry(index, [&](std::span<const std::uint8_t> piece) {
        if (!file.write(std::as_bytes(piece))) {
            failEntry(name, "cannot write: " + file.error().message());
        }
    });
    if (!file.commit()) {
        failEntry(name, "cannot replace '" + leaf + "': " + file.error().message());
    }
}

}  // namespace

void extractBank(BankReader& reader, const std::filesystem::path& folder) {
    const auto& entries = reader.entries();
    std::vector<std::vector<std::string_view>> paths;
    paths.reserve(entries.size());
    for (const auto& entry : entries) {
        auto elements = entryNameElements(entry.name);
        if (!elements) {
            throw std::runtime_error("Refusing to extract '" + entry.name +
                                     "': the name would land outside " + folder.string());
        }
        if (const auto overlong = overlongEntryNameElement(entry.name); !overlong.empty()) {
            failEntry(entry.name, "'" + std::string(overlong) + "' is longer than " +
                                      std::to_string(kMaxEntryNameElementBytes) +
                                      " bytes, the longest file name allowed");
        }
        paths.push_back(std::move(*elements));
    }

    std::error_code error;
    // A failure here is not reported itself; it shows up as the open below failing.
    std::filesystem::create_directories(folder, error);
    // The folder itself is opened following links; only the elements below it are opened with
    // O_NOFOLLOW.
    const Descriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) {
        throw std::runtime_error("Cannot open folder " + folder.string() + ": " +
                                 systemError(errno));
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string_view>& elements = paths[i];
        const bool isFolder = entries[i].isFolder();
        // A folder entry opens all its elements, a file entry all but the last: for a/b/c.wav the
        // walk opens a and b, then writes c.wav inside b.
        const std::size_t folderDepth = isFolder ? elements.size() : elements.size() - 1;
        Descriptor current;
        // parent refers to root or to current, which stays alive until the file is written.
        int parent = root.get();
        for (std::size_t e = 0; e < folderDepth; ++e) {
            current = openFolder(parent, std::string(elements[e]), entries[i].name);
            parent = current.get();
        }
        if (!isFolder) extractFile(reader, i, parent, std::string(elements.back()));
    }
}

}  // namespace cw::bank
