// What the renderer leaves out: blending for opaque pictures, storage for one-colour pictures,
// quads off the screen or outside the clip, repeated GL state, and still frames.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <string>
#include <tuple>
#include <vector>

#include "engine/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// A picture from straight-alpha pixels produced by `at(x, y)` (RGBA).
Texture2D* picture(int w, int h, auto at) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = at(x, y);
            unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Image img;
    EXPECT_TRUE(img.initWithRgba(w, h, px));
    auto* tex = new Texture2D();
    EXPECT_TRUE(tex->initWithImage(img));
    return tex;
}

// The opaque backdrop the hiding tests draw over: every texel differs from its neighbours.
Texture2D* backdropPicture() {
    return picture(64, 112, [](int x, int y) { return Color4B(uint8_t(x * 4), uint8_t(y * 2), 90, 255); });
}

// A new node (retained: the caller releases it) whose first child is `backdrop` stretched to
// 640 x 1136.8, the whole screen.
Node* nodeOverScreenOf(Texture2D* backdrop) {
    Node* node = Node::create();
    node->retain();
    Sprite* back = Sprite::createWithTexture(backdrop);
    back->setScale(10, 10.15f);
    back->setPosition(320, 568);
    node->addChild(back);
    return node;
}

std::vector<unsigned char> readAll(RenderTexture* rt) {
    std::vector<unsigned char> px(size_t(rt->getPixelsWide()) * size_t(rt->getPixelsHigh()) * 4);
    EXPECT_TRUE(rt->readPixels(0, 0, rt->getPixelsWide(), rt->getPixelsHigh(), px.data()));
    return px;
}

class DrawCostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
    }
    void TearDown() override { test::resetEngine(); }
    // Runs a scene holding `content` and returns whether each of `n` frames was drawn.
    std::vector<bool> framesDrawn(int n) {
        std::vector<bool> drawn;
        for (int i = 0; i < n; ++i) {
            test::frame();
            drawn.push_back(Director::getInstance()->lastFrameDrawn());
        }
        return drawn;
    }
};

TEST_F(DrawCostTest, PicturesAreClassifiedAtLoad) {
    struct Case {
        const char* what;
        Color4B (*at)(int, int);
        bool opaque;
        size_t storedBytes;
    };
    const Case cases[] = {
        {"gradient, opaque", [](int x, int y) { return Color4B(uint8_t(x * 8), uint8_t(y * 8), 9, 255); }, true,
         32 * 32 * 4},
        {"one colour, opaque", [](int, int) { return Color4B(10, 20, 30, 255); }, true, 4},
        {"one colour, translucent", [](int, int) { return Color4B(10, 20, 30, 128); }, false, 4},
        {"one translucent texel", [](int x, int y) { return Color4B(200, 0, 0, x == 3 && y == 5 ? 254 : 255); },
         false, 32 * 32 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D* t = picture(32, 32, c.at);
        EXPECT_EQ(t->isOpaque(), c.opaque);
        EXPECT_EQ(t->storedBytes(), c.storedBytes);
        EXPECT_EQ(t->getContentSize(), Size(32, 32));  // the size sprites see is the picture's
        t->release();
    }
}

TEST_F(DrawCostTest, OpaqueAndOneColourPicturesDrawTheSamePixelsAsBlendedOnes) {
    // Over a half-transparent backdrop, an opaque picture must replace it exactly, a one-colour
    // picture must fill its whole size, and a faded opaque picture must still blend.
    const int W = 96, H = 32;
    RenderTexture* rt = RenderTexture::create(W, H);
    ASSERT_NE(rt, nullptr);
    Texture2D* grad = picture(32, 32, [](int x, int y) { return Color4B(uint8_t(x * 8), uint8_t(y * 8), 200, 255); });
    Texture2D* flat = picture(32, 32, [](int, int) { return Color4B(0, 160, 60, 255); });
    Node* root = Node::create();
    Sprite* a = Sprite::createWithTexture(grad);
    a->setPosition(16, 16);
    Sprite* b = Sprite::createWithTexture(flat);
    b->setPosition(48, 16);
    Sprite* c = Sprite::createWithTexture(grad);
    c->setPosition(80, 16);
    c->setOpacity(128);
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    rt->beginWithClear(1, 0, 0, 0.5f);
    root->visitAlone(Renderer::instance());
    rt->end();
    std::vector<unsigned char> px = readAll(rt);
    auto at = [&](int x, int y) { return &px[(size_t(y) * W + size_t(x)) * 4]; };
    // Rows come bottom first; picture row r is target row 31 - r.
    for (int x : {0, 7, 31})
        for (int r : {0, 13, 31}) {
            const unsigned char* p = at(x, 31 - r);
            EXPECT_NEAR(p[0], x * 8, 1) << x << "," << r;
            EXPECT_NEAR(p[1], r * 8, 1) << x << "," << r;
            EXPECT_EQ(p[3], 255);
        }
    for (int x : {32, 47, 63})
        for (int y : {0, 16, 31}) {
            const unsigned char* p = at(x, y);
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 160);
            EXPECT_EQ(p[2], 60);
            EXPECT_EQ(p[3], 255);
        }
    // Faded: half the picture over the backdrop (255, 0, 0, 128) as cleared.
    const unsigned char* f = at(64, 31);
    EXPECT_NEAR(f[0], 127, 3);  // backdrop red 255 x (1 - 0.5) + picture red 0
    EXPECT_NEAR(f[2], 100, 3);
    EXPECT_NEAR(f[3], 191, 3);
    grad->release();
    flat->release();
}

