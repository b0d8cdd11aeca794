// Pictures packed into atlas pages: the frame list, the cache drawing them from their page (one
// draw call for neighbours, the same pixels as the loose picture at any scale), releasing a page
// with its last picture, and falling back to the loose files when the list or a page is bad.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Trace.h"
#include "engine/render/Image.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/TestEnv.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

TEST(PictureAtlasList, ParsesPagesAndFramesAndRefusesDamagedLists) {
    PictureAtlas atlas;
    std::string err;
    ASSERT_TRUE(atlas.parse("# made by the kit\npage P.png 64 32\nframe a.png 2 2 10 12\r\n\nframe b.png 14 2 48 28\n"
                            "solid Dim.png 900 1500 27 15 37 153\n",
                            &err))
        << err;
    const AtlasSolid* dim = atlas.solid("Dim.png");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->width, 900);
    EXPECT_EQ(dim->height, 1500);
    EXPECT_EQ(int(dim->r), 27);
    EXPECT_EQ(int(dim->a), 153);
    EXPECT_EQ(atlas.find("Dim.png"), nullptr);
    EXPECT_EQ(atlas.solid("a.png"), nullptr);
    const AtlasFrame* b = atlas.find("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->page, "P.png");
    EXPECT_EQ(b->x, 14);
    EXPECT_EQ(b->height, 28);
    ASSERT_NE(atlas.page("P.png"), nullptr);
    EXPECT_EQ(atlas.page("P.png")->frames, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(atlas.find("c.png"), nullptr);

    struct Bad {
        const char* text;
        const char* why;
    };
    const Bad bad[] = {
        {"frame a.png 0 0 4 4\n", "before any page"},
        {"page P.png 64 32\nframe a.png 60 0 8 4\n", "outside its page"},
        {"page P.png 64 32\nframe a.png 0 0 4\n", "needs a name"},
        {"page P.png 64 32\nframe a.png 0 0 4 -4\n", "needs a name"},
        {"page P.png 64 32\nframe a.png 0 0 4 4 9\n", "unexpected text"},
        {"page P.png 64 32\nframe a.png 0 0 4 4\nframe a.png 4 0 4 4\n", "listed twice"},
        {"page P.png 64\n", "a page needs"},
        {"page P.png 64 32\npage P.png 64 32\n", "page listed twice"},
        {"sheet P.png 64 32\n", "expected a page, frame or solid"},
        {"solid S.png 4 4 1 2 3\n", "a solid picture needs"},
        {"solid S.png 4 4 1 2 3 256\n", "a solid picture needs"},
        {"solid S.png 0 4 1 2 3 4\n", "a solid picture needs"},
        {"solid S.png 4 4 1 2 3 0\n", "fully transparent"},
        {"page P.png 64 32\nframe a.png 0 0 4 4\nsolid a.png 4 4 1 1 1 1\n", "listed twice"},
        {"solid S.png 4 4 1 1 1 1\nsolid S.png 4 4 1 1 1 1\n", "listed twice"},
        {"page P.png 99999999 32\n", "a page needs"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.text);
        err.clear();
        EXPECT_FALSE(atlas.parse(c.text, &err));
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_TRUE(atlas.empty());  // all or nothing: a damaged list packs no picture
    }
}

// Two small pictures with sharp, distinct edges, written loose and packed the way the asset
// kit packs them (edges repeated twice around each frame) into a temporary asset folder.
class AtlasCacheTest : public ::testing::Test {
protected:
    static constexpr int kW = 12, kH = 10;
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
        TextureCache::instance().removeAllTextures();
        dir = fs::temp_directory_path() / ("toyphone-atlas-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        oldRoot = FileUtils::instance().getAssetRoot();
        FileUtils::instance().setAssetRoot(dir.string());
        Trace::setSink([this](std::string_view kind, std::string_view detail) {
            if (kind == "error") errors.emplace_back(detail);
        });
        writeFixtures();
    }
    // `side` > 0: the page is that large and clear beyond the two frames, as a page with
    // room left over is; `apart`: the second frame sits in the page's far corner.
    void writeFixtures(int side = 0, bool apart = false) {
        pictures[0] = pattern(0);
        pictures[1] = pattern(1);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(Image::savePng((dir / name(i)).string(), kW, kH, pictures[i].data()));
        // Page: a at (2, 2), b at (2 + kW + 4, 2) or in the far corner, each with two rings of
        // its edge texels.
        const int pw = std::max(side, 2 * (kW + 4)), ph = std::max(side, kH + 4);
        const int fx[2] = {2, apart ? pw - kW - 2 : kW + 6}, fy[2] = {2, apart ? ph - kH - 2 : 2};
        std::vector<unsigned char> page(size_t(pw) * size_t(ph) * 4, 0);
        for (int i = 0; i < 2; ++i)
            for (int y = -2; y < kH + 2; ++y)
                for (int x = -2; x < kW + 2; ++x) {
                    const int sx = std::clamp(x, 0, kW - 1), sy = std::clamp(y, 0, kH - 1);
                    const unsigned char* s = &pictures[i][(size_t(sy) * kW + size_t(sx)) * 4];
                    unsigned char* d = &page[(size_t(fy[i] + y) * size_t(pw) + size_t(fx[i] + x)) * 4];
                    std::copy(s, s + 4, d);
                }
        ASSERT_TRUE(Image::savePng((dir / "Atlas_t.png").string(), pw, ph, page.data()));
        list = "page Atlas_t.png " + std::to_string(pw) + " " + std::to_string(ph) + "\n";
        for (int i = 0; i < 2; ++i)
            list += "frame " + name(i) + " " + std::to_string(fx[i]) + " " + std::to_string(fy[i]) + " " +
                    std::to_string(kW) + " " + std::to_string(kH) + "\n";
        writeList(list);
    }
    void TearDown() override {
        test::resetEngine();
        TextureCache::instance().removeAllTextures();
        Trace::resetSink();
        FileUtils::instance().setAssetRoot(oldRoot);
        fs::remove_all(dir);
    }
    static std::string name(int i) { return i == 0 ? "Pic_a.png" : "Pic_b.png"; }
    // Hard colour steps and a transparent corner: what filtering across a frame edge would spoil.
    static std::vector<unsigned char> pattern(int seed) {
        std::vector<unsigned char> px(size_t(kW) * kH * 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                unsigned char* p = &px[(size_t(y) * kW + size_t(x)) * 4];
                p[0] = uint8_t(seed ? 255 - x * 20 : x * 20);
                p[1] = uint8_t((x + y) % 2 ? 250 : 10);
                p[2] = uint8_t(seed * 200);
                p[3] = uint8_t(x < 3 && y < 3 ? 0 : 255);
            }
        return px;
    }
    void writeList(const std::string& text) { std::ofstream(dir / PictureAtlas::kFileName, std::ios::binary) << text; }
    bool errorNaming(const std::string& file) const {
        for (const std::string& e : errors)
            if (e.find(file) != std::string::npos) return true;
        return false;
    }
    // Draws sprites of both pictures side by side at `scale` into a target; its pixels.
    std::vector<unsigned char> drawBoth(float scale, int& w, int& h) {
        w = int(2 * kW * scale + 8), h = int(kH * scale + 8);
        RenderTexture* rt = RenderTexture::create(w, h);
        EXPECT_NE(rt, nullptr);
        Node* root = Node::create();
        for (int i = 0; i < 2; ++i) {
            Sprite* s = Sprite::create(name(i));
            s->setAnchorPoint(Vec2::ZERO);
            s->setScale(scale);
            s->setPosition(4 + float(i) * kW * scale, 4);
            root->addChild(s);
        }
        rt->beginWithClear(0, 0, 0, 0);
        root->visitAlone(Renderer::instance());
        rt->end();
        std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
        EXPECT_TRUE(rt->readPixels(0, 0, w, h, px.data()));
        return px;
    }

    fs::path dir;
    std::string oldRoot, list;
    std::vector<unsigned char> pictures[2];
    std::vector<std::string> errors;
};

TEST_F(AtlasCacheTest, PackedPicturesComeFromTheirPageWithTheirOwnSize) {
    Texture2D* a = TextureCache::instance().addImage(name(0));
    Texture2D* b = TextureCache::instance().addImage(name(1));
    ASSERT_TRUE(a->isAtlasFrame());
    ASSERT_TRUE(b->isAtlasFrame());
    // Equal names alone would also fit two pages sharing a texture, so the page objects are
    // compared as well.
    EXPECT_EQ(a->getName(), b->getName());  // one GL texture: the page
    EXPECT_EQ(a->getAtlasPage(), b->getAtlasPage());
    EXPECT_EQ(a->getContentSize(), Size(kW, kH));
    EXPECT_EQ(a->getPath(), name(0));
    EXPECT_EQ(TextureCache::instance().pageCount(), 1u);
    // The page's pixels are the only storage.
    EXPECT_EQ(TextureCache::instance().bytes(), size_t(2 * (kW + 4) * (kH + 4) * 4));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AtlasCacheTest, NeighboursOnOnePageAreOneDrawCall) {
    Node* root = Node::create();
    root->retain();
    for (int i = 0; i < 6; ++i) {
        // The pictures alternate, so with loose files each sprite would need another texture than
        // the one before it.
        Sprite* s = Sprite::create(name(i % 2));
        s->setPosition(40 + float(i) * 20, 40);
        root->addChild(s);
    }
    Renderer& r = Renderer::instance();
    r.resetStats();
    root->visitAlone(r);
    // Batched sprites are sent only by a flush, so the counters are read after it.
    r.flush();
    EXPECT_EQ(r.drawCalls(), 1u);
    EXPECT_EQ(r.textureBinds(), 1u);
    root->release();
}

TEST_F(AtlasCacheTest, FramesDrawTheSamePixelsAsTheLoosePicturesAtAnyScale) {
    // Covers the original size, enlarging and shrinking, with whole and fractional factors, since
    // filtering reaches over frame edges differently in each.
    for (float scale : {1.f, 3.f, 2.5f, 0.5f, 0.7f}) {
        SCOPED_TRACE(scale);
        int w = 0, h = 0;
        std::vector<unsigned char> packed = drawBoth(scale, w, h);
        // Makes sure that the first drawing really used the page; otherwise two loose drawings
        // would be compared and agree for nothing.
        ASSERT_TRUE(TextureCache::instance().getTextureForKey(name(0))->isAtlasFrame());
        test::resetEngine();
        // The cache must be emptied before the second drawing, or it would hand out the packed
        // frames again although the list is gone.
        TextureCache::instance().removeAllTextures();
        fs::remove(dir / PictureAtlas::kFileName);  // no list: the same sprites from the loose files
        std::vector<unsigned char> loose = drawBoth(scale, w, h);
        ASSERT_FALSE(TextureCache::instance().getTextureForKey(name(0))->isAtlasFrame());
        int worst = 0, differing = 0;
        for (size_t i = 0; i < packed.size(); ++i) {
            int d = std::abs(int(packed[i]) - int(loose[i]));
            // The largest difference decides the test, while the number of differing channels only
            // helps to read a failure.
            worst = std::max(worst, d);
            differing += d > 0;
        }
        // Texture coordinates land a rounding apart: at most a level, never a neighbour's colour.
        EXPECT_LE(worst, 2) << differing << " channels differ";
        test::resetEngine();
        TextureCache::instance().removeAllTextures();
        // The next scale starts with a packed drawing again, so the list removed above has to be
        // back.
        writeList(list);
    }
}

// A page mostly clear (the last of a family) is stored as its drawn part only; its frames
// still draw their own pixels. So they do from a page clear between frames in its far corners,
// which is kept whole (frames read their page through its texture coordinates).
TEST_F(AtlasCacheTest, FramesOfAMostlyClearPageDrawTheirOwnPixels) {
    for (bool apart : {false, true}) {
        writeFixtures(320, apart);
        for (float scale : {1.f, 2.5f, 0.7f}) {
            SCOPED_TRACE(testing::Message() << "apart " << apart << " scale " << scale);
            int w = 0, h = 0;
            std::vector<unsigned char> packed = drawBoth(scale, w, h);
            Texture2D* frame = TextureCache::instance().getTextureForKey(name(0));
            ASSERT_TRUE(frame->isAtlasFrame());
            EXPECT_FALSE(frame->getAtlasPage()->isPieced());
            if (!apart) {
                EXPECT_LT(TextureCache::instance().bytes(), size_t(320) * 320 * 4 / 2);
            }
            test::resetEngine();
            TextureCache::instance().removeAllTextures();
            fs::remove(dir / PictureAtlas::kFileName);
            std::vector<unsigned char> loose = drawBoth(scale, w, h);
            ASSERT_FALSE(TextureCache::instance().getTextureForKey(name(0))->isAtlasFrame());
            int worst = 0;
            for (size_t i = 0; i < packed.size(); ++i) worst = std::max(worst, std::abs(int(packed[i]) - int(loose[i])));
            EXPECT_LE(worst, 2);
            test::resetEngine();
            TextureCache::instance().removeAllTextures();
            writeList(list);
        }
    }
}

TEST_F(AtlasCacheTest, APageGoesWithItsLastPictureInUse) {
    Sprite* s = Sprite::create(name(0));
    s->retain();
    // The second picture is loaded but no sprite shows it. Sharing a page with the first is the
    // only reason for it to survive the clean-up.
    TextureCache::instance().addImage(name(1));
    TextureCache::instance().removeUnusedTextures();
    // One picture still shown: the page and both its pictures stay.
    EXPECT_EQ(TextureCache::instance().pageCount(), 1u);
    EXPECT_NE(TextureCache::instance().getTextureForKey(name(1)), nullptr);
    s->release();
    // The sprite may still be waiting in the autorelease pool after the release, so the engine is
    // reset before the cache looks for unused textures.
    test::resetEngine();
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::instance().pageCount(), 0u);
    EXPECT_EQ(TextureCache::instance().getTextureForKey(name(0)), nullptr);
    EXPECT_EQ(TextureCache::instance().bytes(), 0u);
}

