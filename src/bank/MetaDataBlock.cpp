/*
 * Reads and writes length-prefixed UTF-8 text blocks and rewrites a preset's metadata block.
 * pokeMetaData reads the fixed header and checks that the old block holds JSON. It then buffers
 * the remaining body and builds the new text. Only after all of that does it write the header, the
 * new block and the body, in that order.
 */
#include "bank/MetaDataBlock.h"

#include <array>
#include <iterator>
#include <stdexcept>

#include "bank/MetaData.h"
#include "base/ByteOrder.h"
#include "base/TextConversion.h"

namespace cw::bank {

namespace {

void readExactly(std::istream& in, char* data, size_t size) {
    in.read(data, static_cast<std::streamsize>(size));
    // Comparing the count actually read catches a stream that ends early, instead of leaving zero
    // bytes in the buffer.
    if (static_cast<size_t>(in.gcount()) != size)
        throw std::runtime_error("readDataFromStream: Unexpected end of data");
}

bool looksLikeJsonBlock(std::u16string_view text) {
    // setFromText treats text that starts with U+0000 as JSON; the '{' also requires an object to
    // follow.
    return text.size() >= 2 && text[0] == u'\0' && text[1] == u'{';
}

}  // namespace

std::u16string readDataFromStream(std::istream& in, uint32_t maxLength) {
    std::array<std::uint8_t, 4> lengthBytes{};
    readExactly(in, reinterpret_cast<char*>(lengthBytes.data()), lengthBytes.size());
    const auto length = base::loadLittleEndian<std::uint32_t>(lengthBytes.data());
    // This is checked before the string is allocated, so with a nonzero maxLength a corrupt count
    // cannot request up to 4 GiB.
    if (maxLength != 0 && length > maxLength)
        throw std::runtime_error("readDataFromStream: Data longer than maxLength");
    std::string bytes(length, '\0');
    readExactly(in, bytes.data(), bytes.size());
    return base::toUtf16(bytes);
}

void writeDataToStream(std::ostream& out, std::u16string_view text) {
    const std::string bytes = base::toUtf8(text);
    std::array<std::uint8_t, 4> lengthBytes{};
    // The count is of UTF-8 bytes, not UTF-16 units; u"é", for example, gives 2.
    base::storeLittleEndian(lengthBytes.data(), static_cast<std::uint32_t>(bytes.size()));
    out.write(reinterpret_cast<const char*>(lengthBytes.data()), lengthBytes.size());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void pokeMetaData(std::ostream& out, std::istream& in, const MetaData& metaData) {
    in.seekg(0, std::ios::beg);
    std::array<char, kPresetHeaderSize> header{};
    in.read(header.data(), header.size());
    in.clear();  // a file shorter than the header leaves the rest zero

    if (!looksLikeJsonBlock(readDataFromStream(in, kMaxMetaDataLength)))
        throw std::runtime_error("pokeMetaData: Old meta data looks strange.");

    // Takes everything from just after the old block to the end of the stream.
    const std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    // Made before anything is written, so a tree that JSON cannot hold leaves `out` empty.
    const std::u16string newText = u'\0' + base::toUtf16(metaData.toJson());

    out.write(header.data(), header.size());
    writeDataToStream(out, newText);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
}

}  // namespace cw::bank