TEST_F(DrawCostTest, QuadsOffTheScreenOrOutsideTheClipAreNotDrawn) {
    Renderer& r = Renderer::instance();
    Texture2D* tex = picture(8, 8, [](int x, int) { return Color4B(uint8_t(x * 30), 0, 0, 255); });
    Node* root = Node::create();
    root->retain();
    const Vec2 places[] = {{320, 568}, {-5, 568}, {-3.9f, 568}, {645, 568}, {320, 1141}, {320, -4.5f}};
    for (Vec2 p : places) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(p);
        root->addChild(s);
    }
    r.setProjectionOrtho(640, 1136);
    r.resetStats();
    root->visitAlone(r);
    // Each sprite alone is 64 square units; only the centre one and the one overlapping the
    // left edge by 0.1 are queued.
    EXPECT_NEAR(r.drawnArea(), 64 + 0.1 * 8, 0.01);
    r.flush();
    EXPECT_EQ(r.drawCalls(), 1u);

    // Inside a clip rectangle, what lies wholly outside it is dropped as well.
    r.resetStats();
    r.pushScissor(Rect(310, 560, 10, 10));
    root->visitAlone(r);
    r.popScissor();
    EXPECT_NEAR(r.drawnArea(), 64, 0.01);
    r.flush();

    // Into a render target nothing is dropped: its projection is only known when it runs. Here
    // the projection at queueing time is 4 x 4 units, the target's own 16 x 16.
    RenderTexture* rt = RenderTexture::create(16, 16);
    Sprite* inTarget = Sprite::createWithTexture(tex);
    inTarget->setPosition(8, 8);
    r.setProjectionOrtho(4, 4);
    rt->beginWithClear(0, 0, 0, 0);
    inTarget->visitAlone(r);
    rt->end();
    r.flush();
    r.setProjectionOrtho(640, 1136);
    std::vector<unsigned char> px = readAll(rt);
    EXPECT_EQ(px[(size_t(8) * 16 + 8) * 4 + 3], 255) << "the sprite inside the target was dropped";
    root->release();
    tex->release();
}

TEST_F(DrawCostTest, TexturesAreBoundOnlyWhenTheyChange) {
    Renderer& r = Renderer::instance();
    Texture2D* t1 = picture(8, 8, [](int, int) { return Color4B(1, 2, 3, 200); });
    Texture2D* t2 = picture(8, 8, [](int x, int) { return Color4B(uint8_t(x), 2, 3, 200); });
    Node* root = Node::create();
    root->retain();
    // Two batches per texture in turn: 1 1 2 2 1 gives three binds and three draw calls.
    for (Texture2D* t : {t1, t1, t2, t2, t1}) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(100, 100);
        root->addChild(s);
    }
    r.setProjectionOrtho(640, 1136);
    r.resetStats();
    root->visitAlone(r);
    r.flush();
    EXPECT_EQ(r.drawCalls(), 3u);
    EXPECT_EQ(r.textureBinds(), 3u);
    root->release();
    t1->release();
    t2->release();
}

TEST_F(DrawCostTest, OnlyFramesThatChangeAreDrawn) {
    Scene* scene = Scene::create();
    Texture2D* tex = picture(16, 16, [](int x, int y) { return Color4B(uint8_t(x * 9), uint8_t(y * 9), 0, 255); });
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 100);
    scene->addChild(s);
    Director::getInstance()->replaceScene(scene);
    // The first frame of a scene is drawn, then nothing changes.
    EXPECT_EQ(framesDrawn(3), (std::vector<bool>{true, false, false}));
    // A moved sprite is one new frame.
    s->setPosition(101, 100);
    EXPECT_EQ(framesDrawn(2), (std::vector<bool>{true, false}));
    // A running action draws every frame it moves something (it starts on the frame after it
    // is run, and takes its first step on the one after).
    s->runAction(MoveBy::create(3.f / 60, Vec2(3, 0)));
    EXPECT_EQ(framesDrawn(5), (std::vector<bool>{false, true, true, true, false}));
    // New pixels at the same place (another texture) are drawn, and so is a resumed loop.
    Texture2D* other = picture(16, 16, [](int, int y) { return Color4B(0, uint8_t(y * 9), 90, 255); });
    s->setTexture(other);
    EXPECT_EQ(framesDrawn(2), (std::vector<bool>{true, false}));
    Director::getInstance()->stopAnimation();
    Director::getInstance()->startAnimation();
    EXPECT_EQ(framesDrawn(2), (std::vector<bool>{true, false}));
    // Drawing into a render target (a custom command) draws that frame and the next.
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->setPosition(300, 300);
    scene->addChild(rt);
    EXPECT_EQ(framesDrawn(2), (std::vector<bool>{true, false}));
    rt->beginWithClear(0, 0, 1, 1);
    rt->end();
    EXPECT_EQ(framesDrawn(3), (std::vector<bool>{true, true, false}));
    tex->release();
    other->release();
}

