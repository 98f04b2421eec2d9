/*
 * Caches waveform overviews on disk, one file per source. save() serialises the magic, the
 * version, the source's stamp, its path and the minimum and maximum columns with Writer in the
 * machine's byte order, then hands the bytes to a ReplacementFile. load() reads the whole file and
 * parses it with Reader. It returns nothing unless every field matches and the bytes end exactly
 * after the columns. fileFor() names the file by a hash of the path, and the stored path tells
 * colliding sources apart.
 */
#include "playback/OverviewStore.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "base/ReplacementFile.h"

namespace cw::playback {

namespace {

constexpr std::uint32_t kMagic = 0x46575743;  // "CWWF" read as little-endian
constexpr std::uint32_t kVersion = 1;

// Each byte of the path is XORed into the hash, which is then multiplied; the same path always
// gives the same file name.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= std::uint8_t(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

class Writer {
public:
    template <typename T>
    void value(T v) {
        // Copies the value's bytes as they lie in memory, so the file holds the machine's byte
        // order.
        bytes(&v, sizeof v);
    }
    // resize and memcpy rather than insert: GCC 12 at -O3 reports a false overflow for the
    // insert of a few bytes at the end.
    void bytes(const void* data, std::size_t size) {
        if (size == 0) return;
        const std::size_t at = out_.size();
        out_.resize(at + size);
        std::memcpy(out_.data() + at, data, size);
    }
    const std::vector<std::byte>& result() const { return out_; }

private:
    std::vector<std::byte> out_;
};

class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    template <typename T>
    bool value(T& v) {
        return bytes(&v, sizeof v);
    }
    bool bytes(void* out, std::size_t size) {
        // at_ never passes in_.size(), so the subtraction cannot wrap; a read past the end fails
        // without moving at_.
        if (in_.size() - at_ < size) return false;
        // An empty overview reads nothing into an empty vector, whose data() may be null.
        if (size != 0) std::memcpy(out, in_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool atEnd() const { return at_ == in_.size(); }

private:
    // Refers to the caller's string, which must outlive the Reader.
    const std::string& in_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<SourceStamp> SourceStamp::of(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overloads report a missing or unreadable file as nothing instead of throwing.
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    // Counted in nanoseconds since the file clock's epoch, so any change in the recorded time,
    // however small, gives a different stamp.
    return SourceStamp{size, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 modified.time_since_epoch())
                                 .count()};
}

OverviewStore::OverviewStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path OverviewStore::fileFor(const std::filesystem::path& source) const {
    // The 16 hex digits, ".overview" and the terminator take 26 of the 32 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.overview",
                  static_cast<unsigned long long>(fnv1a(source.string())));
    return folder_ / name;
}

std::optional<WaveformOverview> OverviewStore::load(const std::filesystem::path& source,
                                                    const SourceStamp& stamp) const {
    std::ifstream in(fileFor(source), std::ios::binary);
    // No file, or one that cannot be opened, means nothing is stored.
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Reader reader(bytes);
    std::uint32_t magic = 0, version = 0, pathSize = 0;
    SourceStamp stored;
    std::uint16_t columns = 0;
    // Any mismatch returns nothing: another format, another version, or a changed source (size or
    // time). So does a path length beyond the whole file, which is refused before a string of that
    // size is made.
    if (!reader.value(magic) || magic != kMagic || !reader.value(version) ||
        version != kVersion || !reader.value(stored.size) || !reader.value(stored.modified) ||
        stored != stamp || !reader.value(pathSize) || pathSize > bytes.size())
        return std::nullopt;
    std::string path(pathSize, '\0');
    // Two paths with the same hash share a file; comparing the stored path keeps one source's
    // overview from being shown for the other.
    if (!reader.bytes(path.data(), pathSize) || path != source.string()) return std::nullopt;
    // Zero columns is accepted and reads back as an empty overview.
    if (!reader.value(columns) ||
        (columns != 0 && columns != WaveformOverview::kColumns))
        return std::nullopt;
    std::vector<std::int8_t> minimum(columns), maximum(columns);
    // atEnd() refuses trailing bytes, just as the reads refuse missing ones.
    if (!reader.bytes(minimum.data(), columns) || !reader.bytes(maximum.data(), columns) ||
        !reader.atEnd())
        return std::nullopt;
    return WaveformOverview(std::move(minimum), std::move(maximum));
}

void OverviewStore::save(const std::filesystem::path& source, const SourceStamp& stamp,
                         const WaveformOverview& overview) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // Without the folder there is nothing to write, and the caller is not told.
    if (error) return;
    const std::string path = source.string();
    Writer writer;
    // The field order here must match the order load() reads them in.
    writer.value(kMagic);
    writer.value(kVersion);
    writer.value(stamp.size);
    writer.value(stamp.modified);
    writer.value(std::uint32_t(path.size()));
    writer.bytes(path.data(), path.size());
    writer.value(std::uint16_t(overview.minimum().size()));
    writer.bytes(overview.minimum().data(), overview.minimum().size());
    writer.bytes(overview.maximum().data(), overview.maximum().size());
    base::ReplacementFile file(fileFor(source));
    // commit() is reached only after created() and a successful write().
    if (file.created() && file.write(writer.result())) file.commit();
}

}  // namespace cw::playback
