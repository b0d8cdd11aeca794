#include "engine/Texture2D.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/Image.h"

namespace eng {

Texture2D::~Texture2D() {
    if (_name) glDeleteTextures(1, &_name);
}

bool Texture2D::initWithImage(const Image& image) {
    const auto& src = image.pixels();
    std::vector<unsigned char> pm(src.size());
    for (size_t i = 0; i + 3 < src.size(); i += 4) {
        unsigned a = src[i + 3];
        pm[i] = (unsigned char)((src[i] * a + 127) / 255);
        pm[i + 1] = (unsigned char)((src[i + 1] * a + 127) / 255);
        pm[i + 2] = (unsigned char)((src[i + 2] * a + 127) / 255);
        pm[i + 3] = (unsigned char)a;
    }
    return initWithPremultipliedRgba(image.width(), image.height(), pm.data());
}

bool Texture2D::initWithPremultipliedRgba(int width, int height, const unsigned char* rgba) {
    if (width <= 0 || height <= 0) return false;
    if (!_name) glGenTextures(1, &_name);
    if (!_name) return false;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _width = width;
    _height = height;
    return true;
}

bool Texture2D::initEmpty(int width, int height) {
    std::vector<unsigned char> zero(size_t(width) * size_t(height) * 4, 0);
    return initWithPremultipliedRgba(width, height, zero.data());
}

}  // namespace eng
