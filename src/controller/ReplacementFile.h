#pragma once

#include <filesystem>

namespace cw::controller {

// A temporary file in the folder of `target` that takes the target's place only when the
// writing succeeded: write it whole through temporaryPath(), then commit(). Dropped without a
// commit, it is removed and the target stays as it was.
class ReplacementFile {
public:
    explicit ReplacementFile(std::filesystem::path target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when no temporary file could be made (for example in a folder without write access).
    bool created() const { return !temporary_.empty(); }
    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // Renames the temporary file over the target; false when that failed.
    bool commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
};

}  // namespace cw::controller
