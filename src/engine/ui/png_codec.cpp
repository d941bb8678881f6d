/*
 * Converts between PNG bytes and 8-bit RGBA images through libpng, working in memory. Both
 * directions install the same error callback, so a failure inside the library surfaces as a
 * PngError, and a local guard frees libpng's structures on the way out. Decoding reads the header,
 * checks the size and sets up the conversions before it allocates the image; encoding checks size
 * and buffer before it creates anything.
 */
#include "engine/ui/png_codec.h"

#include <png.h>

#include <cstring>
#include <string>

#include "engine/base/file_io.h"

namespace hollin::engine::ui {

namespace {

// libpng reports errors through a callback that must not return; it throws, which is safe here
// because every libpng call is made from C++ frames that clean up with RAII (no setjmp).
[[noreturn]] void ThrowError(png_structp, png_const_charp message) {
    throw PngError(std::string("PNG: ") + message);
}
void IgnoreWarning(png_structp, png_const_charp) {}

struct ReadSource {
    std::span<const std::uint8_t> bytes;
    size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    // The subtraction cannot wrap because `at` never passes the end, whereas `at + n` could
    // overflow. With 100 bytes and `at` at 90, a request for 12 fails since 10 remain.
    if (n > src->bytes.size() - src->at) png_error(png, "the file ends early");
    std::memcpy(out, src->bytes.data() + src->at, n);
    src->at += n;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void Flush(png_structp) {}

void CheckSize(std::int64_t w, std::int64_t h) {
    // The 64-bit sides keep the product from overflowing. 8192 x 8192 passes both side tests, but
    // its 67,108,864 pixels exceed the limit of 35,389,440.
    if (w <= 0 || h <= 0 || w > PngLimits::kMaxSide || h > PngLimits::kMaxSide ||
        w * h > PngLimits::kMaxPixels)
        throw PngError("PNG: image size " + std::to_string(w) + " x " + std::to_string(h) +
                       " is empty or over the limit");
}

}  // namespace

RgbaImage DecodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw PngError("PNG: not a PNG file");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowError, IgnoreWarning);
    if (!png) throw PngError("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    // Frees both structures on return and on a throw alike. It stands before the null check of
    // `info` so that a failure there still frees `png`.
    struct Cleanup {
        png_structp* png;
        png_infop* info;
        ~Cleanup() { png_destroy_read_struct(png, info, nullptr); }
    } cleanup{&png, &info};
    if (!info) throw PngError("PNG: out of memory");
    png_set_user_limits(png, PngLimits::kMaxSide, PngLimits::kMaxSide);
    png_set_chunk_malloc_max(png, 64u << 20);
    ReadSource src{bytes, 0};
    png_set_read_fn(png, &src, ReadBytes);
    png_read_info(png, info);
    const auto w = static_cast<std::int64_t>(png_get_image_width(png, info));
    const auto h = static_cast<std::int64_t>(png_get_image_height(png, info));
    CheckSize(w, h);
    const int color = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Images with neither an alpha channel nor transparency data get an opaque fourth byte, so
    // each colour type ends as RGBA.
    if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng fills rows through bare pointers, so a row that is not four bytes a pixel (400 for a
    // width of 100) must stop here before it overruns the image.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        throw PngError("PNG: unexpected row layout");
    RgbaImage image(static_cast<int>(w), static_cast<int>(h));
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.At(0, y);
    png_read_image(png, rows.data());
    // Reads on to the closing chunk, so a file cut off after its pixels is refused too.
    png_read_end(png, nullptr);
    return image;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
    CheckSize(image.width, image.height);
    // The rows are passed without a length, so a short buffer would be read past its end.
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        throw PngError("PNG: pixel buffer does not match the image size");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowError, IgnoreWarning);
    if (!png) throw PngError("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    struct Cleanup {
        png_structp* png;
        png_infop* info;
        ~Cleanup() { png_destroy_write_struct(png, info); }
    } cleanup{&png, &info};
    if (!info) throw PngError("PNG: out of memory");
    std::vector<std::uint8_t> out;
    png_set_write_fn(png, &out, WriteBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.At(0, y));
    png_write_end(png, nullptr);
    return out;
}

void WritePngFile(const std::filesystem::path& path, const RgbaImage& image) {
    // Encoding finishes before the write starts, so a PngError leaves the path untouched.
    WriteFileAtomically(path, EncodePng(image));
}

}  // namespace hollin::engine::ui
