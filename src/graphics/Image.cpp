/*
 * Decodes PNG and JPEG bytes into shared premultiplied RGBA pixel data, reads the size a header
 * declares, and encodes pixels back to PNG. decode picks a decoder by signature: PNG goes through
 * libpng's simplified API and is then premultiplied; JPEG goes through libjpeg with setjmp and
 * longjmp for errors, size checks before and after decompression starts, a memory cap, CMYK
 * conversion and EXIF rotation. Both decoders refuse a zero side or more than Image::maxPixels
 * pixels, and every failure, allocation failures included, yields an empty Image. pixelAt and
 * encodePng undo the premultiplication pixel by pixel on the way out.
 */
#include "graphics/Image.h"

#include <png.h>
#include <stdio.h>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

#include "graphics/ImageData.h"

namespace cw::graphics {
namespace {

bool acceptableSize(std::uint64_t width, std::uint64_t height) {
    // The product is taken in 64 bits so that header dimensions such as 65536 by 65536 cannot wrap
    // around before the comparison.
    return width > 0 && height > 0 && width * height <= Image::maxPixels;
}

void premultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        // Opaque pixels are skipped; the others round to nearest, e.g. channel 200 at alpha 128
        // gives (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c) rgba[i + c] = std::uint8_t((rgba[i + c] * a + 127) / 255);
    }
}

std::uint8_t unpremultiplied(std::uint8_t value, std::uint8_t alpha) {
    if (alpha == 0) return 0;
    // Rounds to nearest, e.g. value 100 at alpha 128 gives (25500 + 64) / 128 = 199. The clamp
    // covers a channel larger than its alpha, and alpha 0 gives 0.
    const unsigned v = (value * 255u + alpha / 2) / alpha;
    return std::uint8_t(v > 255 ? 255 : v);
}

// libjpeg's working memory for a picture at the limit: its coefficients (2 bytes a sample, three
// full-size components) and some room besides.
constexpr std::uint64_t kMaxJpegMemory = Image::maxPixels * 3 * 2 + (64u << 20);

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool isJpeg(std::span<const std::uint8_t> bytes) {
    // FF D8 is the JPEG start-of-image marker, and the following FF begins the next marker.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::shared_ptr<Image::Data> decodePng(std::span<const std::uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // The format is set after reading the header so that finishing the read converts whatever
    // colour type the file holds into four bytes per pixel; the size is checked before any pixel
    // buffer is allocated.
    image.format = PNG_FORMAT_RGBA;
    if (!acceptableSize(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    auto data = std::make_shared<Image::Data>();
    data->width = int(image.width);
    data->height = int(image.height);
    // With the RGBA format this is width * height * 4 bytes, and row stride 0 in the finish call
    // asks for tightly packed rows.
    data->rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, data->rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    // Converts the decoded straight-alpha pixels into the premultiplied form Image::Data stores.
    premultiply(data->rgba);
    return data;
}

// libjpeg reports fatal errors through error_exit, which must not return; we jump back
// to the decoding function, which holds no C++ objects across the jump.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this manager, and the error
    // handlers cast it to the enclosing JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
};

void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    // Returns into the setjmp of the decoding function, where the only step left is destroying the
    // decompressor.
    std::longjmp(error->jump, 1);
}

// Warnings are not logged; a file that ends early counts as broken.
void jpegWarning(j_common_ptr info, int level) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    // In libjpeg's emit_message convention a negative level marks a warning; only the
    // premature-end warning is recorded.
    if (level < 0 && error->manager.msg_code == JWRN_JPEG_EOF) error->truncated = true;
}

