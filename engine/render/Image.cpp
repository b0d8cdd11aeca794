/*
 * Decodes PNG data into 8-bit RGBA pixels, accepts ready RGBA buffers and writes RGBA to PNG
 * files, using libpng's simplified API. The init methods store a new picture after their checks
 * pass, so rejected data leaves the earlier one in place.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstring>

namespace eng {

namespace {
int gMaxSide = Image::kMaxSide;
}

int Image::maxSide() { return gMaxSide; }

void Image::limitSide(int side) {
    // Zero or less is ignored and larger values are cut to kMaxSide. The limit is shared by all
    // later decodes.
    if (side > 0) gMaxSide = side < kMaxSide ? side : kMaxSide;
}

bool Image::initWithPngData(const unsigned char* data, size_t size, std::string* error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        if (error) *error = img.message[0] ? img.message : "not a PNG file";
        png_image_free(&img);
        return false;
    }
    // Only the header has been read so far, so an oversized picture is refused before its pixel
    // buffer is allocated.
    if (img.width > png_uint_32(gMaxSide) || img.height > png_uint_32(gMaxSide)) {
        if (error)
            *error = "picture is " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                     " pixels, over the limit of " + std::to_string(gMaxSide) + " on a side";
        png_image_free(&img);
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which derives the buffer's size from it.
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = img.message[0] ? img.message : "PNG data is damaged";
        png_image_free(&img);
        return false;
    }
    _width = int(img.width);
    _height = int(img.height);
    _pixels = std::move(pixels);
    return _width > 0 && _height > 0;
}

bool Image::initWithRgba(int width, int height, std::vector<unsigned char> pixels) {
    // Four bytes per pixel with no row padding: 2 x 3 needs exactly 24.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return false;
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    return true;
}

bool Image::savePng(const std::string& path, int width, int height, const unsigned char* rgba) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, top first, so rgba must hold width * height * 4
    // bytes.
    int ok = png_image_write_to_file(&img, path.c_str(), 0, rgba, 0, nullptr);
    png_image_free(&img);
    return ok != 0;
}

}  // namespace eng
