// A built picture read back for tests that check where it is opaque: alpha at a point of the
// picture's own space (origin bottom-left, y up, as the scene places children).
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Image.h"

struct PictureAlpha {
    eng::Image image;
    bool load(const std::string& file) {
        std::ifstream in(std::string(TOYPHONE_ASSET_DIR) + "/" + file, std::ios::binary);
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return !data.empty() && image.initWithPngData(data.data(), data.size());
    }
    int width() const { return image.width(); }
    int height() const { return image.height(); }
    // 0 outside the picture.
    int at(float x, float y) const {
        const int px = int(x), py = image.height() - 1 - int(y);
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return 0;
        return image.pixels()[size_t(py * image.width() + px) * 4 + 3];
    }
};
