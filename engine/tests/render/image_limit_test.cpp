// Pictures too large to hold: refused from the PNG header before any pixel memory is taken, a
// chunk claiming more bytes than the file has is refused before anything is allocated for it,
// memory that runs out while decoding is an error and a placeholder (as is a prefetch worker
// that cannot be started), and a texture the GL cannot take is an error, not a silent blank.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Trace.h"
#include "engine/render/Image.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/TestEnv.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Builds small PNG files in memory to check that pictures and textures over the size limits fail
// with a reason. The byte helpers assemble chunks with valid checksums, so a header can claim a
// huge size in very little data, while libpng encodes the pictures that must really decode. The
// tests go from Image alone, through its static side limit, to Texture2D and TextureCache, where
// the failure arrives as a trace error.
uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Zero minus the low bit is a mask of all ones or all zeros, so the polynomial is applied
        // only when that bit is 1, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    // PNG stores integers with the highest byte first: 30000 is 0x7530 and goes out as 00 00 75
    // 30.
    for (int s = 24; s >= 0; s -= 8) out.push_back((unsigned char)(v >> s));
}

void putChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The length counts the data alone, but the checksum covers type and data, which is why the
    // two are joined first.
    put32(png, uint32_t(data.size()));
    png.insert(png.end(), chunk.begin(), chunk.end());
    put32(png, crc32(chunk.data(), chunk.size()));
}

// A header claiming width x height RGBA, an empty IDAT and the end: a few dozen bytes.
std::vector<unsigned char> headerOnly(uint32_t width, uint32_t height) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    // Eight bits a channel, colour type 6 (RGBA), the standard compression and filter methods, no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", {});
    putChunk(png, "IEND", {});
    return png;
}

// The address space just above what the process holds now, while in scope: what needs more
// fails at once, as on a machine out of memory. (A sanitizer's allocator reserves its own
// address space and aborts instead of failing: those builds skip the tests that use it.)
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(size_t headroomBytes) {
        getrlimit(RLIMIT_AS, &_old);
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit tight = _old;
        tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + headroomBytes;
        _set = pages > 0 && setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &_old); }
    bool set() const { return _set; }

private:
    rlimit _old{};
    bool _set = false;
};

// A real, decodable picture of one grey.
std::vector<unsigned char> encoded(int width, int height) {
    std::vector<unsigned char> px(size_t(width) * size_t(height) * 4, 128);
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng just reports the size needed; the second call does the writing.
    EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr));
    std::vector<unsigned char> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr));
    out.resize(size);
    return out;
}