TEST_F(DrawCostTest, ARenderTextureDrawsOnlyWhatWasPaintedIntoIt) {
    Renderer& r = Renderer::instance();
    r.setProjectionOrtho(640, 1136);
    RenderTexture* canvas = RenderTexture::create(640, 1136);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(320, 568);
    Texture2D* dot = picture(10, 10, [](int, int) { return Color4B(0, 0, 255, 255); });
    Sprite* stamp = Sprite::createWithTexture(dot);
    auto queuedArea = [&] {
        r.resetStats();
        canvas->visitAlone(r);
        double a = r.drawnArea();
        r.flush();
        return a;
    };
    auto paint = [&](Vec2 at) {
        canvas->begin();
        stamp->setPosition(at);
        stamp->visitAlone(r);
        canvas->end();
        r.flush();
    };
    EXPECT_EQ(queuedArea(), 0.0) << "an empty canvas is not drawn";
    paint(Vec2(100, 200));
    paint(Vec2(140, 260));
    // The two stamps' box (95..145 x 195..265) with a two-pixel margin, not the whole screen.
    EXPECT_NEAR(queuedArea(), 54.0 * 74.0, 1.0);

    // What shows on screen is what the whole texture would show.
    RenderTexture* screen = RenderTexture::create(640, 1136);
    screen->beginWithClear(1, 1, 1, 1);
    canvas->visitAlone(r);
    screen->end();
    std::vector<unsigned char> shown = readAll(screen);
    for (auto [x, y, blue] : {std::tuple{100, 200, true}, std::tuple{144, 264, true}, std::tuple{120, 230, false},
                              std::tuple{94, 200, false}, std::tuple{400, 800, false}}) {
        const unsigned char* p = &shown[(size_t(y) * 640 + size_t(x)) * 4];
        if (blue) EXPECT_TRUE(p[0] == 0 && p[2] == 255) << x << "," << y;
        else EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << "," << y;
    }

    canvas->clear(0, 0, 0, 0);
    EXPECT_EQ(queuedArea(), 0.0) << "cleared to transparent, it is empty again";
    canvas->clear(1, 0, 0, 1);
    EXPECT_NEAR(queuedArea(), 640.0 * 1136.0, 1.0);
    dot->release();
}

}  // namespace

namespace {
Image imageOf(int w, int h, auto alphaAt) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 5), p[2] = 90, p[3] = uint8_t(alphaAt(x, y));
        }
    Image img;
    EXPECT_TRUE(img.initWithRgba(w, h, px));
    return img;
}
}  // namespace

TEST_F(DrawCostTest, AnOutlinedSpriteDrawsTheSamePixelsAsTheWholeRectangle) {
    // The same diagonal band drawn turned and enlarged through its outline, and mirrored through
    // the whole rectangle (a flipped sprite of the mirrored picture): the pixels must agree, and
    // the outline must cover less.
    const int W = 200, H = 200;
    Image img = imageOf(60, 70, [](int x, int y) { return std::abs(x - y + 4) < 7 && x > 4 && x < 56 ? 255 : 0; });
    Image mirrored = img;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 60; ++x)
            for (int k = 0; k < 4; ++k)
                mirrored.pixels()[(size_t(y) * 60 + size_t(x)) * 4 + size_t(k)] =
                    img.pixels()[(size_t(y) * 60 + size_t(59 - x)) * 4 + size_t(k)];
    auto* outlined = new Texture2D();
    auto* whole = new Texture2D();
    ASSERT_TRUE(outlined->initWithImage(img));
    ASSERT_TRUE(whole->initWithImage(mirrored));
    ASSERT_FALSE(outlined->shape().outline().empty());
    auto draw = [&](Texture2D* tex, bool flip, double& area) {
        RenderTexture* rt = RenderTexture::create(W, H);
        EXPECT_NE(rt, nullptr);
        Sprite* s = Sprite::createWithTexture(tex);
        s->setFlippedX(flip);
        s->setPosition(100, 100);
        s->setRotation(33);
        s->setScale(2.4f);
        rt->beginWithClear(0.2f, 0.4f, 0.6f, 1);
        Renderer::instance().resetStats();
        s->visitAlone(Renderer::instance());
        rt->end();
        area = Renderer::instance().drawnArea();
        return readAll(rt);
    };
    double outlinedArea = 0, wholeArea = 0;
    std::vector<unsigned char> a = draw(outlined, false, outlinedArea);
    std::vector<unsigned char> b = draw(whole, true, wholeArea);
    ASSERT_EQ(a.size(), b.size());
    int worst = 0, changed = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        changed += a[i] != b[i];
    }
    EXPECT_LE(worst, 2);  // rounding where the triangles split differently, nothing more
    EXPECT_LT(changed, int(a.size() / 100));
    EXPECT_LT(outlinedArea, wholeArea * 0.8);
    outlined->release();
    whole->release();
}

TEST_F(DrawCostTest, TintedAndUntintedSpritesInOneFrameKeepTheirColours) {
    // Untinted batches use the program without the colour product; a tinted one next to them
    // must still be tinted, and the untinted after it not.
    const int W = 96, H = 32;
    RenderTexture* rt = RenderTexture::create(W, H);
    ASSERT_NE(rt, nullptr);
    Texture2D* grey = picture(32, 32, [](int x, int) { return Color4B(200, 200, 200, uint8_t(x < 30 ? 255 : 254)); });
    Node* root = Node::create();
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(grey);
        s->setPosition(16 + 32 * i, 16);
        if (i == 1) s->setColor(Color3B(255, 0, 0));
        root->addChild(s);
    }
    rt->beginWithClear(0, 0, 0, 1);
    root->visitAlone(Renderer::instance());
    rt->end();
    std::vector<unsigned char> px = readAll(rt);
    auto at = [&](int x, int y) { return &px[(size_t(y) * W + size_t(x)) * 4]; };
    for (int x : {10, 74}) {
        EXPECT_EQ(at(x, 16)[0], 200) << x;
        EXPECT_EQ(at(x, 16)[1], 200) << x;
    }
    EXPECT_EQ(at(42, 16)[0], 200);
    EXPECT_EQ(at(42, 16)[1], 0);
    EXPECT_EQ(at(42, 16)[2], 0);
    grey->release();
}

