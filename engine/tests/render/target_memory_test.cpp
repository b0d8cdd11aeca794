// Off-screen targets and the driver's memory: pictures drawn around a render target's passes
// are given back once they are deleted, wherever in a frame the pass falls.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <malloc.h>

#include <utility>
#include <vector>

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

// The bytes allocated and not freed, in the heap and in mapped blocks: the driver keeps its
// texture storage there.
double allocatedMb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// An opaque picture of pixels varied along and across its rows (one of one colour would be
// stored as one texel, one of rows alike as one row); large, it is stored at two bytes a texel,
// so a side of 724 holds 1 MB.
Texture2D* stripedPicture(int side, unsigned char shade) {
    std::vector<unsigned char> px(size_t(side) * size_t(side) * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = shade, px[i + 1] = static_cast<unsigned char>(i / 4), px[i + 2] = static_cast<unsigned char>(i / 4 / size_t(side)),
        px[i + 3] = 255;
    Image img;
    EXPECT_TRUE(img.initWithRgba(side, side, px));
    auto* tex = new Texture2D();
    EXPECT_TRUE(tex->initWithImage(img));
    return tex;
}

// A frame as the harness presents it: drawn, then finished.
void presentedFrame() {
    test::frame();
    glFinish();
}

void settle() {
    for (int i = 0; i < 3; ++i) presentedFrame();
}

class TargetMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
    }
    void TearDown() override { test::resetEngine(); }
};

// How the passes fall in a frame: painted between frames and flushed at once (the drawing
// board's strokes), or queued and run after the screen was cleared (its page clear).
enum class Pass { None, PaintedAndFlushed, QueuedClear };

class TargetPassMemoryTest : public TargetMemoryTest, public ::testing::WithParamInterface<Pass> {};

// One visit to a scene of four 1 MB pictures and a render target, with six frames of target
// passes, then a scene showing one small picture. Returns the allocated megabytes while the
// first was shown.
double visitWithTargetPasses(Pass pass) {
    Scene* scene = Scene::create();
    Director::getInstance()->replaceScene(scene);
    std::vector<Texture2D*> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(stripedPicture(724, static_cast<unsigned char>(60 * i)));
        Sprite* s = Sprite::createWithTexture(pictures.back());
        s->setPosition(100.f + 120.f * float(i), 500.f);
        scene->addChild(s);
    }
    RenderTexture* target = RenderTexture::create(400, 400);
    EXPECT_NE(target, nullptr);
    if (target) {
        target->setPosition(320, 568);
        scene->addChild(target);
    }
    Texture2D* brushPicture = stripedPicture(64, 255);
    Sprite* brush = Sprite::createWithTexture(brushPicture);
    brush->retain();
    presentedFrame();
    for (int stroke = 0; stroke < 6 && target; ++stroke) {
        if (pass == Pass::PaintedAndFlushed) {
            target->begin();
            brush->setPosition(40.f * float(stroke + 1), 200.f);
            brush->visitAlone(Renderer::instance());
            target->end();
            Renderer::instance().flush();
        } else if (pass == Pass::QueuedClear) {
            target->clear(0, 0, 0, 0);
        }
        presentedFrame();
    }
    const double held = allocatedMb();
    brush->release();
    brushPicture->release();
    for (Texture2D* t : pictures) t->release();
    // The next scene draws another picture, so the driver's last-bound texture is none of these.
    Scene* next = Scene::create();
    Texture2D* other = stripedPicture(32, 9);
    next->addChild(Sprite::createWithTexture(other));
    other->release();
    Director::getInstance()->replaceScene(next);
    settle();
    AutoreleasePool::instance().drain();
    settle();
    return held;
}

TEST_P(TargetPassMemoryTest, PicturesDrawnAroundATargetPassAreFreedWithTheirTextures) {
    if (!test::kGlibcHeap) GTEST_SKIP() << "needs glibc's own allocator";
    visitWithTargetPasses(Pass::None);  // the driver's own buffers, made at first use, stay
    const double before = allocatedMb();
    // The next scene's picture, and any texture the process keeps for good (a fade's white texel).
    const size_t texturesBefore = Texture2D::liveTextures();
    const double held = visitWithTargetPasses(GetParam());
    const double after = allocatedMb();
    // While shown, the four pictures and the target are there to see; afterwards nothing of
    // them is left (the driver's own buffers may shrink meanwhile, so both are measured).
    EXPECT_GT(held - after, 4.5) << "held " << held << " MB, then " << after;
    EXPECT_LT(after, before + 0.25) << "held " << held - before << " MB while shown";
    EXPECT_EQ(Texture2D::liveTextures(), texturesBefore);
}

// Shows four 1 MB pictures, then asks for the next scene to be made once this one has ended.
// Returns the allocated megabytes while they were shown and when the next scene was made.
std::pair<double, double> endSceneOfFourPictures() {
    Scene* scene = Scene::create();
    for (int i = 0; i < 4; ++i) {
        Texture2D* picture = stripedPicture(724, static_cast<unsigned char>(50 * i));
        Sprite* s = Sprite::createWithTexture(picture);
        picture->release();
        s->setPosition(100.f + 120.f * float(i), 500.f);
        scene->addChild(s);
    }
    Director::getInstance()->replaceScene(scene);
    settle();
    const double shown = allocatedMb();
    double whenMade = -1;
    Director::getInstance()->replaceSceneBuiltLater([&]() -> Scene* {
        whenMade = allocatedMb();
        return Scene::create();
    });
    settle();
    return {shown, whenMade};
}

TEST_F(TargetMemoryTest, AnEndedScenesPicturesAreFreedBeforeTheNextOneIsMade) {
    if (!test::kGlibcHeap) GTEST_SKIP() << "needs glibc's own allocator";
    endSceneOfFourPictures();  // the driver's own buffers, made at first use, stay
    const double before = allocatedMb();
    const auto [shown, whenMade] = endSceneOfFourPictures();
    ASSERT_GE(whenMade, 0) << "the next scene was not made";
    EXPECT_GT(shown, before + 3.5);
    // All four are gone, the last one drawn too (the driver kept it until it sampled another).
    EXPECT_LT(whenMade, before + 0.25) << "shown " << shown - before << " MB";
}

INSTANTIATE_TEST_SUITE_P(Passes, TargetPassMemoryTest, ::testing::Values(Pass::PaintedAndFlushed, Pass::QueuedClear),
                         [](const auto& info) {
                             return info.param == Pass::PaintedAndFlushed ? "PaintedAndFlushed" : "QueuedClear";
                         });

}  // namespace
