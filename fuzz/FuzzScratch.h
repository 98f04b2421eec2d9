#pragma once
// A temporary folder of the fuzzer's own, made at the first use and removed when the process
// ends, for the readers that take a path. Every file a fuzzer writes goes under it.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace cw::fuzz {

class FuzzScratch {
public:
    static const std::filesystem::path& folder() {
        static FuzzScratch scratch;
        return scratch.folder_;
    }

    // Writes the bytes to `name` under the folder, replacing what was there.
    static std::filesystem::path write(const std::string& name, const std::uint8_t* data,
                                       std::size_t size) {
        const std::filesystem::path path = folder() / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out.flush()) throw std::runtime_error("fuzz scratch: cannot write " + path.string());
        return path;
    }

    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

private:
    FuzzScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cw-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("fuzz scratch: mkdtemp failed");
        folder_ = pattern;
    }
    ~FuzzScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
};

}  // namespace cw::fuzz
