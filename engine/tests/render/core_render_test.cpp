// Drawing read back from render targets, and the texture cache's errors and releases (GL).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/core/Trace.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

struct Rgba {
    int r, g, b, a;
};

class CoreRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
        FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR);
        Trace::setSink([this](std::string_view kind, std::string_view detail) {
            if (kind == "error") errors.emplace_back(detail);
        });
    }
    void TearDown() override {
        Trace::resetSink();
        test::resetEngine();
    }
    // A solid square sprite of one opaque colour, made in code.
    static Sprite* solid(Color3B c, int side) {
        std::vector<unsigned char> px(size_t(side * side) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = 255;
        }
        auto* tex = new Texture2D();
        EXPECT_TRUE(tex->initWithPremultipliedRgba(side, side, px.data()));
        Sprite* s = Sprite::createWithTexture(tex);
        tex->release();
        return s;
    }
    static Rgba pixel(RenderTexture* rt, int x, int y) {
        unsigned char p[4] = {0, 0, 0, 0};
        EXPECT_TRUE(rt->readPixels(x, y, 1, 1, p));
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    static void expectPixel(Rgba got, Rgba want, int tol = 1) {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
        EXPECT_NEAR(got.a, want.a, tol);
    }
    std::vector<std::string> errors;
};

TEST_F(CoreRenderTest, SpriteDrawnIntoATargetReadsBackAtItsPlace) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    ASSERT_EQ(rt->getPixelsWide(), 64);
    Node* root = Node::create();
    Sprite* blue = solid(Color3B(30, 136, 229), 16);
    blue->setPosition(8, 8);  // bottom-left 16 x 16
    root->addChild(blue);
    Sprite* red = solid(Color3B(255, 0, 0), 16);
    red->setPosition(40, 56);  // x 32..48, y 48..64: the top edge
    root->addChild(red);
    Sprite* faded = solid(Color3B(0, 255, 0), 8);
    faded->setPosition(60, 4);
    faded->setOpacity(128);
    root->addChild(faded);

    rt->beginWithClear(0, 0, 0, 0);
    root->visitAlone(Renderer::instance());
    rt->end();
    // Rows come bottom first: y 0 is the bottom of the target.
    expectPixel(pixel(rt, 4, 4), {30, 136, 229, 255});
    expectPixel(pixel(rt, 15, 15), {30, 136, 229, 255});
    expectPixel(pixel(rt, 16, 16), {0, 0, 0, 0});
    expectPixel(pixel(rt, 40, 60), {255, 0, 0, 255});
    expectPixel(pixel(rt, 40, 44), {0, 0, 0, 0});
    expectPixel(pixel(rt, 4, 60), {0, 0, 0, 0});
    // Half opacity over transparent: premultiplied half green.
    expectPixel(pixel(rt, 60, 4), {0, 128, 0, 128}, 2);
    // Outside the target: refused.
    unsigned char p[4];
    EXPECT_FALSE(rt->readPixels(64, 0, 1, 1, p));
    EXPECT_FALSE(rt->readPixels(-1, 0, 1, 1, p));

    // A clear with another colour replaces everything.
    rt->clear(1, 1, 1, 1);
    expectPixel(pixel(rt, 4, 4), {255, 255, 255, 255});
}