namespace {

// Reads the whole 640 x 1136 screen (rows bottom first) after drawing `root` straight to it.
std::vector<unsigned char> drawToScreen(Node* root) {
    Renderer& r = Renderer::instance();
    r.setViewport(0, 0, 640, 1136);
    r.setProjectionOrtho(640, 1136);
    r.clear(Color4F(0, 0, 0, 1));
    r.resetStats();
    root->visitAlone(r);
    r.flush();
    std::vector<unsigned char> px(size_t(640) * 1136 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 1136, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// The same drawn into a render target, where nothing is left out.
std::vector<unsigned char> drawUnoccluded(Node* root) {
    RenderTexture* rt = RenderTexture::create(640, 1136);
    EXPECT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 1);
    root->visitAlone(Renderer::instance());
    rt->end();
    return readAll(rt);
}

// The area of the largest upright rectangle of a w x h rectangle's proportions inside it turned
// by `degrees`: scaled by k = min(w / (w|cos| + h|sin|), h / (w|sin| + h|cos|)).
double uprightArea(double w, double h, double degrees) {
    const double c = std::fabs(std::cos(degrees * 3.14159265358979 / 180)), s = std::fabs(std::sin(degrees * 3.14159265358979 / 180));
    const double k = std::min(w / (w * c + h * s), h / (w * s + h * c));
    return k * k * w * h;
}

int worstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return a.size() == b.size() ? worst : 255;
}

}  // namespace

