/*
 * Builds encoded image bytes for decoder tests: encodeJpeg compresses RGB rows with libjpeg into
 * memory and can embed an EXIF APP1 block made by exifWithOrientation, while encodeGreyAlphaPng
 * uses libpng's simplified API.
 */
#include "graphics/ImageFixtures.h"

#include <png.h>
#include <stdio.h>
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>

namespace cw::graphics::test {

namespace {

// Lays out an EXIF block: the six-byte header, a TIFF header, and one IFD of two 12-byte entries
// (tag, type, count, value).
std::vector<std::uint8_t> exifWithOrientation(int orientation, bool bigEndian) {
    // Bytes are pushed one at a time: GCC 12 at -O3 warns falsely (-Warray-bounds) about
    // inserting an initializer list at the end of this vector.
    std::vector<std::uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
    const auto u16 = [&](unsigned v) {
        const auto high = std::uint8_t(v >> 8), low = std::uint8_t(v);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    // The half written first depends on the byte order, as with the bytes inside u16.
    const auto u32 = [&](unsigned v) {
        if (bigEndian) u16(v >> 16), u16(v & 0xFFFF);
        else u16(v & 0xFFFF), u16(v >> 16);
    };
    out.push_back(bigEndian ? 'M' : 'I');
    out.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    // The offset counts from the byte-order mark: 2 + 2 + 4 = 8, straight after this header.
    u32(8);       // first IFD
    u16(2);       // entries
    u16(0x010F);  // make: ASCII, ignored
    u16(2);
    u32(1);
    u32(0);
    u16(0x0112);  // orientation: SHORT
    u16(3);
    u32(1);
    // A SHORT value sits in the first two bytes of the four-byte field; the zero pads the rest.
    u16(unsigned(orientation));
    u16(0);
    u32(0);  // no next IFD
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb,
                                     int quality, int orientation, bool bigEndian,
                                     bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after that is set.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Luma sampling at 1, matching the chroma defaults, keeps all planes at full resolution.
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;  // no chroma subsampling
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts markers only between jpeg_start_compress and the first scanline.
    if (orientation != 0) {
        const auto exif = exifWithOrientation(orientation, bigEndian);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        // Each row starts at next_scanline * width * 3; for example, row 2 of a 4-wide image
        // starts at byte 24.
        JSAMPROW row = const_cast<std::uint8_t*>(rgb.data()) + std::size_t(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated the buffer with malloc, so it is copied out and then freed.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> encodeGreyAlphaPng(int width, int height,
                                             const std::vector<std::uint8_t>& greyAlpha) {
    png_image image;
    // The simplified API requires a zeroed struct with only the version and image fields set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_GA;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the needed size; the second writes the data,
    // and the stride of 0 means width*2 bytes per row.
    png_image_write_to_memory(&image, nullptr, &size, 0, greyAlpha.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, greyAlpha.data(), 0, nullptr);
    out.resize(size);
    return out;
}

}  // namespace cw::graphics::test
