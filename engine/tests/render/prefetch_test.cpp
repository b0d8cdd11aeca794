// Pictures decoded ahead on worker threads: the cache takes each decoded image once instead of
// decoding it again, a missing or damaged file is reported once with the same words as without
// the prefetch, and finishing joins the workers at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// A picture of `pixel(x, y, rgba)`'s colours.
template <class Pixel>
void writePicture(const fs::path& path, int width, int height, Pixel pixel) {
    std::vector<unsigned char> px(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixel(x, y, &px[(size_t(y) * size_t(width) + size_t(x)) * 4]);
    ASSERT_TRUE(Image::savePng(path.string(), width, height, px.data()));
}

// A picture with a gradient, so it is neither uniform nor wholly opaque.
void writePicture(const fs::path& path, int width, int height) {
    writePicture(path, width, height, [width, height](int x, int y, unsigned char* p) {
        p[0] = (unsigned char)(x * 255 / width);
        p[1] = (unsigned char)(y * 255 / height);
        p[2] = 90;
        p[3] = (unsigned char)(x < width / 2 ? 255 : 120);
    });
}

// Everything a texture learnt of its pixels and how it stored them.
void expectSameFacts(const Texture2D* a, const Texture2D* b) {
    EXPECT_EQ(a->getPixelsWide(), b->getPixelsWide());
    EXPECT_EQ(a->getPixelsHigh(), b->getPixelsHigh());
    EXPECT_EQ(a->isOpaque(), b->isOpaque());
    EXPECT_EQ(a->isStoredGrey(), b->isStoredGrey());
    EXPECT_EQ(a->storedBytes(), b->storedBytes());
    EXPECT_EQ(a->isPieced(), b->isPieced());
    EXPECT_EQ(a->pieces().size(), b->pieces().size());
    EXPECT_EQ(a->shape().coverageCols(), b->shape().coverageCols());
    EXPECT_EQ(a->shape().coverageRows(), b->shape().coverageRows());
    EXPECT_TRUE(a->shape().coveredRuns() == b->shape().coveredRuns());
    EXPECT_TRUE(a->shape().opaqueRects() == b->shape().opaqueRects());
    EXPECT_TRUE(a->shape().outline() == b->shape().outline());
    EXPECT_TRUE(a->shape().box() == b->shape().box());
    EXPECT_FLOAT_EQ(a->texU(7), b->texU(7));
    EXPECT_FLOAT_EQ(a->texV(9), b->texV(9));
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

// The worker studies the pixels too (Texture2D::prepare), so the main thread only uploads; what
// a prefetched picture knows of its pixels and how it is stored are what a plain load gives,
// also when the GL's side limit, learnt after the workers started, refuses the planned pieces.
TEST_F(PrefetchTest, APrefetchedPictureIsStudiedOnTheWorkerAsAPlainLoadStudiesIt) {
    auto window = [](int w, int h) {  // a casing: opaque frame, a clear window
        return [w, h](int x, int y, unsigned char* p) {
            const bool inside = x > w / 8 && x < w - w / 8 && y > h / 8 && y < h - h / 8;
            p[0] = (unsigned char)(x * 7), p[1] = (unsigned char)(y * 3), p[2] = 40, p[3] = inside ? 0 : 255;
        };
    };
    writePicture(dir / "Casing.png", 1000, 1000, window(1000, 1000));
    writePicture(dir / "Sky.png", 700, 700, [](int x, int, unsigned char* p) {  // rows alike: banded
        p[0] = (unsigned char)x, p[1] = 120, p[2] = 200, p[3] = 255;
    });
    writePicture(dir / "Corner.png", 600, 600, [](int x, int y, unsigned char* p) {  // drawn in a corner: trimmed
        const bool drawn = x < 150 && y < 150;
        p[0] = (unsigned char)(x + y), p[1] = 30, p[2] = 60, p[3] = drawn ? (unsigned char)(100 + x % 100) : 0;
    });
    writePicture(dir / "Dim.png", 300, 300, [](int, int, unsigned char* p) { p[0] = p[1] = p[2] = 0, p[3] = 128; });
    writePicture(dir / "Ball.png", 120, 120, [](int x, int y, unsigned char* p) {  // drawn by its outline
        const int dx = x - 60, dy = y - 60;
        p[0] = 200, p[1] = (unsigned char)y, p[2] = 20, p[3] = dx * dx + dy * dy < 50 * 50 ? 255 : 0;
    });
    const char* names[] = {"Casing.png", "Sky.png", "Corner.png", "Dim.png", "Ball.png"};
    const int limit = Image::maxSide();
    for (int sideLimit : {limit, 1000}) {
        SCOPED_TRACE("GL side limit " + std::to_string(sideLimit));
        for (const char* name : names) {
            SCOPED_TRACE(name);
            TextureCache::instance().removeAllTextures();
            Image::limitSide(sideLimit);
            Texture2D* plain = loadTwice(name);
            plain->retain();
            Image::limitSide(limit);
            // Each way of storing is seen: pieces, bands, a trimmed part, one texel, a box drawn
            // in place of the whole rectangle.
            const std::string n = name;
            if (n == "Casing.png") {
                EXPECT_EQ(plain->isPieced(), sideLimit != 1000);
            }
            if (n == "Sky.png") {
                EXPECT_TRUE(plain->isPieced());
            }
            if (n == "Corner.png") {
                EXPECT_LT(plain->storedBytes(), size_t(600 * 600 * 4 / 2));
            }
            if (n == "Dim.png") {
                EXPECT_EQ(plain->storedBytes(), 4u);
            }
            if (n == "Ball.png") {
                EXPECT_GT(plain->shape().box().size.width, 0);
            }
            TextureCache::instance().removeAllTextures();
            TextureCache::instance().prefetch({name}, 1);
            // Taken from the prefetch directly: prepared there, not yet uploaded.
            PicturePrefetch::Decoded decoded;
            std::string why;
            const std::string path = FileUtils::instance().fullPathFor(name);
            ASSERT_EQ(PicturePrefetch::instance().take(name, path, decoded, why), PicturePrefetch::Outcome::Decoded);
            Texture2D* prepared = decoded.texture;
            ASSERT_TRUE(prepared);
            EXPECT_TRUE(decoded.frames.empty());
            EXPECT_TRUE(prepared->isPrepared());
            EXPECT_EQ(prepared->shape().opaqueRects(), plain->shape().opaqueRects()) << "learnt before the upload";
            Image::limitSide(sideLimit);
            ASSERT_TRUE(prepared->upload(decoded.image));
            EXPECT_FALSE(prepared->isPrepared());
            expectSameFacts(prepared, plain);
            // And through the cache, as scenes take it.
            TextureCache::instance().prefetch({name}, 1);
            Texture2D* cached = loadTwice(name);
            Image::limitSide(limit);
            expectSameFacts(cached, plain);
            plain->release();
        }
    }
    // The casing's pieces are wider than it by their rings: a 1000-texel GL cannot hold them, so
    // there it is stored as a rectangle, the same with or without the prefetch.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A page's pictures are studied on the worker with the page: the cache only attaches them, and
// each knows what it knows after a plain load of the page.
TEST_F(PrefetchTest, APrefetchedPageBringsItsPicturesStudied) {
    // Two 100 x 80 pictures with clear corners (a coverage grid and an opaque core each) side by
    // side on a 256 x 96 page.
    writePicture(dir / "Atlas_p.png", 256, 96, [](int x, int y, unsigned char* p) {
        const int fx = x < 128 ? x - 2 : x - 130, fy = y - 2;
        const bool inside = fx >= 0 && fx < 100 && fy >= 0 && fy < 80;
        const bool corner = (fx < 24 || fx >= 76) && (fy < 20 || fy >= 60);
        p[0] = (unsigned char)(x * 3), p[1] = (unsigned char)(y * 2), p[2] = 120;
        p[3] = inside && !corner ? 255 : 0;
    });
    std::ofstream(dir / "Atlases.txt") << "page Atlas_p.png 256 96\n"
                                          "frame Card_a.png 2 2 100 80\n"
                                          "frame Card_b.png 130 2 100 80\n";
    const char* names[] = {"Card_a.png", "Card_b.png"};
    std::vector<Texture2D*> plain;
    for (const char* n : names) {
        Texture2D* t = loadTwice(n);
        ASSERT_TRUE(t->isAtlasFrame()) << n;
        EXPECT_FALSE(t->shape().opaqueRects().empty()) << n;
        EXPECT_TRUE(t->shape().hasCoverage()) << n;
        t->retain();
        plain.push_back(t);
    }
    TextureCache::instance().removeAllTextures();
    errors.clear();

    // Taken directly: the page, with its pictures prepared in the list's order.
    TextureCache::instance().prefetch({"Card_b.png"}, 1);
    PicturePrefetch::Decoded decoded;
    std::string why;
    ASSERT_EQ(PicturePrefetch::instance().take("Atlas_p.png", FileUtils::instance().fullPathFor("Atlas_p.png"),
                                               decoded, why),
              PicturePrefetch::Outcome::Decoded);
    ASSERT_EQ(decoded.frames.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(decoded.frames[i]) << names[i];
        EXPECT_FALSE(decoded.frames[i]->isAtlasFrame()) << "attached by the cache";
        EXPECT_TRUE(decoded.frames[i]->shape().opaqueRects() == plain[i]->shape().opaqueRects()) << names[i];
        EXPECT_TRUE(decoded.frames[i]->shape().coveredRuns() == plain[i]->shape().coveredRuns()) << names[i];
    }

    // Through the cache: frames of one page, the same as a plain load.
    TextureCache::instance().prefetch({"Card_a.png"}, 1);
    for (size_t i = 0; i < 2; ++i) {
        Texture2D* t = loadTwice(names[i]);
        ASSERT_TRUE(t->isAtlasFrame()) << names[i];
        EXPECT_EQ(t->getAtlasPage(), TextureCache::instance().addImage(names[0])->getAtlasPage());
        expectSameFacts(t, plain[i]);
        plain[i]->release();
    }
    PicturePrefetch::instance().finish();
    EXPECT_EQ(PicturePrefetch::instance().takenCount(), 1u);
    EXPECT_TRUE(errors.empty()) << errors.front();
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