TEST_F(CoreRenderTest, OnePixelTargetWithTheScreenMatrixReadsTheWorldPixelAtAPoint) {
    Size win = Director::getInstance()->getWinSize();
    Size px = Director::getInstance()->getWinSizeInPixels();
    Scene* scene = Scene::create();
    Sprite* green = solid(Color3B(0, 200, 0), 20);
    green->setPosition(0, 0);  // covers the world origin (and only 10 x 10 of the window)
    scene->addChild(green);
    Sprite* blue = solid(Color3B(30, 136, 229), 200);
    blue->setPosition(320, 568);
    scene->addChild(blue);
    Director::getInstance()->replaceScene(scene);
    test::frame();

    struct Case {
        Vec2 world;
        Rgba want;
    };
    const Case cases[] = {
        {{0, 0}, {0, 200, 0, 255}},
        {{5, 5}, {0, 200, 0, 255}},
        {{320, 568}, {30, 136, 229, 255}},
        {{419, 667}, {30, 136, 229, 255}},
        {{421, 669}, {0, 0, 0, 0}},
        {{15, 15}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world.x << "," << c.world.y);
        RenderTexture* rt = RenderTexture::create(1, 1);
        ASSERT_NE(rt, nullptr);
        rt->setKeepMatrix(true);
        rt->setVirtualViewport(c.world, Rect(0, 0, win.width, win.height), Rect(0, 0, px.width, px.height));
        rt->beginWithClear(0, 0, 0, 0);
        scene->visitAlone(Renderer::instance());
        rt->end();
        expectPixel(pixel(rt, 0, 0), c.want);
    }
}

TEST_F(CoreRenderTest, MissingPictureIsReportedByNameAndShownAsAVisiblePlaceholder) {
    Sprite* s = Sprite::create("no_such_picture.png");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no_such_picture.png"), std::string::npos) << errors[0];
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    Size cs = s->getContentSize();
    EXPECT_GT(cs.width, 0);
    EXPECT_GT(cs.height, 0);
    // The same name again in the same scene: no second report.
    Sprite* again = Sprite::create("no_such_picture.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(errors.size(), 1u);

    // Drawn, it is opaque and bright: not invisible, not black.
    int w = int(cs.width), h = int(cs.height);
    RenderTexture* rt = RenderTexture::create(w, h);
    ASSERT_NE(rt, nullptr);
    s->setPosition(cs.width / 2, cs.height / 2);
    rt->beginWithClear(0, 0, 0, 0);
    s->visitAlone(Renderer::instance());
    rt->end();
    std::vector<unsigned char> all(size_t(w * h) * 4);
    ASSERT_TRUE(rt->readPixels(0, 0, w, h, all.data()));
    int opaque = 0, magenta = 0;
    for (size_t i = 0; i < all.size(); i += 4) {
        if (all[i + 3] == 255) ++opaque;
        if (all[i] == 255 && all[i + 1] == 0 && all[i + 2] == 255) ++magenta;
    }
    EXPECT_EQ(opaque, w * h);
    EXPECT_GT(magenta, w * h / 4);

    // A broken file is reported by name too.
    Sprite* broken = Sprite::create("fx_broken.plist");
    ASSERT_NE(broken, nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("fx_broken.plist"), std::string::npos) << errors[1];
}

TEST_F(CoreRenderTest, TexturesOfALeftSceneAreReleasedAfterTheSceneChange) {
    Scene* a = Scene::create();
    a->addChild(Sprite::create("fx_white.png"));
    a->addChild(Sprite::create("ui_block.png"));
    Director::getInstance()->replaceScene(a);
    test::frames(2);
    ASSERT_NE(TextureCache::instance().getTextureForKey("fx_white.png"), nullptr);
    ASSERT_NE(TextureCache::instance().getTextureForKey("ui_block.png"), nullptr);

    Scene* b = Scene::create();
    b->addChild(Sprite::create("ui_block.png"));  // still used by the new scene
    Director::getInstance()->replaceScene(b);
    test::frame();
    EXPECT_EQ(TextureCache::instance().getTextureForKey("fx_white.png"), nullptr);
    EXPECT_NE(TextureCache::instance().getTextureForKey("ui_block.png"), nullptr);
    EXPECT_TRUE(errors.empty());

    // While a scene runs, an unused texture stays cached (no reload within the scene).
    Sprite* temp = Sprite::create("fx_white.png");
    temp->retain();
    temp->release();
    AutoreleasePool::instance().drain();
    test::frame();
    EXPECT_NE(TextureCache::instance().getTextureForKey("fx_white.png"), nullptr);
}

}  // namespace