// The EXIF orientation (1 to 8) in an APP1 marker; 1 when there is none.
int exifOrientation(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    // Needs the six-byte EXIF header plus the eight-byte TIFF header (byte order, magic number,
    // offset of the first IFD).
    if (size < 14 || std::memcmp(data, exifHeader, 6) != 0) return 1;
    const std::uint8_t* tiff = data + 6;
    const std::size_t length = size - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    const auto u16 = [&](std::size_t at) -> unsigned {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    const auto u32 = [&](std::size_t at) -> std::size_t {
        return little ? std::size_t(u16(at)) | std::size_t(u16(at + 2)) << 16
                      : std::size_t(u16(at)) << 16 | std::size_t(u16(at + 2));
    };
    // The first IFD offset is relative to the TIFF header, as are all offsets read below.
    const std::size_t ifd = u32(4);
    if (ifd + 2 > length) return 1;
    const unsigned count = u16(ifd);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
        if (entry + 12 > length) break;
        // Each 12-byte entry holds tag, type, count and value; tag 0x0112 is the orientation, type
        // 3 a 16-bit value stored at the start of the value field. Values outside 1 to 8 fall back
        // to 1.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            const unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

// Turns the decoded pixels upright as the EXIF orientation says.
void applyOrientation(Image::Data& image, int orientation) {
    if (orientation <= 1) return;
    const int w = image.width, h = image.height;
    // Orientations 5 to 8 transpose the picture, so width and height trade places; the pixel
    // count, and with it the buffer size, stays the same.
    const bool swaps = orientation >= 5;
    const int outW = swaps ? h : w, outH = swaps ? w : h;
    std::vector<std::uint8_t> out(image.rgba.size());
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y, sy = x; break;
                // Maps each output pixel back to its source: for orientation 6 with w = 4 and h =
                // 2, the output is 2 wide and 4 tall, and output (0, 0) reads source (0, 1), the
                // bottom-left pixel.
                case 6: sx = y, sy = h - 1 - x; break;
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;
                case 8: sx = w - 1 - y, sy = x; break;
            }
            std::memcpy(&out[(std::size_t(y) * outW + x) * 4],
                        &image.rgba[(std::size_t(sy) * w + sx) * 4], 4);
        }
    image.width = outW;
    image.height = outH;
    image.rgba = std::move(out);
}

