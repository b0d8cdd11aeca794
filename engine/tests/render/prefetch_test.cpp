// Pictures decoded ahead on worker threads: the cache takes each decoded image once instead of
// decoding it again, a missing or damaged file is reported once with the same words as without
// the prefetch, and finishing joins the workers at once.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Trace.h"
#include "engine/render/Image.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/TestEnv.h"
#include "support/ThreadCount.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A picture with a gradient, so it is neither uniform nor wholly opaque.
void writePicture(const fs::path& path, int width, int height) {
    std::vector<unsigned char> px(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = (unsigned char)(x * 255 / width);
            p[1] = (unsigned char)(y * 255 / height);
            p[2] = 90;
            p[3] = (unsigned char)(x < width / 2 ? 255 : 120);
        }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr));
}

using eng::test::threadCount;

class PrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        dir = fs::temp_directory_path() / ("toyphone-prefetch-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        previousRoot = FileUtils::instance().getAssetRoot();
        FileUtils::instance().setAssetRoot(dir.string());
        TextureCache::instance().removeAllTextures();
        Trace::setSink([this](std::string_view kind, std::string_view detail) {
            if (kind == "error") errors.emplace_back(detail);
        });
    }
    void TearDown() override {
        PicturePrefetch::instance().finish();
        TextureCache::instance().removeAllTextures();
        Trace::resetSink();
        FileUtils::instance().setAssetRoot(previousRoot);
        fs::remove_all(dir);
    }
    // Loads `name` twice (the second must come from the cache) and returns its texture.
    Texture2D* loadTwice(const std::string& name) {
        Texture2D* t = TextureCache::instance().addImage(name);
        EXPECT_EQ(TextureCache::instance().addImage(name), t) << name;
        return t;
    }

    fs::path dir;
    std::string previousRoot;
    std::vector<std::string> errors;
};

TEST_F(PrefetchTest, PrefetchedPicturesAreTakenNotDecodedAgain) {
    struct Picture {
        const char* name;
        int width, height;
    };
    const Picture pictures[] = {{"Big.png", 600, 400}, {"Wide.png", 500, 60}, {"Small.png", 20, 30}, {"Tile.png", 64, 64}};
    for (const Picture& p : pictures) writePicture(dir / p.name, p.width, p.height);
    struct Case {
        unsigned workers;
        bool reverse;  // asked for last first: taken before any worker reaches it, decoded in place
    };
    for (const Case& c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
        SCOPED_TRACE("workers " + std::to_string(c.workers) + (c.reverse ? ", reverse order" : ""));
        TextureCache::instance().removeAllTextures();
        // A name given twice is decoded once.
        std::vector<std::string> names = {"Big.png", "Wide.png", "Small.png", "Tile.png", "Wide.png"};
        const unsigned long before = Image::decodeCount();
        TextureCache::instance().prefetch(names, c.workers);
        std::vector<Picture> order(std::begin(pictures), std::end(pictures));
        if (c.reverse) std::reverse(order.begin(), order.end());
        for (const Picture& p : order) {
            Texture2D* t = loadTwice(p.name);
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->isPlaceholder()) << p.name;
            EXPECT_EQ(t->getPixelsWide(), p.width) << p.name;
            EXPECT_EQ(t->getPixelsHigh(), p.height) << p.name;
        }
        PicturePrefetch::instance().finish();
        EXPECT_EQ(Image::decodeCount() - before, 4u) << "each picture decoded exactly once";
        EXPECT_EQ(PicturePrefetch::instance().takenCount(), 4u);
        EXPECT_FALSE(PicturePrefetch::instance().running());
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

TEST_F(PrefetchTest, MissingOrDamagedPictureIsReportedOnceWithTheWordsOfAPlainLoad) {
    writePicture(dir / "Good.png", 40, 40);
    writePicture(dir / "Large.png", 64, 64);
    {
        writePicture(dir / "Cut.png", 200, 200);
        std::string bytes;
        {
            std::ifstream in(dir / "Cut.png", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream(dir / "Cut.png", std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    }
    std::ofstream(dir / "Text.png") << "not a picture at all";
    struct Case {
        const char* name;
        int sideLimit;  // the GL's limit when the picture is taken (0: unchanged)
    };
    const Case cases[] = {{"Gone.png", 0}, {"Cut.png", 0}, {"Text.png", 0}, {"Large.png", 32}};
    const int limit = Image::maxSide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the prefetch, then with it: the same one line.
        std::vector<std::string> plain;
        for (bool prefetched : {false, true}) {
            TextureCache::instance().removeAllTextures();
            errors.clear();
            if (prefetched) TextureCache::instance().prefetch({c.name, "Good.png"}, 1);
            // The limit is learnt from the GL after the workers have started.
            if (c.sideLimit) Image::limitSide(c.sideLimit);
            Texture2D* t = loadTwice(c.name);
            Image::limitSide(limit);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->isPlaceholder());
            EXPECT_FALSE(loadTwice("Good.png")->isPlaceholder());
            PicturePrefetch::instance().finish();
            ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
            EXPECT_NE(errors[0].find(std::string("\"") + c.name + "\""), std::string::npos) << errors[0];
            if (!prefetched) plain = errors;
        }
        EXPECT_EQ(errors, plain);
    }
}

TEST_F(PrefetchTest, FinishJoinsTheWorkersAndDropsWhatWasNotTaken) {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) {
        names.push_back("P" + std::to_string(i) + ".png");
        writePicture(dir / names.back(), 512, 512);
    }
    const int threads = threadCount();
    TextureCache::instance().prefetch(names, 2);
    PicturePrefetch::instance().finish();
    EXPECT_FALSE(PicturePrefetch::instance().running());
    EXPECT_EQ(threadCount(threads), threads) << "a worker outlived finish";
    // What the workers had decoded is gone: the picture is decoded again, by the cache.
    const unsigned long before = Image::decodeCount();
    EXPECT_FALSE(loadTwice(names[0])->isPlaceholder());
    EXPECT_EQ(Image::decodeCount() - before, 1u);
    EXPECT_EQ(PicturePrefetch::instance().takenCount(), 0u);
    // A second finish, and a finish with nothing started, are harmless.
    PicturePrefetch::instance().finish();
    EXPECT_TRUE(errors.empty());
}

}  // namespace