namespace {

// A 512 x 512 picture, transparent but for a red band down its left 64 columns and two single
// red texels: one in the middle of the picture, one on a cell corner.
Texture2D* mostlyEmptyPicture() {
    const int n = 512;
    std::vector<unsigned char> px(size_t(n) * n * 4, 0);
    auto set = [&](int x, int y) {
        unsigned char* p = &px[(size_t(y) * n + size_t(x)) * 4];
        p[0] = 255;
        p[3] = 255;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < 64; ++x) set(x, y);
    set(300, 200);
    set(128, 320);
    Image img;
    EXPECT_TRUE(img.initWithRgba(n, n, px));
    auto* tex = new Texture2D();
    EXPECT_TRUE(tex->initWithImage(img));
    return tex;
}

}  // namespace

TEST_F(CoreRenderTest, LargePictureSkipsOnlyItsEmptyCells) {
    Texture2D* tex = mostlyEmptyPicture();
    ASSERT_TRUE(tex->shape().hasCoverage());
    constexpr int C = PictureShape::kCoverageCell;
    ASSERT_EQ(tex->shape().coverageCols(), 512 / C);
    // The band's cells, plus the neighbour reached by filtering at its edge (column 63 -> 64).
    EXPECT_TRUE(tex->shape().isCellCovered(0, 400 / C));
    EXPECT_TRUE(tex->shape().isCellCovered(63 / C, 400 / C));
    EXPECT_TRUE(tex->shape().isCellCovered(64 / C, 400 / C));
    EXPECT_FALSE(tex->shape().isCellCovered(64 / C + 1, 400 / C));
    EXPECT_TRUE(tex->shape().isCellCovered(300 / C, 200 / C));  // texel (300, 200)
    EXPECT_FALSE(tex->shape().isCellCovered(400 / C, 400 / C));
    // Texel (128, 320) sits on a cell corner: all four cells that touch it are kept.
    for (auto [c, r] : {std::pair{128 / C - 1, 320 / C - 1}, {128 / C, 320 / C - 1}, {128 / C - 1, 320 / C}, {128 / C, 320 / C}})
        EXPECT_TRUE(tex->shape().isCellCovered(c, r));

    RenderTexture* rt = RenderTexture::create(640, 1136);
    ASSERT_NE(rt, nullptr);
    Sprite* s = Sprite::createWithTexture(tex);
    tex->release();
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(0, 0);
    rt->beginWithClear(0, 0, 0, 0);
    s->visitAlone(Renderer::instance());
    rt->end();
    Renderer::instance().flush();
    // Picture row y (from the top) lands on target row 511 - y.
    expectPixel(pixel(rt, 10, 300), {255, 0, 0, 255});
    expectPixel(pixel(rt, 63, 0), {255, 0, 0, 255});
    expectPixel(pixel(rt, 300, 511 - 200), {255, 0, 0, 255});
    expectPixel(pixel(rt, 128, 511 - 320), {255, 0, 0, 255});
    expectPixel(pixel(rt, 64, 300), {0, 0, 0, 0});
    expectPixel(pixel(rt, 400, 100), {0, 0, 0, 0});
    AutoreleasePool::instance().drain();
}