// Decodes into `out` (already empty); returns false on any failure.
bool decodeJpegInto(std::span<const std::uint8_t> bytes, Image::Data& out) {
    jpeg_decompress_struct info;
    JpegError error;
    // The error manager must be in place before jpeg_create_decompress, which can already report
    // errors.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegWarning;
    // setjmp returns nonzero when jpegErrorExit jumps back; destroying the decompressor then frees
    // what libjpeg allocated.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Keeps APP1 markers, up to 0xFFFF bytes each, so the EXIF data can be read once the header is
    // parsed.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    // A picture above the limit is refused before libjpeg allocates for it: a progressive file
    // makes it hold every coefficient of the whole picture at once. The memory cap stops any
    // other request of that size with an error instead of an allocation.
    if (!acceptableSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.mem->max_memory_to_use = long(kMaxJpegMemory);
    // Saved markers are gone once decompression finishes.
    int orientation = 1;
    for (jpeg_saved_marker_ptr m = info.marker_list; m && orientation == 1; m = m->next)
        if (m->marker == JPEG_APP0 + 1) orientation = exifOrientation(m->data, m->data_length);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Both output spaces give four bytes per pixel, so one buffer layout serves both; RGBA output
    // from libjpeg carries alpha 255.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // Rechecks the output dimensions, which size the buffer below, and requires the four
    // components that layout assumes.
    if (!acceptableSize(info.output_width, info.output_height) || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    // resize may throw; that is safe here because nothing jumps while it runs.
    out.rgba.resize(std::size_t(out.width) * out.height * 4);
    while (info.output_scanline < info.output_height) {
        // Each scanline is decoded straight into its own row of the output buffer.
        JSAMPROW row = out.rgba.data() + std::size_t(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const bool adobeInverted = cmyk && info.saw_Adobe_marker;
    jpeg_destroy_decompress(&info);
    // A file that ended early is refused even though decompression ran to its end.
    if (error.truncated) return false;
    if (cmyk) {
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            unsigned c = out.rgba[i], m = out.rgba[i + 1], y = out.rgba[i + 2], k = out.rgba[i + 3];
            // Adobe CMYK files store inverted values; the others are inverted here so that both
            // cases reach the same multiplication.
            if (!adobeInverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            // Each channel is the inverted ink times the inverted black, e.g. c = 0 and k = 0
            // become 255 and 255, giving 255 * 255 / 255 = 255, full intensity. Alpha is set to
            // 255, so the pixels are already premultiplied.
            out.rgba[i] = std::uint8_t(c * k / 255);
            out.rgba[i + 1] = std::uint8_t(m * k / 255);
            out.rgba[i + 2] = std::uint8_t(y * k / 255);
            out.rgba[i + 3] = 255;
        }
    }
    // Rotation comes last, on the finished RGBA pixels.
    applyOrientation(out, orientation);
    return true;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> jpegDeclaredSize(
    std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegWarning;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Only the header is read; the dimensions are returned without the size limit being applied.
    const std::pair<std::uint32_t, std::uint32_t> size{info.image_width, info.image_height};
    jpeg_destroy_decompress(&info);
    return size;
}

std::shared_ptr<Image::Data> decodeJpeg(std::span<const std::uint8_t> bytes) {
    auto data = std::make_shared<Image::Data>();
    if (!decodeJpegInto(bytes, *data)) return nullptr;
    return data;
}

}  // namespace

Image Image::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Non-positive sides are refused before the conversion to unsigned, where a negative int would
    // turn into a huge value.
    if (width <= 0 || height <= 0 || !acceptableSize(std::uint64_t(width), std::uint64_t(height)) ||
        rgba.size() != std::size_t(width) * height * 4)
        return {};
    auto data = std::make_shared<Data>();
    data->width = width;
    data->height = height;
    data->rgba = std::move(rgba);
    return Image(std::move(data));
}

Image Image::decode(std::span<const std::uint8_t> bytes) {
    try {
        // A bad_alloc from allocating the pixels of a large image that passed the size check ends
        // up as an empty image.
        if (isPng(bytes)) return Image(decodePng(bytes));
        if (isJpeg(bytes)) return Image(decodeJpeg(bytes));
    } catch (const std::bad_alloc&) {
    }
    return {};
}

Image Image::load(const std::filesystem::path& path) {
    try {
        std::error_code error;
        // The error_code overload does not throw; a missing path or a directory gives an empty
        // image.
        if (!std::filesystem::is_regular_file(path, error)) return {};
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        // Reads the whole file into memory; the extra parentheses keep the declaration from being
        // parsed as a function.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // bad() reports a failed read; reaching the end of the file does not set it.
        if (in.bad()) return {};
        return decode(bytes);
    } catch (const std::exception&) {
        return {};  // unreadable or too large to hold
    }
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> Image::declaredSize(
    std::span<const std::uint8_t> bytes) {
    if (isPng(bytes)) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        // Only the header is parsed; png_image_free releases what libpng allocated for it.
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
        const std::pair<std::uint32_t, std::uint32_t> size{image.width, image.height};
        png_image_free(&image);
        return size;
    }
    if (isJpeg(bytes)) return jpegDeclaredSize(bytes);
    return {};
}

int Image::width() const { return data_ ? data_->width : 0; }

int Image::height() const { return data_ ? data_->height : 0; }

std::span<const std::uint8_t> Image::pixels() const {
    if (!data_) return {};
    return data_->rgba;
}

Color Image::pixelAt(int x, int y) const {
    if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return 0;
    // Rows are width * 4 bytes with no padding.
    const std::uint8_t* p = data_->rgba.data() + (std::size_t(y) * data_->width + x) * 4;
    const std::uint8_t a = p[3];
    return makeColor(a, unpremultiplied(p[0], a), unpremultiplied(p[1], a),
                     unpremultiplied(p[2], a));
}

std::vector<std::uint8_t> Image::encodePng() const {
    if (!data_) return {};
    // PNG files store straight alpha, so each pixel is unpremultiplied first; fully transparent
    // pixels get colour 0.
    std::vector<std::uint8_t> straight(data_->rgba.size());
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const std::uint8_t a = data_->rgba[i + 3];
        for (int c = 0; c < 3; ++c) straight[i + c] = unpremultiplied(data_->rgba[i + c], a);
        straight[i + 3] = a;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(data_->width);
    image.height = png_uint_32(data_->height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer libpng only computes the needed byte count into size; the second call
    // writes, and the resize trims to the bytes actually written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, straight.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, straight.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

}  // namespace cw::graphics
