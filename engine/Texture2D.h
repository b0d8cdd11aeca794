// A GL texture with premultiplied-alpha RGBA pixels.
#pragma once
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;
    // Uploads straight-alpha RGBA rows (top first); premultiplies on the way.
    bool initWithImage(const Image& image);
    // Uploads premultiplied RGBA rows (top first) as they are.
    bool initWithPremultipliedRgba(int width, int height, const unsigned char* rgba);
    // An empty texture for render targets (no pixels uploaded; contents undefined until drawn).
    bool initEmpty(int width, int height);
    unsigned getName() const { return _name; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    // Render targets are stored bottom row first; sprites then flip their texture coordinates.
    bool isFlippedVertically() const { return _flippedV; }
    void setFlippedVertically(bool f) { _flippedV = f; }
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& p) { _path = p; }
    bool isPlaceholder() const { return _placeholder; }
    void setPlaceholder(bool p) { _placeholder = p; }

private:
    unsigned _name = 0;
    int _width = 0, _height = 0;
    bool _flippedV = false;
    bool _placeholder = false;
    std::string _path;
};

}  // namespace eng