namespace {

// A 512 x 384 canvas, clear but for a soft-edged blob of w x h texels at (x, y) (texels from the
// top-left), in straight alpha.
std::vector<unsigned char> canvasWithBlob(int x, int y, int w, int h) {
    const int W = 512, H = 384;
    std::vector<unsigned char> px(size_t(W) * H * 4, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            unsigned char* p = &px[(size_t(y + j) * W + size_t(x + i)) * 4];
            const int edge = std::min({i, j, w - 1 - i, h - 1 - j});
            p[0] = (unsigned char)(40 + i * 3);
            p[1] = (unsigned char)(200 - j * 2);
            p[2] = 90;
            p[3] = (unsigned char)(edge >= 4 ? 255 : 60 * edge + 15);
        }
    return px;
}

// A sprite of `texture` at the centre of a clear side x side target, posed by `pose`: the
// target's pixels.
std::vector<unsigned char> drawnAlone(Texture2D* texture, int side, const std::function<void(Sprite*)>& pose) {
    std::vector<unsigned char> px;
    RenderTexture* rt = RenderTexture::create(side, side);
    EXPECT_NE(rt, nullptr);
    if (!rt) return px;
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(float(side) / 2, float(side) / 2);
    pose(s);
    rt->beginWithClear(0, 0, 0, 0);
    s->visitAlone(Renderer::instance());
    rt->end();
    Renderer::instance().flush();
    px.resize(size_t(side) * size_t(side) * 4);
    EXPECT_TRUE(rt->readPixels(0, 0, side, side, px.data()));
    return px;
}

struct PixelDifference {
    int worst = 0;         // the largest channel difference
    size_t differing = 0;  // channels more than `apart` (one) apart
    size_t drawn = 0;      // pixels of the second with any alpha
};
PixelDifference differenceOf(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int apart = 1) {
    PixelDifference d;
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int c = std::abs(int(a[i]) - int(b[i]));
        d.worst = std::max(d.worst, c);
        d.differing += c > apart;
        if (i % 4 == 3 && b[i]) ++d.drawn;
    }
    return d;
}

}  // namespace

