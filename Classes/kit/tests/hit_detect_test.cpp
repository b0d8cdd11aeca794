// The pixel hit test: transparent and opaque pixels of small fixture pictures, poses that must
// not matter, the sprite's geometry afterwards, the shared target, and the assertion texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/kit/HitDetectHelper.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/ShellTest.h"

namespace {

namespace fs = std::filesystem;

// The fixtures are drawn here, not shipped with the game's pictures.
// "Test_HitCorner.png": 64 x 64 opaque red, its bottom-left 16 x 16 corner fully transparent.
// "Test_HitBlack.png": 32 x 32 opaque black. An integral point reads exactly that texel;
// between texels the filtered blend counts as a hit as soon as it has any coverage.
void writeFixture(const fs::path& path, int side, int clearCorner, unsigned char red) {
    // Four bytes per pixel in the order red, green, blue, alpha, rows stored from the top down.
    std::vector<unsigned char> px(size_t(side) * size_t(side) * 4);
    for (int row = 0; row < side; ++row)  // row 0 is the top; the corner is at the bottom-left
        for (int x = 0; x < side; ++x) {
            unsigned char* p = &px[(size_t(row) * size_t(side) + size_t(x)) * 4];
            // With side 64 and clearCorner 16 this clears x 0..15 in rows 48..63. With clearCorner
            // 0 no x is below 0, so the whole picture stays opaque.
            const bool clear = x < clearCorner && row >= side - clearCorner;
            // Clear pixels keep their red value, so alpha alone tells them from the opaque ones.
            p[0] = red, p[1] = 0, p[2] = 0, p[3] = clear ? 0 : 255;
        }
    // ASSERT_ macros return from the enclosing function without a value, so this helper has to
    // return void.
    ASSERT_TRUE(eng::Image::savePng(path.string(), side, side, px.data())) << path;
}

// Each test starts with a fresh scene holding one layer and both fixture sprites. The pictures are
// written to a temporary folder that is added to the search paths, so the sprites can be created
// by bare file name; TearDown takes both away again.
class HitDetect : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launch(640, 1136, false);
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        fixtures = fs::temp_directory_path() / ("toyphone-hit-" + std::to_string(::getpid()));
        fs::create_directories(fixtures);
        writeFixture(fixtures / "Test_HitCorner.png", 64, 16, 255);
        writeFixture(fixtures / "Test_HitBlack.png", 32, 0, 0);
        auto& files = eng::FileUtils::instance();
        // The old list is kept so TearDown can put it back, since the FileUtils instance outlives
        // the test. The fixture folder has to be in the list before add() creates the first
        // sprite.
        savedPaths = files.getSearchPaths();
        std::vector<std::string> paths = savedPaths;
        paths.push_back(fixtures.string());
        files.setSearchPaths(paths);
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
        harness->frames(1);
        corner = add("Test_HitCorner.png", 200, 300);
        black = add("Test_HitBlack.png", 450, 700);
    }
    eng::Sprite* add(const char* file, float x, float y) {
        eng::Sprite* s = eng::Sprite::create(file);
        EXPECT_NE(s, nullptr) << file;
        s->setPosition(x, y);
        layer->addChild(s);
        return s;
    }
    // Counts the matching log lines from index `from` onwards. Callers take out().size() just
    // before the step they check, so assertions logged earlier don't count.
    int asserts(const std::string& text, size_t from) const {
        int n = 0;
        for (size_t i = from; i < out().size(); ++i)
            if (out()[i].find("log Assert failed: getPixelValue: " + text) != std::string::npos) ++n;
        return n;
    }

    void TearDown() override {
        ShellTest::TearDown();
        eng::FileUtils::instance().setSearchPaths(savedPaths);
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(fixtures, ec);
    }

    fs::path fixtures;
    std::vector<std::string> savedPaths;
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
    eng::Sprite* corner = nullptr;
    eng::Sprite* black = nullptr;
};

// x and y are in the sprite's own space, measured from its bottom-left corner with y upwards, so
// the sprite's place in the scene doesn't matter. `where` only labels a failure.
struct PointCase {
    float x, y;
    bool hit;
    const char* where;
};