TEST(ImageLimit, PicturesOverTheSideLimitAreRefusedWithTheirSize) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool ok;
        const char* size;  // in the error when refused (null: any reason)
    };
    // 30000 x 30000 RGBA would take 3.6 billion bytes, but 4097 x 1 takes 16388, so that row fails
    // on its side length and not on its total size.
    const Case cases[] = {
        {"header-only 30000 x 30000", headerOnly(30000, 30000), false, "30000 x 30000"},
        {"header-only 2^31 - 1 wide (the decoder's own check)", headerOnly(0x7fffffffu, 2), false, nullptr},
        {"decodable 4097 x 1", encoded(Image::kMaxSide + 1, 1), false, "4097 x 1"},
        {"decodable 1 x 5000", encoded(1, 5000), false, "1 x 5000"},
        {"decodable 4096 x 2", encoded(Image::kMaxSide, 2), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img;
        std::string why;
        EXPECT_EQ(img.initWithPngData(c.bytes.data(), c.bytes.size(), &why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(img.pixels().size(), size_t(img.width()) * size_t(img.height()) * 4);
        } else {
            EXPECT_FALSE(why.empty());
            if (c.size) {
                EXPECT_NE(why.find(c.size), std::string::npos) << why;
                EXPECT_NE(why.find("limit"), std::string::npos) << why;
            }
            EXPECT_TRUE(img.pixels().empty());
        }
    }
}

TEST(ImageLimit, LimitFollowsTheGlButNeverRisesAboveItsCap) {
    ASSERT_TRUE(test::ensureGL());
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    EXPECT_EQ(Image::maxSide(), std::min<int>(Image::kMaxSide, maxTexture));
    // The limit is static and outlives this test, so it is put back at the end; the checks between
    // are EXPECTs, which do not return early and skip that.
    const int before = Image::maxSide();
    Image::limitSide(1 << 20);
    EXPECT_EQ(Image::maxSide(), Image::kMaxSide);
    Image::limitSide(100);
    EXPECT_EQ(Image::maxSide(), 100);
    auto bytes = encoded(101, 1);
    Image img;
    std::string why;
    EXPECT_FALSE(img.initWithPngData(bytes.data(), bytes.size(), &why));
    Image::limitSide(before);
}

TEST(ImageLimit, TextureTheGlCannotHoldIsAnErrorNamingThePicture) {
    ASSERT_TRUE(test::ensureGL());
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    auto* tex = new Texture2D();
    EXPECT_FALSE(tex->initWithPremultipliedRgba(maxTexture + 1, 1, nullptr));
    // The same object must still accept a valid size after the failure. The 64 bytes (4 x 4 x 4)
    // sit in a temporary that lives until the call returns.
    EXPECT_TRUE(tex->initWithPremultipliedRgba(4, 4, std::vector<unsigned char>(64, 255).data()));
    tex->release();

    // Through the cache, an oversized picture is reported by name and a placeholder stands in.
    fs::path dir = fs::temp_directory_path() / ("toyphone-image-limit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto bomb = headerOnly(30000, 30000);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the cache reads it.
    std::ofstream(dir / "Bomb.png", std::ios::binary).write(reinterpret_cast<const char*>(bomb.data()),
                                                             std::streamsize(bomb.size()));
    std::vector<std::string> errors;
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        if (kind == "error") errors.emplace_back(detail);
    });
    FileUtils::instance().setAssetRoot(dir.string());
    Texture2D* t = TextureCache::instance().addImage("Bomb.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Bomb.png\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("30000 x 30000"), std::string::npos) << errors[0];
    // The sink refers to the local errors vector and must be gone before that vector is.
    Trace::resetSink();
    TextureCache::instance().removeAllTextures();
    test::resetEngine();
    fs::remove_all(dir);
}

TEST(ImageLimit, ChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeAnyAllocation) {
    // A text chunk saying it holds a gigabyte, in a file of a few dozen bytes: the decoder would
    // allocate the gigabyte before finding the file ends.
    std::vector<unsigned char> png = headerOnly(4, 4);
    png.resize(png.size() - 24);  // drop the empty IDAT and IEND
    put32(png, 1000000000u);
    png.insert(png.end(), {'z', 'T', 'X', 't', 'k', 0, 0, 'x'});
    Image img;
    std::string why;
    EXPECT_FALSE(img.initWithPngData(png.data(), png.size(), &why));
    EXPECT_NE(why.find("chunk \"zTXt\" claims 1000000000 bytes, more than the 4 left"), std::string::npos) << why;
    // The last chunk may end exactly at the end of the data.
    auto good = encoded(3, 3);
    EXPECT_TRUE(img.initWithPngData(good.data(), good.size(), &why)) << why;
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(ImageLimit, PictureThatFindsNoMemoryIsAnErrorAndAPlaceholder) {
    ASSERT_TRUE(test::ensureGL());
    fs::path dir = fs::temp_directory_path() / ("toyphone-no-memory-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto big = headerOnly(Image::kMaxSide, Image::kMaxSide);  // 64 MB of pixels
    std::ofstream(dir / "Big.png", std::ios::binary).write(reinterpret_cast<const char*>(big.data()),
                                                           std::streamsize(big.size()));
    std::vector<std::string> errors;
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        if (kind == "error") errors.emplace_back(detail);
    });
    FileUtils::instance().setAssetRoot(dir.string());
    Texture2D* t = nullptr;
    {
        AddressSpaceLimit limit(16 << 20);
        ASSERT_TRUE(limit.set());
        t = TextureCache::instance().addImage("Big.png");
    }
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot decode picture \"Big.png\": not enough memory for its 4096 x 4096 pixels"),
              std::string::npos)
        << errors[0];
    Trace::resetSink();
    TextureCache::instance().removeAllTextures();
    test::resetEngine();
    fs::remove_all(dir);
}

TEST(ImageLimit, PrefetchWhoseWorkersCannotStartDecodesOnTheCaller) {
    fs::path dir = fs::temp_directory_path() / ("toyphone-no-threads-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto small = encoded(8, 8);
    std::ofstream(dir / "Small.png", std::ios::binary).write(reinterpret_cast<const char*>(small.data()),
                                                             std::streamsize(small.size()));
    const std::string path = (dir / "Small.png").string();
    PicturePrefetch& prefetch = PicturePrefetch::instance();
    PicturePrefetch::Decoded decoded;
    std::string why;
    {
        // Less room than one thread's stack: no worker can be made.
        AddressSpaceLimit limit(1 << 20);
        ASSERT_TRUE(limit.set());
        prefetch.start({{"Small.png", path, false, {}}}, 2);
        EXPECT_FALSE(prefetch.running());
        EXPECT_EQ(prefetch.take("Small.png", path, decoded, why), PicturePrefetch::Outcome::Decoded) << why;
    }
    EXPECT_EQ(decoded.image.width(), 8);
    prefetch.finish();
    fs::remove_all(dir);
}
#endif

}  // namespace