// A picture drawn in a small part of a large canvas is stored as that part only, and draws
// exactly as the whole canvas would: unturned, scaled and turned, flipped, and with the drawing
// against the canvas's edges (no clear ring there).
TEST_F(CoreRenderTest, TrimmedPictureDrawsAsItsWholeCanvas) {
    struct Case {
        const char* what;
        int x, y, w, h;
    };
    const Case cases[] = {{"inside", 150, 120, 70, 50}, {"against the left and top edges", 0, 0, 90, 60},
                          {"in the bottom-right corner", 442, 324, 70, 60}};
    struct Pose {
        float scale, rotation;
        bool flipX;
    };
    const Pose poses[] = {{1.f, 0.f, false}, {1.4f, 30.f, false}, {0.6f, 0.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> straight = canvasWithBlob(c.x, c.y, c.w, c.h);
        Image img;
        ASSERT_TRUE(img.initWithRgba(512, 384, straight));
        auto* trimmed = new Texture2D();
        ASSERT_TRUE(trimmed->initWithImage(img));  // premultiplies img in place
        // The same pixels uploaded whole, as they are.
        auto* whole = new Texture2D();
        ASSERT_TRUE(whole->initWithPremultipliedRgba(512, 384, img.pixels().data()));
        EXPECT_EQ(trimmed->getContentSize().width, 512);
        EXPECT_EQ(trimmed->getContentSize().height, 384);
        EXPECT_LE(trimmed->storedBytes(), size_t(c.w + 2) * size_t(c.h + 2) * 4);
        EXPECT_EQ(whole->storedBytes(), size_t(512) * 384 * 4);
        for (const Pose& p : poses) {
            SCOPED_TRACE(testing::Message() << "scale " << p.scale << " turn " << p.rotation << " flip " << p.flipX);
            auto posed = [&p](Sprite* s) {
                s->setScale(p.scale);
                s->setRotation(p.rotation);
                s->setFlippedX(p.flipX);
            };
            const PixelDifference d = differenceOf(drawnAlone(trimmed, 1024, posed), drawnAlone(whole, 1024, posed));
            EXPECT_GT(d.drawn, size_t(c.w * c.h) / 4);  // the blob is on the target
            EXPECT_LE(d.worst, 1);
        }
        trimmed->release();
        whole->release();
        AutoreleasePool::instance().drain();
    }
}

namespace {

// Straight-alpha canvases whose visible texels leave wide clear areas inside their box; colours
// change texel by texel, so a texel read from the wrong place shows.
std::vector<unsigned char> clearInside(const char* shape, int W, int H) {
    std::vector<unsigned char> px(size_t(W) * H * 4, 0);
    auto paint = [&](int x, int y, int alpha) {
        unsigned char* p = &px[(size_t(y) * W + size_t(x)) * 4];
        p[0] = (unsigned char)(x * 7);
        p[1] = (unsigned char)(y * 5);
        p[2] = (unsigned char)((x + y) * 3);
        p[3] = (unsigned char)alpha;
    };
    const std::string s = shape;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Distance inwards from the canvas edge, and from the window's edge.
            const int edge = std::min({x, y, W - 1 - x, H - 1 - y});
            if (s == "casing") {
                const int band = 48;
                if (edge >= 4 && edge < 4 + band) {
                    const int in = std::min(edge - 4, 4 + band - 1 - edge);
                    paint(x, y, in >= 3 ? 255 : 70 * in + 20);
                }
            } else if (s == "outline") {
                if (edge < 3) paint(x, y, edge == 1 ? 255 : 120);
            } else {  // "corners": two blobs in opposite corners
                const bool a = x < 90 && y < 70, b = x >= W - 80 && y >= H - 60;
                if (a || b) paint(x, y, 255);
            }
        }
    return px;
}

// A pose of a sprite; with `part` it shows only a rectangle of its picture.
struct Pose {
    const char* what;
    float scale, rotation;
    bool flipX, flipY, part;
};

// `stored` and `whole` (the same pixels uploaded whole) drawn alone on a side x side target in
// pose `p` agree: unturned within one level (`level`: what the storage's rounding allows);
// turned, a piece's edge is snapped to the pixel grid at its own corners, not along the whole
// picture's edge, so a pixel or two lying on the edge may go either way.
void expectDrawnAsWhole(Texture2D* stored, Texture2D* whole, int side, const Pose& p, const Rect& partRect,
                        size_t minDrawn, int level = 1) {
    SCOPED_TRACE(p.what);
    auto posed = [&](Sprite* s) {
        if (p.part) s->setTextureRect(partRect);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        s->setFlippedX(p.flipX);
        s->setFlippedY(p.flipY);
    };
    const PixelDifference d = differenceOf(drawnAlone(stored, side, posed), drawnAlone(whole, side, posed), level);
    EXPECT_GT(d.drawn, minDrawn);  // the picture is on the target
    if (p.rotation == 0) {
        EXPECT_LE(d.worst, level) << d.differing << " channels differ by more than " << level;
    } else {
        EXPECT_LE(d.differing, size_t(4 * 4));
    }
}

// A w x h picture of straight-alpha `px` too small to save enough keeps its whole storage.
void expectStoredWhole(std::vector<unsigned char> px, int w, int h) {
    Image img;
    ASSERT_TRUE(img.initWithRgba(w, h, std::move(px)));
    auto* tex = new Texture2D();
    ASSERT_TRUE(tex->initWithImage(img));
    EXPECT_FALSE(tex->isPieced());
    EXPECT_EQ(tex->storedBytes(), size_t(w) * size_t(h) * 4);
    tex->release();
}

}  // namespace

