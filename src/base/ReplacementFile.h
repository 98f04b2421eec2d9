#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace cw::base {

// Writes a file whole or not at all: a new temporary file in the target's folder takes the
// target's place only on commit(). Dropped without a commit, it is removed and the target stays
// as it was. A replaced file keeps its permissions; a new one gets those of any new file.
class ReplacementFile {
public:
    enum class Sync { No, Yes };

    // The temporary file goes beside `target`. A target that is a symbolic link is replaced
    // where it points, so the link itself survives.
    explicit ReplacementFile(const std::filesystem::path& target);
    // The temporary file goes into the open folder `folder` (not owned) and replaces the entry
    // `leaf` itself, even a symbolic link, so nothing outside the folder is ever written.
    ReplacementFile(int folder, const std::string& leaf);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when no temporary file could be made (a missing folder, no write access...).
    bool created() const { return created_; }
    const std::filesystem::path& target() const { return target_; }
    // For writers that open the file themselves; relative to the folder in the second form.
    const std::filesystem::path& temporaryPath() const { return temporary_; }
    // Why the last step failed.
    const std::error_code& error() const { return error_; }

    // Appends to the temporary file; false on failure.
    bool write(std::span<const std::byte> bytes);
    // Closes the temporary file (synchronised to the disk first with Sync::Yes) and renames it
    // over the target; false when any of that failed.
    bool commit(Sync sync = Sync::No);

private:
    void create();
    bool fail();

    int folder_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool created_ = false;
    std::error_code error_;
};

}  // namespace cw::base