TEST_F(DrawCostTest, WhatOpaquePicturesCoverIsNotFilledUnderThem) {
    // A full-screen background, a panel with rounded (transparent) corners over part of it and
    // a translucent badge between them: only the panel's opaque core hides the background.
    Texture2D* bg = backdropPicture();
    Texture2D* panel = picture(300, 200, [](int x, int y) {
        const bool corner = (x < 20 || x >= 280) && (y < 20 || y >= 180);
        return Color4B(uint8_t(200 - x / 2), 40, uint8_t(y), corner ? 0 : 255);
    });
    Texture2D* badge = picture(40, 40, [](int, int) { return Color4B(255, 255, 0, 100); });
    // The largest opaque rectangle is the full height between the corners (260 x 200), one
    // texel in where it borders them; the picture's own edges clamp and need no margin.
    EXPECT_EQ(panel->shape().opaqueCore().origin, Vec2(21, 0));
    EXPECT_EQ(panel->shape().opaqueCore().size, Size(258, 200));
    EXPECT_EQ(bg->shape().opaqueCore().size, Size(64, 112));  // all opaque: the whole picture (its edges clamp)
    Node* root = nodeOverScreenOf(bg);
    Sprite* mid = Sprite::createWithTexture(badge);
    mid->setPosition(200, 500);
    root->addChild(mid);
    Sprite* top = Sprite::createWithTexture(panel);
    top->setPosition(310.5f, 600.25f);
    top->setScale(1.5f);
    root->addChild(top);

    Renderer& r = Renderer::instance();
    // Faded, the panel hides nothing: the area of everything.
    top->setOpacity(254);
    drawToScreen(root);
    const double whole = r.drawnArea();
    EXPECT_GT(whole, 640.0 * 1136 + 40 * 40);
    top->setOpacity(255);

    const std::vector<unsigned char> reference = drawUnoccluded(root);
    const std::vector<unsigned char> drawn = drawToScreen(root);
    // Opaque, its core (the largest opaque rectangle, one texel in) is not filled under it.
    const Rect core = panel->shape().opaqueCore();
    EXPECT_NEAR(r.drawnArea(), whole - core.size.width * 1.5 * core.size.height * 1.5, 2.0);
    EXPECT_LE(worstDifference(drawn, reference), 2);

    // Turned, it hides an upright rectangle inside its turned core; added, nothing. The pixels
    // stay what they were.
    struct Change {
        const char* what;
        void (*apply)(Sprite*);
        double hidden;
    };
    const Change changes[] = {
        {"turned", [](Sprite* s) { s->setRotation(10); }, uprightArea(core.size.width * 1.5, core.size.height * 1.5, 10)},
        {"additive", [](Sprite* s) { s->setBlendFunc(BlendFunc::ADDITIVE); }, 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Sprite* s = Sprite::createWithTexture(panel);
        s->setPosition(top->getPosition());
        s->setScale(1.5f);
        c.apply(s);
        top->removeFromParent();
        root->addChild(s);
        s->setOpacity(254);  // faded: what it and everything under it draw
        drawToScreen(root);
        const double all = r.drawnArea();
        s->setOpacity(255);
        const std::vector<unsigned char> ref = drawUnoccluded(root);
        const std::vector<unsigned char> got = drawToScreen(root);
        EXPECT_NEAR(all - r.drawnArea(), c.hidden, 2.0);
        EXPECT_LE(worstDifference(got, ref), 2);
        top = s;
    }
    root->release();
    bg->release();
    panel->release();
    badge->release();
}

TEST_F(DrawCostTest, ACustomCommandKeepsWhatIsUnderItAndAClipLimitsWhatIsHidden) {
    Texture2D* bg = backdropPicture();
    Texture2D* panel = picture(200, 200, [](int x, int) { return Color4B(uint8_t(x), 10, 10, 255); });
    Renderer& r = Renderer::instance();
    const Rect clip(0, 0, 320, 1136);  // the left half of the panel
    struct Case {
        const char* what;
        int between;  // 0 nothing, 1 a custom command, 2 a clip around the panel
        double hidden;
    };
    // Clipped, a pixel is kept on the clip's side: its edge is rounded to whole pixels.
    const Case cases[] = {{"nothing", 0, 200.0 * 200}, {"custom command", 1, 0}, {"clip", 2, 99.0 * 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* root = nodeOverScreenOf(bg);
        Sprite* top = Sprite::createWithTexture(panel);
        top->setPosition(320, 568);
        r.setViewport(0, 0, 640, 1136);
        r.setProjectionOrtho(640, 1136);
        r.clear(Color4F(0, 0, 0, 1));
        r.resetStats();
        root->visitAlone(r);
        if (c.between == 1) r.addCustom([](void*) {}, nullptr);
        if (c.between == 2) r.pushScissor(clip);
        top->visitAlone(r);
        if (c.between == 2) r.popScissor();
        EXPECT_NEAR(r.drawnArea(), 640.0 * 1136 + 200 * 200 - c.hidden, 1.0);
        r.flush();
        if (c.between == 2) {
            // Left of the clip the panel shows; right of it the background, drawn after all.
            std::vector<unsigned char> px(4);
            glReadPixels(300, 568, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            EXPECT_NEAR(px[0], 80, 2);  // panel column 80 of 200
            EXPECT_EQ(px[1], 10);
            glReadPixels(319, 568, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            EXPECT_NEAR(px[0], 99, 2);
            glReadPixels(321, 568, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            EXPECT_EQ(px[2], 90);  // the background's blue
        }
        root->release();
    }
    bg->release();
    panel->release();
}

namespace {

// Draws `under`, then `top` (under the clip `clip` when it has a size), straight to the screen,
// or into a render target, where nothing is left out. Returns the pixels (rows bottom first);
// `area` gets what was queued for the screen.
std::vector<unsigned char> drawWithTop(Node* under, Node* top, const Rect& clip, bool toTarget, double* area) {
    Renderer& r = Renderer::instance();
    RenderTexture* rt = nullptr;
    if (toTarget) {
        rt = RenderTexture::create(640, 1136);
        EXPECT_NE(rt, nullptr);
        rt->beginWithClear(0, 0, 0, 1);
    } else {
        r.setViewport(0, 0, 640, 1136);
        r.setProjectionOrtho(640, 1136);
        r.clear(Color4F(0, 0, 0, 1));
    }
    r.resetStats();
    under->visitAlone(r);
    if (clip.size.width > 0) r.pushScissor(clip);
    top->visitAlone(r);
    if (clip.size.width > 0) r.popScissor();
    if (rt) {
        rt->end();
        return readAll(rt);
    }
    if (area) *area = r.drawnArea();
    r.flush();
    std::vector<unsigned char> px(size_t(640) * 1136 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 1136, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace

TEST_F(DrawCostTest, SmallerQuadsLoseWhatAnOpaquePictureAboveHides) {
    // A full-screen background, a translucent shadow (120 x 100, too small for the background's
    // many pieces but worth four) and an opaque card (80 x 60) over them.
    Texture2D* bg = backdropPicture();
    Texture2D* shadow = picture(120, 100, [](int x, int y) { return Color4B(20, uint8_t(x * 2), uint8_t(y * 2), 120); });
    Texture2D* card = picture(80, 60, [](int x, int y) { return Color4B(uint8_t(x * 3), 200, uint8_t(y * 4), 255); });
    ASSERT_EQ(card->shape().opaqueCore().size, Size(80, 60));
    Node* under = nodeOverScreenOf(bg);
    Sprite* shade = Sprite::createWithTexture(shadow);
    shade->setPosition(320, 568);  // x 260..380, y 518..618
    under->addChild(shade);

    struct Case {
        const char* what;
        void (*apply)(Sprite*);
        Rect clip;
        double hiddenFromShadow, hiddenFromBackground;
    };
    const Rect none;
    const Case cases[] = {
        {"inside the shadow", [](Sprite*) {}, none, 80 * 60, 80 * 60},
        {"tinted: still opaque", [](Sprite* s) { s->setColor(Color3B(255, 128, 0)); }, none, 80 * 60, 80 * 60},
        {"over the shadow's edge", [](Sprite* s) { s->setPositionX(400); }, none, 20 * 60, 80 * 60},
        {"scaled over all of it", [](Sprite* s) { s->setScale(2); }, none, 120 * 100, 160 * 120},
        {"translucent", [](Sprite* s) { s->setOpacity(200); }, none, 0, 0},
        {"turned", [](Sprite* s) { s->setRotation(15); }, none, uprightArea(80, 60, 15), uprightArea(80, 60, 15)},
        {"added", [](Sprite* s) { s->setBlendFunc(BlendFunc::ADDITIVE); }, none, 0, 0},
        // The clip's edge is rounded to whole pixels: a pixel less of it hides (x 280..319).
        {"clipped to the left half", [](Sprite*) {}, Rect(0, 0, 320, 1136), 39 * 60, 39 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* top = Sprite::createWithTexture(card);
        top->setPosition(320, 568);
        c.apply(top);
        const uint8_t shown = top->getOpacity();
        double drawn = 0, whole = 0;
        top->setOpacity(std::min<uint8_t>(shown, 254));  // faded: hides nothing
        drawWithTop(under, top, c.clip, false, &whole);
        top->setOpacity(shown);
        const std::vector<unsigned char> reference = drawWithTop(under, top, c.clip, true, nullptr);
        const std::vector<unsigned char> got = drawWithTop(under, top, c.clip, false, &drawn);
        EXPECT_NEAR(whole - drawn, c.hiddenFromShadow + c.hiddenFromBackground, 2.0);
        EXPECT_LE(worstDifference(got, reference), 1);
        AutoreleasePool::instance().drain();
    }
    under->release();
    bg->release();
    shadow->release();
    card->release();
}

// A turned opaque card hides the largest upright rectangle of its proportions inside it (a
// wiggling button still hides most of what is under it), at any angle, scaled, flipped or
// mirrored by a negative scale, and never a pixel more.
TEST_F(DrawCostTest, ATurnedOpaquePictureHidesAnUprightRectangleInsideIt) {
    Texture2D* bg = backdropPicture();
    Texture2D* card = picture(120, 70, [](int x, int y) { return Color4B(uint8_t(x * 2), 200, uint8_t(y * 3), 255); });
    Node* under = nodeOverScreenOf(bg);
    struct Case {
        float degrees, scaleX, scaleY;
        bool flipX;
    };
    const Case cases[] = {{3, 1, 1, false},   {15, 1.5f, 1.5f, false}, {45, 1, 1, false}, {90, 1, 1, false},
                          {135, 2, 2, true},   {-30, 1, 1, false},      {180, 1, 1, false}, {20, -1.5f, 1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("turned " + std::to_string(c.degrees) + " scaled " + std::to_string(c.scaleX));
        Sprite* top = Sprite::createWithTexture(card);
        top->setPosition(331.3f, 570.6f);
        top->setRotation(c.degrees);
        top->setScale(c.scaleX, c.scaleY);
        top->setFlippedX(c.flipX);
        double drawn = 0, whole = 0;
        top->setOpacity(254);  // faded: hides nothing
        drawWithTop(under, top, Rect(), false, &whole);
        top->setOpacity(255);
        const std::vector<unsigned char> reference = drawWithTop(under, top, Rect(), true, nullptr);
        const std::vector<unsigned char> got = drawWithTop(under, top, Rect(), false, &drawn);
        const double hidden = uprightArea(120 * std::fabs(c.scaleX), 70 * std::fabs(c.scaleY), c.degrees);
        EXPECT_NEAR(whole - drawn, hidden, 2.0);
        EXPECT_LE(worstDifference(got, reference), 1);
        AutoreleasePool::instance().drain();
    }
    under->release();
    bg->release();
    card->release();
}

TEST_F(DrawCostTest, ARingHidesWhatIsUnderAllFourSidesButNotUnderItsWindow) {
    // A phone-body-like ring: 200 x 300, opaque 40-texel bands around a transparent window.
    Texture2D* ring = picture(200, 300, [](int x, int y) {
        const bool window = x >= 40 && x < 160 && y >= 40 && y < 260;
        return Color4B(uint8_t(x), 60, uint8_t(y / 2), window ? 0 : 255);
    });
    // Four bands, each one texel in where it borders the window; together they are the ring.
    const std::vector<Rect>& bands = ring->shape().opaqueRects();
    ASSERT_EQ(bands.size(), 4u);
    double area = 0;
    for (const Rect& b : bands) area += double(b.size.width) * b.size.height;
    // The two side bands (the largest) lose the column along the window for their whole
    // height; the top and bottom bands between them lose the row along it.
    EXPECT_EQ(area, 2 * 39.0 * 300 + 2 * 120.0 * 39);
    for (size_t i = 0; i < bands.size(); ++i)
        for (size_t k = i + 1; k < bands.size(); ++k) {
            const Rect o = bands[i].intersection(bands[k]);
            EXPECT_TRUE(o.size.width <= 0 || o.size.height <= 0) << i << " overlaps " << k;
        }

    Texture2D* bg = backdropPicture();
    Node* under = nodeOverScreenOf(bg);
    Sprite* top = Sprite::createWithTexture(ring);
    top->setPosition(320.5f, 568.25f);
    top->setScale(1.5f);
    double whole = 0, drawn = 0;
    top->setOpacity(254);
    drawWithTop(under, top, Rect(), false, &whole);
    top->setOpacity(255);
    const std::vector<unsigned char> reference = drawWithTop(under, top, Rect(), true, nullptr);
    const std::vector<unsigned char> got = drawWithTop(under, top, Rect(), false, &drawn);
    EXPECT_NEAR(whole - drawn, area * 1.5 * 1.5, 4.0);
    EXPECT_LE(worstDifference(got, reference), 1);
    under->release();
    bg->release();
    ring->release();
}

TEST_F(DrawCostTest, AThinFrameDrawsLittleMoreThanItsOwnTexels) {
    // A 512 x 512 frame 3 texels wide: whole 16-texel cells along it would fill about five
    // times its area; its runs, shrunk to what filtering can show, under one and a half times.
    const int n = 512, wide = 3;
    Texture2D* frame = picture(n, n, [](int x, int y) {
        const bool edge = x < wide || y < wide || x >= n - wide || y >= n - wide;
        return Color4B(uint8_t(x / 2), uint8_t(y / 2), 200, edge ? 255 : 0);
    });
    ASSERT_TRUE(frame->shape().hasCoverage());
    double runs = 0;
    for (const Rect& r : frame->shape().coveredRuns()) runs += double(r.size.width) * r.size.height;
    const double texels = double(n) * n - double(n - 2 * wide) * (n - 2 * wide);
    EXPECT_LE(runs, 1.5 * texels);
    EXPECT_GE(runs, texels);
    // The same pixels as the whole picture, drawn mirrored twice (which takes the whole quad).
    Node* none = Node::create();
    Sprite* cells = Sprite::createWithTexture(frame);
    cells->setPosition(320.25f, 568.5f);
    cells->setScale(1.1f);
    Sprite* whole = Sprite::createWithTexture(frame);
    whole->setPosition(320.25f, 568.5f);
    whole->setScale(-1.1f, 1.1f);
    whole->setFlippedX(true);
    const std::vector<unsigned char> a = drawWithTop(none, cells, Rect(), true, nullptr);
    const std::vector<unsigned char> b = drawWithTop(none, whole, Rect(), true, nullptr);
    EXPECT_LE(worstDifference(a, b), 1);
    // Both drew the frame: its left edge (x about 39..42) is its blue, not the black clear.
    EXPECT_GT(a[(size_t(568) * 640 + 40) * 4 + 2], 150);
    frame->release();
    AutoreleasePool::instance().drain();
}

TEST_F(DrawCostTest, ALongQueueIsSentInPartsAndEveryTriangleStillDrawn) {
    // One batch of 96 x 96 one-texel quads, each its own colour: 55,296 indices, so two early
    // parts and a last one. A part drawn from the wrong place, twice or not at all shows as
    // pixels of the wrong colour.
    const int W = 96, H = 96;
    Texture2D* white = picture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    RenderTexture* rt = RenderTexture::create(W, H);
    ASSERT_NE(rt, nullptr);
    Node* root = Node::create();
    root->retain();
    auto colourOf = [](int x, int y) { return Color3B(uint8_t(x * 2), uint8_t(y * 2), uint8_t((x * 7 + y * 3) % 256)); };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Sprite* s = Sprite::createWithTexture(white);
            s->setScale(0.5f);
            s->setPosition(float(x) + 0.5f, float(y) + 0.5f);
            s->setColor(colourOf(x, y));
            root->addChild(s);
        }
    const unsigned indices = unsigned(W * H) * 6;
    ASSERT_GT(indices, 2 * Renderer::kIndicesPerSubmit);
    rt->beginWithClear(0, 0, 0, 0);
    Renderer::instance().resetStats();
    root->visitAlone(Renderer::instance());
    rt->end();
    std::vector<unsigned char> px = readAll(rt);  // runs the queue
    EXPECT_EQ(Renderer::instance().earlySubmits(), indices / Renderer::kIndicesPerSubmit);
    EXPECT_EQ(Renderer::instance().drawCalls(), (indices + Renderer::kIndicesPerSubmit - 1) / Renderer::kIndicesPerSubmit);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Color3B c = colourOf(x, y);
            const unsigned char* p = &px[(size_t(y) * W + size_t(x)) * 4];
            wrong += std::abs(p[0] - c.r) > 1 || std::abs(p[1] - c.g) > 1 || std::abs(p[2] - c.b) > 1 || p[3] != 255;
        }
    EXPECT_EQ(wrong, 0);
    root->release();
    white->release();
}

TEST_F(DrawCostTest, ANewRenderTargetStartsTransparentWithoutAClear) {
    // Its texture goes up as zeros, so no clear is needed (with the software driver, a target's
    // first clear kept the pictures drawn on screen after it alive once they were deleted).
    for (int side : {1, 64, 300}) {
        RenderTexture* target = RenderTexture::create(side, side + 7);
        ASSERT_NE(target, nullptr);
        std::vector<unsigned char> px(size_t(side) * size_t(side + 7) * 4, 9);
        ASSERT_TRUE(target->readPixels(0, 0, side, side + 7, px.data()));
        EXPECT_EQ(std::count(px.begin(), px.end(), 0), long(px.size())) << side;
    }
}

TEST_F(DrawCostTest, ABlackSheetOverTheScreenDarkensWhatIsUnderItWithoutFillingIt) {
    // Under the sheet: the backdrop, a translucent badge, a tinted and an additive sprite; above
    // it an opaque panel that hides part of the backdrop (its pieces are written after the sheet).
    Texture2D* bg = backdropPicture();
    Texture2D* badge = picture(40, 40, [](int x, int) { return Color4B(255, uint8_t(x * 6), 0, 120); });
    Texture2D* panel = picture(100, 80, [](int x, int y) { return Color4B(uint8_t(x * 2), 200, uint8_t(y * 3), 255); });
    Texture2D* black = picture(8, 8, [](int x, int y) { return Color4B(uint8_t(x * 30), uint8_t(y * 30), 99, 255); });
    Node* root = nodeOverScreenOf(bg);
    Sprite* mid = Sprite::createWithTexture(badge);
    mid->setPosition(200, 500);
    mid->setScale(3);
    root->addChild(mid);
    Sprite* tinted = Sprite::createWithTexture(badge);
    tinted->setPosition(420, 300);
    tinted->setColor(Color3B(90, 200, 255));
    root->addChild(tinted);
    Sprite* added = Sprite::createWithTexture(badge);
    added->setPosition(430, 800);
    added->setBlendFunc(BlendFunc::ADDITIVE);
    root->addChild(added);
    Sprite* sheet = Sprite::createWithTexture(black);
    sheet->setPosition(320, 568);
    root->addChild(sheet);
    Sprite* top = Sprite::createWithTexture(panel);
    top->setPosition(320, 700);
    root->addChild(top);

    Renderer& r = Renderer::instance();
    sheet->setVisible(false);
    drawToScreen(root);
    const double without = r.drawnArea();
    sheet->setVisible(true);
    struct Case {
        const char* what;
        Color3B colour;
        float scale;  // the 8 x 8 picture's scale
        uint8_t opacity;
        bool folded;  // drawn as a shade: no fill of its own
    };
    const Case cases[] = {
        {"dim", Color3B::BLACK, 150, 180, true},
        {"faint", Color3B::BLACK, 150, 1, true},
        {"opaque", Color3B::BLACK, 150, 255, true},
        {"not black: a picture", Color3B::WHITE, 150, 180, false},
        {"not over the whole screen", Color3B::BLACK, 70, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->setColor(c.colour);
        sheet->setScale(c.scale);
        sheet->setOpacity(c.opacity);
        const std::vector<unsigned char> reference = drawUnoccluded(root);  // in a target: drawn
        const std::vector<unsigned char> drawn = drawToScreen(root);
        const double sheetArea = std::min(640.0, 8.0 * c.scale) * std::min(1136.0, 8.0 * c.scale);
        // Drawn, the sheet loses what the panel above it hides.
        EXPECT_NEAR(r.drawnArea(), c.folded ? without : without + sheetArea - 100 * 80, 2.0);
        EXPECT_LE(worstDifference(drawn, reference), 2);
    }
    root->release();
    bg->release();
    badge->release();
    panel->release();
    black->release();
}

TEST_F(DrawCostTest, AShadeDarkensTheClearColourAndIsRefusedWhereItCannotScaleTheQueue) {
    // Over an empty scene the screen shows the clear colour, darkened as the sheet would.
    Scene* scene = Scene::create();
    Texture2D* black = picture(8, 8, [](int, int) { return Color4B(0, 0, 0, 255); });
    Sprite* sheet = Sprite::createWithTexture(black);
    sheet->setPosition(320, 568);
    sheet->setScale(150);
    sheet->setColor(Color3B::BLACK);
    sheet->setOpacity(128);
    scene->addChild(sheet);
    Director* d = Director::getInstance();
    d->setClearColor(Color4F(1, 0.5f, 0, 1));
    d->replaceScene(scene);
    test::frame();
    d->renderOnly();  // drawn and not presented, so it can be read back
    unsigned char px[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_NEAR(px[0], 127, 1);
    EXPECT_NEAR(px[1], 64, 1);
    EXPECT_EQ(px[2], 0);
    d->setClearColor(Color4F(0, 0, 0, 1));

    // Refused, queueing nothing, while a clip, a render target or a custom command is queued.
    Renderer& r = Renderer::instance();
    r.discardQueue();
    EXPECT_TRUE(r.addShade(100));
    EXPECT_FLOAT_EQ(r.shadedClear(Color4F(1, 1, 1, 1)).r, 155.f / 255.f);
    r.discardQueue();
    EXPECT_FLOAT_EQ(r.shadedClear(Color4F(1, 1, 1, 1)).r, 1.f);
    r.pushScissor(Rect(0, 0, 100, 100));
    EXPECT_FALSE(r.addShade(100));
    r.popScissor();
    EXPECT_TRUE(r.addShade(100));
    r.discardQueue();
    r.beginTarget();
    EXPECT_FALSE(r.addShade(100));
    Rect bounds;
    r.endTarget(bounds);
    r.addCustom([](void*) {}, nullptr);
    EXPECT_FALSE(r.addShade(100));
    EXPECT_FLOAT_EQ(r.shadedClear(Color4F(1, 1, 1, 1)).r, 1.f);
    r.discardQueue();
    black->release();
}

TEST_F(DrawCostTest, AGridOfOpaqueTilesHidesAllItCoversOfTheBackground) {
    // Three columns by five rows of opaque tiles, as a picker's buttons lie over its screen:
    // the background is left in more than two dozen pieces, and loses every tile's area.
    Texture2D* bg = backdropPicture();
    Texture2D* tile = picture(120, 110, [](int x, int y) { return Color4B(uint8_t(x * 2), 60, uint8_t(y * 2), 255); });
    Node* root = nodeOverScreenOf(bg);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            Sprite* s = Sprite::createWithTexture(tile);
            s->setPosition(130 + 190 * col, 160 + 200 * row);
            root->addChild(s);
        }
    Renderer& r = Renderer::instance();
    const std::vector<unsigned char> reference = drawUnoccluded(root);
    const std::vector<unsigned char> drawn = drawToScreen(root);
    EXPECT_NEAR(r.drawnArea(), 640.0 * 1136, 2.0);
    EXPECT_LE(worstDifference(drawn, reference), 1);
    root->release();
    bg->release();
    tile->release();
}