// A large picture with wide clear areas inside its box is stored as its covered parts only, and
// draws as the whole picture would: unturned at one to one, scaled, flipped, part of it, turned.
// A smaller one, where that would save less, is stored as before.
TEST_F(CoreRenderTest, PiecedPictureDrawsAsItsWholeCanvas) {
    struct Case {
        const char* shape;
        int w, h;
    };
    const Case cases[] = {{"casing", 600, 800}, {"outline", 900, 700}, {"corners", 900, 700}};
    const Pose poses[] = {{"one to one", 1.f, 0.f, false, false, false},
                          {"scaled up", 1.4f, 0.f, false, false, false},
                          {"scaled down and flipped", 0.6f, 0.f, true, false, false},
                          {"flipped upside down", 1.25f, 0.f, false, true, false},
                          {"a part of it", 1.1f, 0.f, false, false, true},
                          {"turned", 1.3f, 30.f, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Image img;
        ASSERT_TRUE(img.initWithRgba(c.w, c.h, clearInside(c.shape, c.w, c.h)));
        auto* pieced = new Texture2D();
        ASSERT_TRUE(pieced->initWithImage(img));  // premultiplies img in place
        auto* whole = new Texture2D();
        ASSERT_TRUE(whole->initWithPremultipliedRgba(c.w, c.h, img.pixels().data()));
        ASSERT_TRUE(pieced->isPieced());
        EXPECT_EQ(pieced->getContentSize().width, c.w);
        EXPECT_EQ(pieced->getContentSize().height, c.h);
        EXPECT_LE(pieced->storedBytes() * 4, whole->storedBytes() * 3);
        for (const Texture2D::Piece& p : pieced->pieces()) EXPECT_LE(p.h, PiecePlan::kMaxPieceRows);
        for (const Pose& p : poses)
            expectDrawnAsWhole(pieced, whole, 1200, p, Rect(0, 10, float(c.w) * 0.6f, float(c.h) * 0.5f), 500);
        pieced->release();
        whole->release();
        AutoreleasePool::instance().drain();
    }
    expectStoredWhole(clearInside("corners", 512, 384), 512, 384);
}

namespace {

// A straight-alpha background: a gradient from the top (each row of one colour), stripes (every
// row the same), a block of one colour, and rows of detail between them whose colours change
// texel by texel, so a texel read from the wrong place shows. Translucent, the gradient's alpha
// changes row by row and the stripes' texel by texel.
std::vector<unsigned char> repeatingRows(int W, int H, bool translucent) {
    std::vector<unsigned char> px(size_t(W) * H * 4, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* p = &px[(size_t(y) * W + size_t(x)) * 4];
            int r = x * 7, g = y * 5, b = (x + y) * 3, a = 255;
            if (y < 200) {
                r = 30 + y / 2, g = 100, b = 220 - y / 2, a = translucent ? 90 + y / 2 : 255;
            } else if (y >= 210 && y < 500) {
                r = x * 3, g = (x / 16) * 20, b = 90, a = translucent ? 120 + x % 100 : 255;
            } else if (y >= 520 && y < 700) {
                r = 200, g = 120, b = 40;
            }
            p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b, p[3] = (unsigned char)a;
        }
    return px;
}

}  // namespace

// A large picture with rows that repeat or are each of one colour stores them once, in bands of
// its whole width, and draws as the whole picture would in every pose (turned, the bands still
// meet along whole rows). A small one keeps its whole storage.
TEST_F(CoreRenderTest, RepeatedRowsAreStoredOnceAndDrawAsTheWholePicture) {
    const int W = 640, H = 900;
    const Pose poses[] = {{"one to one", 1.f, 0.f, false, false, false},
                          {"scaled up", 1.3f, 0.f, false, false, false},
                          {"scaled down and flipped", 0.7f, 0.f, true, true, false},
                          {"a part of it", 1.1f, 0.f, false, false, true},
                          {"turned", 1.1f, 30.f, false, false, false}};
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        Image img;
        ASSERT_TRUE(img.initWithRgba(W, H, repeatingRows(W, H, translucent)));
        auto* banded = new Texture2D();
        ASSERT_TRUE(banded->initWithImage(img));  // premultiplies img in place
        auto* whole = new Texture2D();
        ASSERT_TRUE(whole->initWithPremultipliedRgba(W, H, img.pixels().data()));
        ASSERT_TRUE(banded->isPieced());
        EXPECT_EQ(banded->isOpaque(), !translucent);
        // The gradient as one column, the stripes as one row, the block as one texel: little
        // more than the rows of detail and their rings.
        int byColumn = 0, byRow = 0, byTexel = 0, rows = 0;
        for (const Texture2D::Piece& p : banded->pieces()) {
            EXPECT_EQ(p.x, 0);
            EXPECT_EQ(p.w, W);
            EXPECT_LE(p.storedHeight(), PiecePlan::kMaxPieceRows);
            byColumn += p.oneColumn && !p.oneRow;
            byRow += p.oneRow && !p.oneColumn;
            byTexel += p.oneRow && p.oneColumn;
            rows += p.h;
        }
        EXPECT_EQ(rows, H);
        EXPECT_GE(byColumn, 1);
        EXPECT_EQ(byRow, 1);
        EXPECT_EQ(byTexel, 1);
        EXPECT_LE(banded->storedBytes() * 5, whole->storedBytes() * 2);
        // Opaque, the bands are stored at 16 bits a texel, within the rounding of 5 bits.
        EXPECT_EQ(banded->storage(), translucent ? Texture2D::Storage::Rgba : Texture2D::Storage::Rgb565);
        const int level = translucent ? 1 : 8;
        // Turned, the outer edge is made of the bands' own edges.
        for (const Pose& p : poses)
            expectDrawnAsWhole(banded, whole, 1300, p, Rect(40, 150, 500, 600), size_t(W * H) / 4, level);
        banded->release();
        whole->release();
        AutoreleasePool::instance().drain();
    }
    expectStoredWhole(repeatingRows(200, 240, false), 200, 240);
}