// The clear area covers 0..15 on both axes, so (15, 15) misses while (16, 8) and (8, 16), one
// pixel further on, hit. The last four points lie outside the 64 x 64 picture, one beyond each
// side.
const PointCase kCornerCases[] = {
    {8, 8, false, "inside the transparent corner"},
    {0, 0, false, "the corner's first pixel"},
    {15, 15, false, "the corner's last pixel"},
    {16, 8, true, "first pixel right of the corner"},
    {8, 16, true, "first pixel above the corner"},
    {15, 40, true, "opaque pixel above the corner's column"},
    {40, 40, true, "middle of the opaque part"},
    {8, 56, true, "top-left"},
    {63, 63, true, "top-right pixel"},
    {0, 63, true, "top-left pixel"},
    {-4, 30, false, "left of the picture"},
    {70, 30, false, "right of the picture"},
    {30, -3, false, "below the picture"},
    {30, 66, false, "above the picture"},
};

TEST_F(HitDetect, TransparentCornerMissesAndOpaquePartsHit) {
    for (const PointCase& c : kCornerCases)
        EXPECT_EQ(HitDetectHelper::hitTest(corner, eng::Vec2(c.x, c.y)), c.hit)
            << c.where << " (" << c.x << "," << c.y << ")";
}

TEST_F(HitDetect, ReadsTheSpritesOwnPixel) {
    ASSERT_TRUE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
    // The shared node keeps the pixel read by the latest hit test, with channels 0 to 3 as red,
    // green, blue and alpha.
    auto* node = HitDetectHelper::helperNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getPixelRead());
    EXPECT_EQ(node->getPixelValue(0), 255);
    EXPECT_EQ(node->getPixelValue(1), 0);
    EXPECT_EQ(node->getPixelValue(2), 0);
    EXPECT_EQ(node->getPixelValue(3), 255);

    // Black but opaque counts: only the alpha channel is non-zero.
    ASSERT_TRUE(HitDetectHelper::hitTest(black, eng::Vec2(16, 16)));
    // The same node pointer now gives the black sprite's pixel, as each completed read replaces
    // the one before.
    EXPECT_EQ(node->getPixelValue(0), 0);
    EXPECT_EQ(node->getPixelValue(1), 0);
    EXPECT_EQ(node->getPixelValue(2), 0);
    EXPECT_EQ(node->getPixelValue(3), 255);
    EXPECT_FALSE(HitDetectHelper::hitTest(black, eng::Vec2(33, 16)));

    // Tint and opacity apply: a half-transparent red still hits, with its reduced alpha.
    corner->setOpacity(128);
    ASSERT_TRUE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
    // The texel's alpha of 255 scaled by 128/255 gives 128, which is still above zero and so a
    // hit.
    EXPECT_EQ(node->getPixelValue(3), 128);
    EXPECT_FALSE(HitDetectHelper::hitTest(corner, eng::Vec2(8, 8)));
}

TEST_F(HitDetect, RotationAndSkewAreIgnoredAndGeometryIsRestored) {
    corner->setAnchorPoint(eng::Vec2(0.25f, 0.75f));
    corner->setRotationSkewX(90);
    corner->setRotationSkewY(37);
    corner->setSkewX(20);
    corner->setSkewY(-11);
    // Taken after the pose is set and before the first hit test, so the later comparisons are
    // against the turned and skewed sprite.
    const eng::Vec2 position = corner->getPosition();
    const eng::Rect box = corner->getBoundingBox();
    for (const PointCase& c : kCornerCases) {
        EXPECT_EQ(HitDetectHelper::hitTest(corner, eng::Vec2(c.x, c.y)), c.hit) << c.where;
        // Exact comparison, not a tolerance: the values have to be put back as they were. Checking
        // after every point also covers the misses, including those outside the picture.
        EXPECT_EQ(corner->getPosition().x, position.x);
        EXPECT_EQ(corner->getPosition().y, position.y);
        EXPECT_EQ(corner->getAnchorPoint().x, 0.25f);
        EXPECT_EQ(corner->getAnchorPoint().y, 0.75f);
        EXPECT_EQ(corner->getRotationSkewX(), 90);
        EXPECT_EQ(corner->getRotationSkewY(), 37);
        EXPECT_EQ(corner->getSkewX(), 20);
        EXPECT_EQ(corner->getSkewY(), -11);
    }
    // The box is compared once after all 14 hit tests, so a small drift adding up from call to
    // call would show too.
    const eng::Rect after = corner->getBoundingBox();
    EXPECT_EQ(after.origin.x, box.origin.x);
    EXPECT_EQ(after.origin.y, box.origin.y);
    EXPECT_EQ(after.size.width, box.size.width);
    EXPECT_EQ(after.size.height, box.size.height);
}

