#pragma once

#include <boost/property_tree/ptree.hpp>
#include <filesystem>
#include <optional>

namespace cw::controller {

// Reads a JSON file into a property tree. A file that cannot be opened (or is a folder) gives
// nothing; text that is not JSON throws the parser's error, such as
// "<unspecified file>(3): expected value".
std::optional<boost::property_tree::ptree> readJsonFile(const std::filesystem::path& path);

// Writes the tree as pretty JSON (four-space indents, every value a string, "/" written "\/").
// The file is replaced whole or not at all; a failure throws base::FileError "Error writing
// file: PATH (reason)" and leaves an existing file as it was.
void writeJsonFile(const std::filesystem::path& path, const boost::property_tree::ptree& tree);

}  // namespace cw::controller
