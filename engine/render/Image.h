// A decoded picture: RGBA, 8 bits per channel, rows from the top.
#pragma once
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    // Decodes a PNG held in memory; false (with `error` describing why) when it is not a PNG.
    bool initWithPngData(const unsigned char* data, size_t size, std::string* error = nullptr);
    bool initWithRgba(int width, int height, std::vector<unsigned char> pixels);
    // Writes RGBA rows (top first) as a PNG file.
    static bool savePng(const std::string& path, int width, int height, const unsigned char* rgba);
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<unsigned char>& pixels() const { return _pixels; }
    std::vector<unsigned char>& pixels() { return _pixels; }

private:
    int _width = 0, _height = 0;
    std::vector<unsigned char> _pixels;
};

}  // namespace eng
