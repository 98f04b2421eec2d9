/*
 * Reads a header image file and returns either the decoded picture or a sentence for the user. It
 * checks, in order, that the path names a regular file, reads every byte, and checks the leading
 * bytes against the two signatures. It then rejects a size the file declares above
 * graphics::Image::maxPixels before decoding, and finally decodes.
 */
#include "model/HeaderImageFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/TextConversion.h"

namespace cw::model {

namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> sig) {
    return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
}

bool hasImageSignature(const std::vector<std::uint8_t>& bytes) {
    return startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) ||
           startsWith(bytes, {0xFF, 0xD8, 0xFF});
}

HeaderImageFile failure(std::u16string problem) {
    return {{}, std::move(problem)};
}

}  // namespace

HeaderImageFile HeaderImageFile::read(const std::filesystem::path& path) {
    std::error_code ec;
    // The error-code form does not throw. A failed lookup is then caught by the tests below.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return failure(u"The file does not exist.");
    if (std::filesystem::is_directory(status)) return failure(u"It is a folder, not a file.");
    // A pipe or a device could block the read or never end.
    if (!std::filesystem::is_regular_file(status)) return failure(u"It is not a regular file.");

    // errno is cleared so that a nonzero value after the open or read came from them.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A failed open leaves the stream false. A stream merely at end of file is not treated as a
    // failure.
    if (!in && !in.eof()) {
        const int error = errno;
        std::u16string problem = u"The file could not be read";
        if (error != 0) problem += u" (" + base::toUtf16(std::strerror(error)) + u")";
        return failure(problem + u".");
    }
    if (!hasImageSignature(bytes)) return failure(u"It is not a PNG or JPEG image.");
    // The size is checked from the file's own header before decoding, and the product is taken in
    // 64 bits. For example, 70000 × 70000 = 4,900,000,000 does not wrap.
    if (const auto size = graphics::Image::declaredSize(bytes);
        size && std::uint64_t(size->first) * size->second > graphics::Image::maxPixels)
        return failure(u"The picture is " + base::toUtf16(std::to_string(size->first)) +
                       u" \u00d7 " + base::toUtf16(std::to_string(size->second)) +
                       u" pixels, more than the " +
                       base::toUtf16(std::to_string(graphics::Image::maxPixels)) +
                       u" a header image may have.");
    graphics::Image image = graphics::Image::decode(bytes);
    // declaredSize may give no size, so the message names both causes a failed decode can have.
    if (image.empty())
        return failure(u"The image data is damaged, or the picture is larger than " +
                       base::toUtf16(std::to_string(graphics::Image::maxPixels)) + u" pixels.");
    return {std::move(image), {}};
}

}  // namespace cw::model
