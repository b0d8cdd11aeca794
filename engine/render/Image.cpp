/*
 * Turns PNG data into RGBA pixels and back through libpng's simplified API. Decoding runs its
 * checks from cheap to costly: chunk lengths, then the header's size against the limit, then the
 * pixel memory, then the pixels themselves. The picture's own fields change after all of that has
 * succeeded, so a failed decode leaves the earlier picture in place. Saving encodes in memory
 * first, so an encoding error never touches the file.
 */
#include "engine/render/Image.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <new>

namespace eng {

namespace {
int gMaxSide = Image::kMaxSide;
std::atomic<unsigned long> gDecodes{0};
}

int Image::maxSide() { return gMaxSide; }

void Image::limitSide(int side) {
    // Zero and negative sides are ignored. Otherwise the latest call decides: 2048 sets 2048,
    // while 8192 sets kMaxSide.
    if (side > 0) gMaxSide = side < kMaxSide ? side : kMaxSide;
}

namespace {
// libpng takes a chunk's stated length on trust up to its own limit, and for text chunks going
// over it is only a warning: a few bytes claiming a gigabyte made it allocate one. Read from
// memory, no chunk can be longer than what is left of the data.
bool chunksFit(const unsigned char* data, size_t size, std::string* error) {
    size_t at = 8;  // past the signature; libpng judges the signature itself
    // Eight bytes hold a chunk's length and type; having them ensures that the subtraction below
    // cannot wrap around. A shorter tail is left for libpng to judge.
    while (size >= 8 && at + 8 <= size) {
        const unsigned char* c = data + at;
        const size_t length = size_t(c[0]) << 24 | size_t(c[1]) << 16 | size_t(c[2]) << 8 | size_t(c[3]);
        if (length > size - at - 8) {
            std::string type;
            // Bytes that are not letters become question marks, which keeps the message printable
            // for damaged data.
            for (int i = 4; i < 8; ++i) type += std::isalpha(c[i]) ? char(c[i]) : '?';
            if (error)
                *error = "PNG chunk \"" + type + "\" claims " + std::to_string(length) + " bytes, more than the " +
                         std::to_string(size - at - 8) + " left in the file";
            return false;
        }
        if (std::memcmp(c + 4, "IEND", 4) == 0) break;
        // A 13-byte IHDR moves at from 8 to 8 + 12 + 13 = 33. The length was just checked against
        // the data, so the sum cannot overflow.
        at += 12 + length;  // length, type, data, checksum
    }
    return true;
}
}  // namespace

unsigned long Image::decodeCount() { return gDecodes.load(); }

std::string Image::sideLimitMessage(int width, int height, int limit) {
    return "picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, over the limit of " +
           std::to_string(limit) + " on a side";
}

bool Image::initWithPngData(const unsigned char* data, size_t size, std::string* error) {
    return initWithPngData(data, size, error, gMaxSide);
}

bool Image::initWithPngData(const unsigned char* data, size_t size, std::string* error, int maxSide) {
    // Counts attempts, including those refused below.
    ++gDecodes;
    if (!chunksFit(data, size, error)) return false;
    png_image img;
    // libpng expects a zeroed structure with the version filled in before the first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        if (error) *error = img.message[0] ? img.message : "not a PNG file";
        png_image_free(&img);
        return false;
    }
    // So far just the header has been read, and no pixel memory is taken yet.
    if (img.width > png_uint_32(maxSide) || img.height > png_uint_32(maxSide)) {
        if (error) *error = sideLimitMessage(int(img.width), int(img.height), maxSide);
        png_image_free(&img);
        return false;
    }
    // Replaces the file's own format, so libpng converts palettes, greys and the like to RGBA. It
    // must be set before PNG_IMAGE_SIZE, which depends on it: 100 x 50 pixels need 20000 bytes.
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels;
    try {
        pixels.resize(PNG_IMAGE_SIZE(img));
    } catch (const std::bad_alloc&) {
        if (error)
            *error = "not enough memory for its " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                     " pixels";
        png_image_free(&img);
        return false;
    }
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
    // The buffer must match exactly: 2 x 3 pixels take 24 bytes, neither more nor fewer.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return false;
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    return true;
}

bool Image::savePng(const std::string& path, int width, int height, const unsigned char* rgba, std::string* error) {
    // Encoded in memory, then written with every call checked, so a full disk or a refused
    // name is reported in the system's words.
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    std::vector<unsigned char> png;
    // The first call has no buffer and reports the size needed; the second encodes into it. A row
    // stride of 0 means tightly packed rows, so rgba must hold width * height * 4 bytes.
    bool encoded = png_image_write_to_memory(&img, nullptr, &size, 0, rgba, 0, nullptr) != 0;
    if (encoded) {
        png.resize(size);
        encoded = png_image_write_to_memory(&img, png.data(), &size, 0, rgba, 0, nullptr) != 0;
    }
    if (!encoded) {
        if (error) *error = img.message[0] ? img.message : "cannot encode the picture";
        png_image_free(&img);
        return false;
    }
    png_image_free(&img);
    int err = 0;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) err = errno;
    // A write may take part of the data, so the loop goes on from done. An interrupted call is
    // retried, and a write of zero bytes counts as an I/O error, or the loop could spin forever.
    for (size_t done = 0; fd >= 0 && !err && done < size;) {
        ssize_t n = ::write(fd, png.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += size_t(n);
    }
    // Some file systems report a failed write as late as close. An earlier error is kept, since it
    // is nearer the cause.
    if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
    const bool ok = err == 0;
    if (!ok && error) *error = std::strerror(err);
    return ok;
}

}  // namespace eng
