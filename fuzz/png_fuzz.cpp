// The PNG loader: any bytes give a picture within the size limit or an error, never a crash or
// an allocation beyond the limit's.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image img;
    std::string why;
    if (img.initWithPngData(data, size, &why)) {
        const int side = eng::Image::maxSide();
        if (img.width() <= 0 || img.height() <= 0 || img.width() > side || img.height() > side ||
            img.pixels().size() != size_t(img.width()) * size_t(img.height()) * 4)
            std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
