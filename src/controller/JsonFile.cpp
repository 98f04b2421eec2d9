/*
 * Reads and writes property trees as JSON files. Writing goes through a ReplacementFile: the tree
 * is written to its temporary path and committed only after that stream closed without error. Each
 * failure becomes a FileError.
 */
#include "controller/JsonFile.h"

#include <boost/property_tree/json_parser.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "base/FileError.h"
#include "base/ReplacementFile.h"

namespace cw::controller {
namespace fs = std::filesystem;
using boost::property_tree::ptree;

namespace {

[[noreturn]] void throwWriteError(const fs::path& path, const std::error_code& error) {
    // An empty error code gets the text for EIO, so the message always names a reason.
    throw base::FileError::writeError(path, error ? error.message() : std::strerror(EIO));
}

}  // namespace

std::optional<ptree> readJsonFile(const fs::path& path) {
    std::error_code error;
    // The error is ignored, so a path that cannot be checked counts as no folder, and the open
    // below decides.
    if (fs::is_directory(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    ptree tree;
    boost::property_tree::read_json(in, tree);
    return tree;
}

void writeJsonFile(const fs::path& path, const ptree& tree) {
    base::ReplacementFile file(path);
    if (!file.created()) throwWriteError(path, file.error());
    {
        // errno is cleared so that a stream failure which sets none gives code 0, which
        // throwWriteError turns into the EIO text.
        errno = 0;
        std::ofstream out(file.temporaryPath(), std::ios::binary | std::ios::trunc);
        if (!out.is_open()) throwWriteError(path, {errno, std::generic_category()});
        boost::property_tree::write_json(out, tree, true);
        out.close();
        // close() flushes, so write errors that only show on the flush, such as a full disk, are
        // caught here. They are caught before commit, and the stream is closed by then.
        if (out.fail()) throwWriteError(path, {errno, std::generic_category()});
    }
    if (!file.commit()) throwWriteError(path, file.error());
}

}  // namespace cw::controller
