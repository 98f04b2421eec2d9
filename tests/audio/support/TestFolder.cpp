/*
 * Helpers that let tests put byte files on disk, read them back and run shell commands on them.
 * Reads and writes go through binary streams and throw runtime_error naming the path when the
 * stream fails.
 */
#include "audio/support/TestFolder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cw::audio::testing {

std::filesystem::path TestFolder::write(const std::string& name, const Bytes& bytes) const {
    const auto file = path() / name;
    writeFileBytes(file, bytes);
    return file;
}

void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Checked after the write, so a file that could not be opened is caught here too, because
    // writing to a failed stream leaves it failed.
    if (!out) throw std::runtime_error("could not write " + path.string());
}

Bytes readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("could not read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<float> readRawFloats(const std::filesystem::path& path) {
    const Bytes bytes = readFileBytes(path);
    // Trailing bytes too few to make a whole float are dropped, and the rest are copied in the
    // machine's own byte order.
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

bool runCommand(const std::string& commandLine) {
    return std::system(commandLine.c_str()) == 0;
}

std::string quoted(const std::filesystem::path& path) {
    std::string result = "'";
    // Wraps the path in single quotes and turns each embedded ' into '\'' (close the quote, add an
    // escaped quote, reopen), as POSIX shells expect.
    for (char c : path.string()) {
        if (c == '\'')
            result += "'\\''";
        else
            result += c;
    }
    return result + "'";
}

}  // namespace cw::audio::testing