// Within a scene: unused pictures stay up to an allowance, then all go; a picture in use, its
// page, and what failed to load (reported once a scene) stay.
TEST_F(AtlasCacheTest, UnusedPicturesGoPastTheAllowanceAndFailuresAreNotTriedAgain) {
    TextureCache& cache = TextureCache::instance();
    const std::vector<unsigned char> other = pattern(1);
    ASSERT_TRUE(Image::savePng((dir / "Loose_c.png").string(), kW, kH, other.data()));
    Sprite* shown = Sprite::create(name(0));
    shown->retain();
    Texture2D* loose = cache.addImage("Loose_c.png");
    ASSERT_NE(loose, nullptr);
    const size_t looseBytes = loose->storedBytes();
    cache.addImage("Gone.png");
    ASSERT_EQ(errors.size(), 1u);
    // Only the loose picture counts: the page has a picture in use and the placeholder costs nothing.
    EXPECT_EQ(cache.unusedBytes(), looseBytes);
    EXPECT_FALSE(cache.dropUnusedBeyond(looseBytes));
    EXPECT_NE(cache.getTextureForKey("Loose_c.png"), nullptr);

    EXPECT_TRUE(cache.dropUnusedBeyond(looseBytes - 1));
    EXPECT_EQ(cache.getTextureForKey("Loose_c.png"), nullptr);
    EXPECT_EQ(cache.pageCount(), 1u);
    EXPECT_NE(cache.getTextureForKey(name(1)), nullptr);  // unused, but its page is in use
    EXPECT_NE(cache.getTextureForKey("Gone.png"), nullptr);
    cache.addImage("Gone.png");
    EXPECT_EQ(errors.size(), 1u);

    shown->release();
    AutoreleasePool::instance().drain();
    EXPECT_GT(cache.unusedBytes(), 0u);
    EXPECT_TRUE(cache.dropUnusedBeyond(0));
    EXPECT_EQ(cache.pageCount(), 0u);
    EXPECT_EQ(cache.unusedBytes(), 0u);

    // A page that failed is remembered too: its pictures come loose without a second report.
    fs::remove(dir / "Atlas_t.png");
    errors.clear();
    cache.addImage(name(0));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(cache.dropUnusedBeyond(0));
    Texture2D* again = cache.addImage(name(0));
    EXPECT_FALSE(again->isPlaceholder());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AtlasCacheTest, ABadListOrPageIsReportedAndTheLoosePicturesAreUsed) {
    struct Case {
        const char* what;
        std::string listText;     // empty: keep the good list
        std::string pageBytes;    // empty: keep the good page
        bool removePage;
        const char* named;
    };
    // The good page is 32 x 14 and starts its second frame at 18. The last case keeps the frames
    // valid and claims a width of 40, so the mismatch shows only once the page itself is loaded.
    const Case cases[] = {
        {"list damaged", "page Atlas_t.png 32 14\nframe Pic_a.png 2 2 12 10 extra\n", "", false, "Atlases.txt"},
        {"page missing", "", "", true, "Atlas_t.png"},
        {"page not a picture", "", "not a png at all", false, "Atlas_t.png"},
        {"page of another size", "page Atlas_t.png 40 14\nframe Pic_a.png 2 2 12 10\nframe Pic_b.png 18 2 12 10\n", "",
         false, "Atlas_t.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::resetEngine();
        // A page or list remembered from the case before would keep this one's damage from being
        // noticed.
        TextureCache::instance().removeAllTextures();
        errors.clear();
        writeList(c.listText.empty() ? list : c.listText);
        if (c.removePage) fs::remove(dir / "Atlas_t.png");
        if (!c.pageBytes.empty()) std::ofstream(dir / "Atlas_t.png", std::ios::binary) << c.pageBytes;
        Texture2D* a = TextureCache::instance().addImage(name(0));
        Texture2D* b = TextureCache::instance().addImage(name(1));
        EXPECT_TRUE(errorNaming(c.named));
        // Both pictures depend on the same bad file, so the second request must fall back without
        // reporting it again.
        EXPECT_EQ(errors.size(), 1u);  // once, not once per picture
        for (Texture2D* t : {a, b}) {
            EXPECT_FALSE(t->isAtlasFrame());
            EXPECT_FALSE(t->isPlaceholder());
            EXPECT_EQ(t->getContentSize(), Size(kW, kH));
        }
        writeFixtures();  // the good page and list again for the next case
    }
}

// A picture of one colour listed as solid: made without its file, the same texture as the
// decoded file gives (size, blending, what it hides, the pixels it draws).
TEST_F(AtlasCacheTest, ASolidPictureIsTheSameAsItsFileWithoutReadingIt) {
    struct Case {
        int w, h;
        Color4B colour;
    };
    const Case cases[] = {{300, 260, Color4B(27, 15, 37, 153)}, {300, 260, Color4B(0, 0, 0, 255)}, {40, 20, Color4B(200, 90, 10, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " alpha " + std::to_string(c.colour.a));
        std::vector<unsigned char> px(size_t(c.w) * size_t(c.h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = c.colour.r, px[i + 1] = c.colour.g, px[i + 2] = c.colour.b, px[i + 3] = c.colour.a;
        ASSERT_TRUE(Image::savePng((dir / "Dim.png").string(), c.w, c.h, px.data()));
        auto draw = [&] {
            RenderTexture* rt = RenderTexture::create(c.w + 8, c.h + 8);
            Sprite* s = Sprite::create("Dim.png");
            s->setAnchorPoint(Vec2::ZERO);
            s->setPosition(4, 4);
            rt->beginWithClear(0.2f, 0.6f, 0.9f, 1);
            s->visitAlone(Renderer::instance());
            rt->end();
            std::vector<unsigned char> out(size_t(c.w + 8) * size_t(c.h + 8) * 4);
            EXPECT_TRUE(rt->readPixels(0, 0, c.w + 8, c.h + 8, out.data()));
            return out;
        };
        TextureCache::instance().removeAllTextures();
        writeList(list);
        Texture2D* decoded = TextureCache::instance().addImage("Dim.png");
        decoded->retain();
        const std::vector<unsigned char> decodedPixels = draw();

        TextureCache::instance().removeAllTextures();
        writeList(list + "solid Dim.png " + std::to_string(c.w) + " " + std::to_string(c.h) + " " +
                  std::to_string(c.colour.r) + " " + std::to_string(c.colour.g) + " " + std::to_string(c.colour.b) +
                  " " + std::to_string(c.colour.a) + "\n");
        fs::remove(dir / "Dim.png");
        const unsigned long decodes = Image::decodeCount();
        Texture2D* solid = TextureCache::instance().addImage("Dim.png");
        EXPECT_EQ(Image::decodeCount(), decodes);
        EXPECT_FALSE(solid->isPlaceholder());
        EXPECT_EQ(solid->getPixelsWide(), decoded->getPixelsWide());
        EXPECT_EQ(solid->getPixelsHigh(), decoded->getPixelsHigh());
        EXPECT_EQ(solid->storedBytes(), 4u);
        EXPECT_EQ(solid->storedBytes(), decoded->storedBytes());
        EXPECT_EQ(solid->isOpaque(), decoded->isOpaque());
        EXPECT_EQ(solid->shape().hasCoverage(), decoded->shape().hasCoverage());
        EXPECT_TRUE(solid->shape().opaqueCore() == decoded->shape().opaqueCore());
        EXPECT_TRUE(solid->shape().opaqueRects() == decoded->shape().opaqueRects());
        EXPECT_EQ(draw(), decodedPixels);
        decoded->release();
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(AtlasCacheTest, APackedPictureWithoutItsLooseFileStillDraws) {
    // The list and the page are enough: a packed picture must neither need its loose file nor
    // report it as absent.
    fs::remove(dir / name(0));
    Texture2D* a = TextureCache::instance().addImage(name(0));
    EXPECT_TRUE(a->isAtlasFrame());
    EXPECT_FALSE(a->isPlaceholder());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