// A large opaque picture (a backdrop) is stored at 16 bits a texel, half the bytes; it draws
// within one step of 5 bits of the RGBA picture, and each 4 x 4 block keeps the mean colour
// (dithered: a smooth gradient shows no bands). Translucent, small or grey pictures keep their
// storage.
TEST_F(CoreRenderTest, LargeOpaquePictureIsStoredAtSixteenBitsAndKeepsItsColours) {
    struct Case {
        const char* what;
        int side;
        unsigned char alpha;  // of one texel
        bool grey;
        Texture2D::Storage storage;
    };
    const Case cases[] = {{"large opaque gradient", 400, 255, false, Texture2D::Storage::Rgb565},
                          {"one translucent texel", 400, 200, false, Texture2D::Storage::Rgba},
                          {"small opaque gradient", 200, 255, false, Texture2D::Storage::Rgba},
                          {"large opaque grey", 400, 255, true, Texture2D::Storage::GreyAlpha}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = c.side;
        std::vector<unsigned char> px(size_t(n) * size_t(n) * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                unsigned char* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
                // Slow gradients (a level every few texels) with a little detail across them.
                p[0] = (unsigned char)(40 + x * 150 / n + (c.grey ? y * 60 / n : 0));
                p[1] = c.grey ? p[0] : (unsigned char)(90 + y * 120 / n + (x / 7) % 3);
                p[2] = c.grey ? p[0] : (unsigned char)(230 - (x + y) * 100 / (2 * n));
                p[3] = 255;
            }
        px[(size_t(n / 2) * size_t(n) + size_t(n / 3)) * 4 + 3] = c.alpha;
        Image img;
        ASSERT_TRUE(img.initWithRgba(n, n, px));
        auto* tex = new Texture2D();
        ASSERT_TRUE(tex->initWithImage(img));  // premultiplies img in place
        auto* whole = new Texture2D();
        ASSERT_TRUE(whole->initWithPremultipliedRgba(n, n, img.pixels().data()));
        EXPECT_EQ(tex->storage(), c.storage);
        EXPECT_EQ(tex->storedBytes(), size_t(n) * size_t(n) * (c.storage == Texture2D::Storage::Rgba ? 4 : 2));
        const auto posed = [](Sprite*) {};
        const std::vector<unsigned char> a = drawnAlone(tex, n, posed), b = drawnAlone(whole, n, posed);
        const PixelDifference d = differenceOf(a, b, 0);
        EXPECT_EQ(d.drawn, size_t(n) * size_t(n));
        if (c.storage != Texture2D::Storage::Rgb565) {
            EXPECT_EQ(d.worst, 0);
        } else {
            EXPECT_GT(d.differing, size_t(n) * size_t(n) / 4);  // really stored at fewer bits
            EXPECT_LE(d.worst, 8);
            double worstMean = 0;
            for (int by = 0; by + 4 <= n; by += 4)
                for (int bx = 0; bx + 4 <= n; bx += 4)
                    for (int ch = 0; ch < 3; ++ch) {
                        int sa = 0, sb = 0;
                        for (int y = by; y < by + 4; ++y)
                            for (int x = bx; x < bx + 4; ++x) {
                                sa += a[(size_t(y) * size_t(n) + size_t(x)) * 4 + size_t(ch)];
                                sb += b[(size_t(y) * size_t(n) + size_t(x)) * 4 + size_t(ch)];
                            }
                        worstMean = std::max(worstMean, std::abs(sa - sb) / 16.0);
                    }
            EXPECT_LE(worstMean, 1.5);
        }
        tex->release();
        whole->release();
        AutoreleasePool::instance().drain();
    }
}

