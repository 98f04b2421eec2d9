#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace cw::base {

// What was being done to a file when it failed.
enum class FileOperation { Read, Write, Decode, Encode, Rewrite };

// A failure tied to one file: the path, the operation and the cause (the C library's text, a
// reader's message, libFLAC's state), with the message for the user as its text. Callers tell
// failures apart by this type and its fields, never by the text.
class FileError : public std::runtime_error {
public:
    FileError(FileOperation operation, std::filesystem::path path, std::string cause,
              const std::string& message)
        : std::runtime_error(message),
          operation_(operation),
          path_(std::move(path)),
          cause_(std::move(cause)) {}

    FileOperation operation() const { return operation_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& cause() const { return cause_; }

    // "Error reading file: " + path, "Error writing file: " + path, followed by the cause in
    // parentheses when there is one.
    static FileError readError(const std::filesystem::path& path, std::string cause = {}) {
        const std::string message = withCause("Error reading file: " + path.string(), cause);
        return {FileOperation::Read, path, std::move(cause), message};
    }
    static FileError writeError(const std::filesystem::path& path, std::string cause = {}) {
        const std::string message = withCause("Error writing file: " + path.string(), cause);
        return {FileOperation::Write, path, std::move(cause), message};
    }

private:
    static std::string withCause(std::string message, const std::string& cause) {
        return cause.empty() ? message : message + " (" + cause + ")";
    }

    FileOperation operation_;
    std::filesystem::path path_;
    std::string cause_;
};

}  // namespace cw::base
