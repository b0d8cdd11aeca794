// The font loader's entry: any file opens as a font or is refused; an opened one gives glyphs
// (rasterised into memory pages: no GL context here).
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/text/FontAtlas.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = fuzz::memoryFile(data, size);
    if (fd < 0) return 0;
    auto* atlas = new eng::FontAtlas();
    if (atlas->init(fuzz::pathOf(fd), 24, 2, eng::Color4B(255, 255, 255, 255), eng::Color4B(0, 0, 0, 255)))
        for (char32_t c : {U'A', U'g', U'7', U' ', U'\u00e9', U'\u4e2d'}) atlas->glyph(c);
    atlas->release();
    close(fd);
    return 0;
}
