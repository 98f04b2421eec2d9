#include "controller/JsonFile.h"

#include <boost/property_tree/json_parser.hpp>
#include <fstream>
#include <system_error>

#include "base/ReplacementFile.h"

namespace cw::controller {
namespace fs = std::filesystem;
using boost::property_tree::ptree;

namespace {

[[noreturn]] void throwWriteError() {
    throw boost::property_tree::json_parser_error("write error", "", 0);
}

}  // namespace

std::optional<ptree> readJsonFile(const fs::path& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    ptree tree;
    boost::property_tree::read_json(in, tree);
    return tree;
}

void writeJsonFile(const fs::path& path, const ptree& tree) {
    base::ReplacementFile file(path);
    if (!file.created()) throwWriteError();
    {
        std::ofstream out(file.temporaryPath(), std::ios::binary | std::ios::trunc);
        if (!out.is_open()) throwWriteError();
        boost::property_tree::write_json(out, tree, true);
        out.close();
        if (out.fail()) throwWriteError();
    }
    if (!file.commit()) throwWriteError();
}

}  // namespace cw::controller