TEST_F(HitDetect, WorldTouchConvertedIntoAnOffsetParent) {
    // How the scenes call it: a world touch converted into the sprite's node space, the
    // sprite inside a moved parent.
    layer->setPosition(37, -52);
    corner->setRotation(30);
    // Converting to world space and back should return (48, 48) and (6, 6) apart from rounding.
    // Both points lie well away from the corner's edge at 16, so rounding can't change the result.
    const eng::Vec2 opaqueWorld = corner->convertToWorldSpace(eng::Vec2(48, 48));
    const eng::Vec2 cornerWorld = corner->convertToWorldSpace(eng::Vec2(6, 6));
    EXPECT_TRUE(HitDetectHelper::hitTest(corner, corner->convertToNodeSpace(opaqueWorld)));
    EXPECT_FALSE(HitDetectHelper::hitTest(corner, corner->convertToNodeSpace(cornerWorld)));
    // The scene still draws after the tests (the target's state is undone).
    harness->frames(1);
    EXPECT_TRUE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
}

TEST_F(HitDetect, InvisibleSpriteNeverHits) {
    corner->setVisible(false);
    EXPECT_FALSE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
    // The same point hits once the sprite is visible again, which shows that visibility alone
    // caused the miss.
    corner->setVisible(true);
    EXPECT_TRUE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
}

TEST_F(HitDetect, SharedTargetAndNodeAreMadeOnceAndReused) {
    // A hit test runs first so that the target and the node have been used before their pointers
    // are taken.
    ASSERT_TRUE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
    eng::RenderTexture* target = HitDetectHelper::sharedRenderTexture();
    HitDetectHelper::HitDetectHelperNode* node = HitDetectHelper::helperNode();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(node, nullptr);
    // The target is a single pixel and the node reads it at (0, 0), although the point asked about
    // was (40, 40).
    EXPECT_EQ(target->getPixelsWide(), 1);
    EXPECT_EQ(target->getPixelsHigh(), 1);
    EXPECT_EQ(node->getPixelPoint().x, 0);
    EXPECT_EQ(node->getPixelPoint().y, 0);

    // Another scene later in the process reuses both.
    eng::Scene* other = eng::Scene::create();
    eng::Sprite* s = eng::Sprite::create("Test_HitBlack.png");
    s->setPosition(100, 100);
    other->addChild(s);
    eng::Director::getInstance()->replaceScene(other);
    harness->frames(2);
    // This picture has no clear corner, so (3, 3) hits here while it would miss on the other
    // fixture.
    EXPECT_TRUE(HitDetectHelper::hitTest(s, eng::Vec2(3, 3)));
    EXPECT_EQ(HitDetectHelper::sharedRenderTexture(), target);
    EXPECT_EQ(HitDetectHelper::helperNode(), node);
}

TEST_F(HitDetect, PixelValueAssertions) {
    // A node of its own, apart from the shared one, so its read flag starts out false whatever the
    // earlier hit tests did.
    auto* node = HitDetectHelper::HitDetectHelperNode::create(eng::Vec2(0, 0));
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->getPixelRead());
    size_t from = out().size();
    // Asking before a read logs the assertion and still returns 0, so the test can go on.
    EXPECT_EQ(node->getPixelValue(0), 0);
    EXPECT_EQ(asserts("Pixel not read yet.", from), 1);

    // Setting the flag by hand stands for a finished read. Nothing is drawn, so the loop below
    // checks the log and not the values.
    node->setPixelRead(true);
    from = out().size();
    for (unsigned i = 0; i <= 3; ++i) node->getPixelValue(i);
    EXPECT_EQ(asserts("Pixel not read yet.", from), 0);
    EXPECT_EQ(asserts("Out of bounds.", from), 0);
    // Channels run from 0 to 3, so 4 is the first index out of range.
    EXPECT_EQ(node->getPixelValue(4), 0);
    EXPECT_EQ(asserts("Out of bounds.", from), 1);

    node->reset();
    EXPECT_FALSE(node->getPixelRead());
}

TEST_F(HitDetect, ReadThatNeverRanIsReportedPerChannelAndMisses) {
    // This leaves an opaque pixel in the shared node. The miss below therefore also shows that an
    // old result isn't taken for a new one.
    ASSERT_TRUE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
    // A helper that is not drawn queues no read command.
    HitDetectHelper::helperNode()->setVisible(false);
    size_t from = out().size();
    EXPECT_FALSE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
    // The node is shared across scenes, so leaving it hidden would make later hit tests miss as
    // well.
    HitDetectHelper::helperNode()->setVisible(true);
    // One line for each of the four channels asked for.
    EXPECT_EQ(asserts("Pixel not read yet.", from), 4);
    EXPECT_TRUE(HitDetectHelper::hitTest(corner, eng::Vec2(40, 40)));
}

}  // namespace
