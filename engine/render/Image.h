// A decoded picture: RGBA, 8 bits per channel, rows from the top.
#pragma once
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    // Pictures wider or taller than this are refused from their header, before any pixel memory
    // is taken: a few bytes of PNG can claim gigabytes.
    static constexpr int kMaxSide = 4096;
    static int maxSide();
    // Lowers the limit to what the GL can hold (its maximum texture size); never raises it
    // above kMaxSide.
    static void limitSide(int side);
    // Decodes a PNG held in memory; false (with `error` describing why) when it is not a PNG.
    bool initWithPngData(const unsigned char* data, size_t size, std::string* error = nullptr);
    // The same under an explicit side limit (for decoders off the main thread, which must not
    // read the limit while the GL sets it).
    bool initWithPngData(const unsigned char* data, size_t size, std::string* error, int maxSide);
    // The error text for a picture over the side limit.
    static std::string sideLimitMessage(int width, int height, int limit);
    // PNG decodes so far, in every thread (each costs milliseconds for a screen-sized picture).
    static unsigned long decodeCount();
    bool initWithRgba(int width, int height, std::vector<unsigned char> pixels);
    // Writes RGBA rows (top first) as a PNG file.
    // Writes an RGBA picture; false with `error` (the system's words) when it cannot.
    static bool savePng(const std::string& path, int width, int height, const unsigned char* rgba,
                        std::string* error = nullptr);
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<unsigned char>& pixels() const { return _pixels; }
    std::vector<unsigned char>& pixels() { return _pixels; }

private:
    int _width = 0, _height = 0;
    std::vector<unsigned char> _pixels;
};

}  // namespace eng