// A grey picture (every texel's colour channels equal once premultiplied: a white glow, a black
// shadow) is stored as grey and alpha, half the bytes, and draws as the whole RGBA picture would,
// tinted too; stored in bands it is grey as well. One coloured texel keeps the four channels.
TEST_F(CoreRenderTest, GreyPictureIsStoredInTwoChannelsAndDrawsTheSame) {
    struct Case {
        const char* what;
        int w, h;
        bool grey, banded;
    };
    const Case cases[] = {{"white glow", 300, 260, true, false},
                          {"black shadow", 300, 260, true, false},
                          {"grey bands", 640, 900, true, true},
                          {"glow with one coloured texel", 300, 260, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        std::vector<unsigned char> px;
        if (what == "grey bands") {
            px = repeatingRows(c.w, c.h, true);
            for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 2] = px[i];
        } else {
            px.assign(size_t(c.w) * size_t(c.h) * 4, 0);
            const unsigned char shade = what == "black shadow" ? 0 : 255;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    unsigned char* p = &px[(size_t(y) * size_t(c.w) + size_t(x)) * 4];
                    const float dx = float(x - c.w / 2) / float(c.w / 2), dy = float(y - c.h / 2) / float(c.h / 2);
                    p[0] = p[1] = p[2] = shade;
                    p[3] = (unsigned char)(255.f * std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy)));
                }
            if (!c.grey) px[(size_t(c.h / 2) * size_t(c.w) + size_t(c.w / 2)) * 4 + 1] = 200;
        }
        Image img;
        ASSERT_TRUE(img.initWithRgba(c.w, c.h, px));
        auto* tex = new Texture2D();
        ASSERT_TRUE(tex->initWithImage(img));  // premultiplies img in place
        auto* whole = new Texture2D();
        ASSERT_TRUE(whole->initWithPremultipliedRgba(c.w, c.h, img.pixels().data()));
        EXPECT_EQ(tex->isStoredGrey(), c.grey);
        EXPECT_EQ(tex->isPieced(), c.banded);
        if (!c.banded) {
            EXPECT_EQ(tex->storedBytes(), size_t(c.w) * size_t(c.h) * (c.grey ? 2 : 4));
        }
        for (bool tinted : {false, true}) {
            SCOPED_TRACE(tinted ? "tinted" : "as it is");
            auto posed = [&](Sprite* s) {
                s->setScale(1.2f);
                if (tinted) s->setColor(Color3B(250, 120, 40));
            };
            const PixelDifference d = differenceOf(drawnAlone(tex, 1200, posed), drawnAlone(whole, 1200, posed));
            EXPECT_GT(d.drawn, size_t(c.w * c.h) / 4);
            EXPECT_EQ(d.worst, 0);
        }
        tex->release();
        whole->release();
        AutoreleasePool::instance().drain();
    }
}
