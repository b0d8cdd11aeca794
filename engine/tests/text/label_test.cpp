#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Trace.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

const char* kFont = "DejaVuSans.ttf";

// Reads RGBA pixels of a render texture (rows bottom first).
std::vector<unsigned char> readAll(RenderTexture* rt) {
    std::vector<unsigned char> px(size_t(rt->getPixelsWide()) * rt->getPixelsHigh() * 4);
    // A non-fatal check, because the ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_TRUE(rt->readPixels(0, 0, rt->getPixelsWide(), rt->getPixelsHigh(), px.data()));
    return px;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
        FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR);
        root = Node::create();
        // The extra reference keeps the root alive when a test drains the autorelease pool itself,
        // as the atlas sharing test does.
        root->retain();
        root->onEnter();
    }
    void TearDown() override {
        root->onExit();
        root->cleanup();
        root->release();
        // A sink set by a test may capture that test's local variables by reference, so it must
        // not outlive the test.
        Trace::resetSink();
        test::resetEngine();
        // Comes after the release and the pool drain: an atlas counts as unused once the labels
        // that hold it are gone.
        FontAtlasCache::instance().purgeUnused();
    }
    // A zero box means no fixed size, so the label fits its text. The root holds the label, and
    // tests use the bare pointer until the root drops its children.
    Label* make(const std::string& text, float size = 40, Size box = Size::ZERO,
                TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
        Label* l = Label::createWithTTF(text, kFont, size, box, h, v);
        root->addChild(l);
        return l;
    }
    // Box of a letter in the label's space.
    static Rect letterBox(Sprite* s) { return s->getBoundingBox(); }
    Node* root = nullptr;
};

// Indices count characters, blanks included: in "Hi yo!" the y is letter 3, not 2. Six characters
// with one space give five sprites, and both the space and an index out of range answer null.
TEST_F(LabelTest, LettersAreIndexedByCharacterAndBlanksHaveNone) {
    Label* l = make("Hi yo!");
    ASSERT_EQ(l->getStringLength(), 6);
    EXPECT_EQ(l->getDescriptionType(), std::string("Label"));
    EXPECT_EQ(l->getDescriptionText(), "Hi yo!");
    for (int i : {0, 1, 3, 4, 5}) {
        Sprite* s = l->getLetter(i);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->getParent(), l);
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_GT(s->getContentSize().width, 0);
    }
    EXPECT_EQ(l->getLetter(2), nullptr);  // the space
    EXPECT_EQ(l->getLetter(-1), nullptr);
    EXPECT_EQ(l->getLetter(6), nullptr);
    EXPECT_EQ(l->getChildrenCount(), 5u);
    // Letters run left to right along one baseline region.
    EXPECT_LT(l->getLetter(0)->getPositionX(), l->getLetter(1)->getPositionX());
    // Index 2 is the space and has no sprite, so the next letter to compare with is 3.
    EXPECT_LT(l->getLetter(1)->getPositionX(), l->getLetter(3)->getPositionX());
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, NewTextRebuildsLettersAndStopsTheirActions) {
    Label* l = make("AB");
    Sprite* old = l->getLetter(0);
    // Retained so that it can still be examined after the label lets go of it. It also keeps its
    // address from being reused, which would spoil the pointer comparison with the new letter
    // below.
    old->retain();
    old->runAction(ScaleTo::create(1.f, 2.f));
    ASSERT_EQ(old->getNumberOfRunningActions(), 1u);

    l->setString("AB");  // same text: nothing happens
    EXPECT_EQ(l->getLetter(0), old);
    EXPECT_EQ(old->getNumberOfRunningActions(), 1u);

    // Letters are not reused even where the text agrees: the first character is still A, yet its
    // sprite is a new one. The old sprite must leave the label with its action stopped, or the
    // action would go on running on a detached node.
    l->setString("ABC");
    EXPECT_EQ(l->getStringLength(), 3);
    EXPECT_NE(l->getLetter(0), old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(l->getChildrenCount(), 3u);
    old->release();
}

TEST_F(LabelTest, FixedBoxAlignsTheText) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    const Size box(300, 200);
    auto place = [&](TextHAlignment h, TextVAlignment v) {
        Label* l = make("H", 60, box, h, v);
        // With a fixed box the content size is the box, however small the text in it is.
        EXPECT_EQ(l->getContentSize(), box);
        return letterBox(l->getLetter(0));
    };
    Rect leftTop = place(TextHAlignment::LEFT, TextVAlignment::TOP);
    Rect rightBottom = place(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    Rect centre = place(TextHAlignment::CENTER, TextVAlignment::CENTER);
    // Left and right alignment touch opposite sides of the box (within the glyph's bearings).
    EXPECT_LT(leftTop.getMinX(), 10);
    // With y pointing up in a 300 x 200 box, the limits are: left edge below 10, right edge above
    // 290, top edge above 180, bottom edge below 20.
    EXPECT_GT(rightBottom.getMaxX(), box.width - 10);
    EXPECT_GT(leftTop.getMaxY(), box.height - 20);
    EXPECT_LT(rightBottom.getMinY(), 20);
    // Centred: the glyph's middle sits at the box's middle horizontally, and halfway between
    // its top- and bottom-aligned places vertically.
    EXPECT_NEAR(centre.getMidX(), box.width / 2, 1.0);
    // The box's own middle, y 100, would be the wrong target: a line also has room for descenders,
    // which an H doesn't use, so the letter sits off the middle of its line.
    EXPECT_NEAR(centre.getMidY(), (leftTop.getMidY() + rightBottom.getMidY()) / 2, 1.0);
}

TEST_F(LabelTest, FitsItsTextWithoutABoxAndStacksLines) {
    Label* one = make("Ab", 40);
    Label* two = make("Ab\nAb", 40);
    EXPECT_GT(one->getContentSize().width, 20);
    EXPECT_NEAR(two->getContentSize().width, one->getContentSize().width, 0.01);
    // Without a box the height is the line height times the number of lines, and the width is that
    // of the widest line.
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1.0);
    EXPECT_EQ(two->getLetter(2), nullptr);  // the line break
    // The line break takes index 2 like any other character, so the second line's A is letter 3.
    // It starts at the same x as letter 0 and lies lower, which means a smaller y.
    ASSERT_NE(two->getLetter(3), nullptr);
    EXPECT_NEAR(two->getLetter(3)->getPositionX(), two->getLetter(0)->getPositionX(), 0.01);
    EXPECT_LT(two->getLetter(3)->getPositionY(), two->getLetter(0)->getPositionY() - 30);
}

TEST_F(LabelTest, WidthWrapsAtSpaces) {
    Label* wide = make("abc abc", 40);
    Label* narrow = make("abc abc", 40);
    // Two words and a space fill the full width, so one word needs less than half of it. At 0.7 of
    // the width one word fits and two don't, which forces the break at the space.
    narrow->setWidth(wide->getContentSize().width * 0.7f);
    // The label takes on the width that was set, not the narrower width of its wrapped lines.
    EXPECT_NEAR(narrow->getContentSize().width, wide->getContentSize().width * 0.7f, 0.01);
    // Index 3 is the space, so letter 4 is the second word's a, now at the start of the second
    // line.
    EXPECT_NEAR(narrow->getLetter(4)->getPositionX(), narrow->getLetter(0)->getPositionX(), 0.01);
    EXPECT_LT(narrow->getLetter(4)->getPositionY(), narrow->getLetter(0)->getPositionY() - 30);
}

TEST_F(LabelTest, OutlineWidensByTwiceItsWidth) {
    Label* plain = make("Hello", 50);
    Label* outlined = make("Hello", 50);
    outlined->enableOutline(Color4B(0, 0, 255, 255), 4);
    // An outline of 4 adds 4 on either side, so 8 in width and 8 in height for the whole text, not
    // for each letter.
    EXPECT_NEAR(outlined->getContentSize().width - plain->getContentSize().width, 8, 0.01);
    EXPECT_NEAR(outlined->getContentSize().height - plain->getContentSize().height, 8, 0.01);
    // Each glyph picture grows by the outline on both sides (pixel rounding aside).
    EXPECT_NEAR(outlined->getLetter(0)->getContentSize().width - plain->getLetter(0)->getContentSize().width, 8, 1.5);
    outlined->disableEffect();
    // Exact equality: removing the effect has to bring back the plain layout with no remainder.
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, LettersFollowTheLabelsOpacityAndColour) {
    Label* l = make("ok");
    // Cascading is off, so the letters' displayed values below show that the label hands its look
    // on to them by itself.
    EXPECT_FALSE(l->isCascadeOpacityEnabled());
    l->setOpacity(100);
    l->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(l->getLetter(0)->getDisplayedOpacity(), 100);
    EXPECT_EQ(l->getLetter(1)->getDisplayedColor(), Color3B(255, 0, 0));
    l->setString("new");  // new letters start in the label's look
    EXPECT_EQ(l->getLetter(2)->getDisplayedOpacity(), 100);
}

TEST_F(LabelTest, MissingFontIsReportedOnceAndShowsNothing) {
    std::vector<std::string> errors;
    // Keeps errors alone, since other kinds of trace message may arrive in between.
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        if (kind == "error") errors.emplace_back(detail);
    });
    Label* a = Label::createWithTTF("abc", "no-such-font.ttf", 30);
    // A second label with the same missing font must add no second error. Creation still returns a
    // label, which keeps its text but has no letters and no size.
    Label* b = Label::createWithTTF("xyz", "no-such-font.ttf", 30);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no-such-font.ttf"), std::string::npos);
    EXPECT_EQ(a->getLetter(0), nullptr);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(a->getContentSize(), Size::ZERO);
    EXPECT_EQ(a->getString(), "abc");
}

TEST_F(LabelTest, SameLookSharesOneAtlasThatIsPurgedWhenUnused) {
    FontAtlasCache::instance().purgeUnused();
    // Counts are compared with this starting value, taken after a purge so that a leftover unused
    // atlas can't vanish midway and shift them.
    size_t before = FontAtlasCache::instance().count();
    Label* a = make("same", 33);
    Label* b = make("mesa", 33);
    EXPECT_EQ(FontAtlasCache::instance().count(), before + 1);
    EXPECT_EQ(a->getLetter(0)->getTexture(), b->getLetter(2)->getTexture());  // both 's'
    EXPECT_EQ(a->getLetter(0)->getTextureRect(), b->getLetter(2)->getTextureRect());
    // Colour is baked into the glyph pictures, so it is part of the look: b moves to an atlas of
    // its own while a keeps the first, which makes two.
    b->setTextColor(Color4B(255, 0, 0, 255));
    EXPECT_EQ(FontAtlasCache::instance().count(), before + 2);
    // The last label of a look takes its atlas with it, without waiting for a purge.
    b->setTextColor(Color4B(0, 255, 0, 255));
    // Still two: the red atlas had b as its one user and goes as the green one comes.
    EXPECT_EQ(FontAtlasCache::instance().count(), before + 2);
    root->removeAllChildren();
    // References waiting in the pool can keep removed labels alive, so it is drained before the
    // count. No purge is called here.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(FontAtlasCache::instance().count(), before);
}

TEST_F(LabelTest, PagesAreSizedToTheirGlyphsAndKeepThemWhenTheyGrow) {
    FontAtlasCache::instance().purgeUnused();
    // Ten big digits: one shelf of a page, not a whole square page.
    Label* digits = make("0123456789", 165);
    ASSERT_EQ(FontAtlasCache::instance().count(), 1u);
    const int W = 1100, H = 240;
    RenderTexture* rt = RenderTexture::create(W, H);
    ASSERT_NE(rt, nullptr);
    digits->setPosition(W / 2.f, H / 2.f);
    auto draw = [&] {
        rt->beginWithClear(0, 0, 0, 0);
        digits->visitAlone(Renderer::instance());
        rt->end();
        return readAll(rt);
    };
    std::vector<unsigned char> first = draw();
    Texture2D* page = digits->getLetter(0)->getTexture();
    ASSERT_NE(page, nullptr);
    const int side = page->getPixelsWide(), shelf = page->getPixelsHigh();
    EXPECT_LE(shelf, side / 2) << "a page " << side << " x " << shelf << " for one row of glyphs";
    // More glyphs of the same look make the page taller; the digits drawn before stay intact.
    Label* more = make("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 165);
    EXPECT_EQ(FontAtlasCache::instance().count(), 1u);
    EXPECT_EQ(more->getLetter(0)->getTexture()->getPixelsWide(), side);
    EXPECT_GT(page->getPixelsHigh(), shelf);
    std::vector<unsigned char> again = draw();
    EXPECT_EQ(first, again);
    size_t visible = 0;
    for (size_t i = 3; i < first.size(); i += 4) visible += first[i] > 128;
    EXPECT_GT(visible, 20000u);  // the digits are really there
    // One big glyph of a new look: a page about as wide as the glyph, not a whole side.
    Label* one = make("W", 200);
    const Texture2D* narrow = one->getLetter(0)->getTexture();
    EXPECT_LT(narrow->getPixelsWide(), 2 * int(one->getLetter(0)->getTextureRect().size.width));
    EXPECT_LE(narrow->getPixelsHigh(), 256);
}

// A large letter shown one at a time holds the letters it shows, not every letter it has shown:
// alone on its atlas, it starts the atlas afresh rather than grow it past a page's worth, and
// still draws each letter as a new label would. An atlas other labels share keeps its glyphs.
TEST_F(LabelTest, ALargeLetterShownOneAtATimeHoldsOnlyWhatItShows) {
    FontAtlasCache::instance().purgeUnused();
    const float size = 252;
    Label* big = make("A", size);
    FontAtlas* atlas = FontAtlasCache::instance().get(kFont, size, 0, Color4B::WHITE, Color4B::BLACK);
    ASSERT_NE(atlas, nullptr);
    const int W = 400, H = 400;
    RenderTexture* rt = RenderTexture::create(W, H);
    ASSERT_NE(rt, nullptr);
    rt->retain();  // over the drain below
    auto drawn = [&](Label* l) {
        l->setPosition(W / 2.f, H / 2.f);
        rt->beginWithClear(0, 0, 0, 0);
        l->visitAlone(Renderer::instance());
        rt->end();
        return readAll(rt);
    };
    for (char c = 'B'; c <= 'Z'; ++c) {
        big->setString(std::string(1, c));
        EXPECT_LE(atlas->getPageBytes(), 2 * FontAtlas::kFreshStartBytes) << "after " << c;
    }
    EXPECT_EQ(FontAtlasCache::instance().count(), 1u);
    const std::vector<unsigned char> shown = drawn(big);
    big->removeFromParent();
    AutoreleasePool::instance().drain();
    FontAtlasCache::instance().purgeUnused();
    Label* fresh = make("Z", size);
    EXPECT_EQ(shown, drawn(fresh));
    size_t visible = 0;
    for (size_t i = 3; i < shown.size(); i += 4) visible += shown[i] > 128;
    EXPECT_GT(visible, 5000u);  // the Z is really there
    // Shared with a second label, the atlas keeps what the first one shows and grows instead.
    Label* other = make("a", size);
    FontAtlas* shared = FontAtlasCache::instance().get(kFont, size, 0, Color4B::WHITE, Color4B::BLACK);
    Texture2D* zPage = fresh->getLetter(0)->getTexture();
    const Rect zRect = fresh->getLetter(0)->getTextureRect();
    for (char c = 'b'; c <= 'z'; ++c) other->setString(std::string(1, c));
    EXPECT_GT(shared->getPageBytes(), 2 * FontAtlas::kFreshStartBytes);
    EXPECT_EQ(fresh->getLetter(0)->getTexture(), zPage);
    EXPECT_EQ(fresh->getLetter(0)->getTextureRect(), zRect);
    EXPECT_EQ(drawn(fresh), shown);
    rt->release();
}

TEST_F(LabelTest, DrawsColouredTextAndOutlineInsideItsBox) {
    const int W = 320, H = 160;
    RenderTexture* rt = RenderTexture::create(W, H);
    ASSERT_NE(rt, nullptr);
    Label* l = Label::createWithTTF("HI", kFont, 80);
    l->setTextColor(Color4B(255, 0, 0, 255));
    l->enableOutline(Color4B(0, 0, 255, 255), 4);
    // The label has no parent, so its position and bounding box are already in the render
    // texture's coordinates.
    l->setPosition(W / 2.f, H / 2.f);
    rt->beginWithClear(0, 0, 0, 0);
    l->visitAlone(Renderer::instance());
    rt->end();
    std::vector<unsigned char> px = readAll(rt);

    Rect box = l->getBoundingBox();
    int red = 0, blue = 0, outside = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const unsigned char* p = &px[(size_t(y) * W + x) * 4];
            // Faint edge pixels are skipped, so smoothing at the rim counts neither as colour nor
            // as lying outside the box.
            if (p[3] < 128) continue;
            bool inBox = box.containsPoint(Vec2(x + 0.5f, y + 0.5f));
            if (!inBox) ++outside;
            if (p[0] > 200 && p[1] < 40 && p[2] < 40) ++red;
            if (p[2] > 200 && p[0] < 40 && p[1] < 40) ++blue;
        }
    }
    EXPECT_GT(red, 500);   // the strokes of H and I
    EXPECT_GT(blue, 300);  // the outline around them
    EXPECT_EQ(outside, 0);
    // The middle of the I's stem (letter 1) is text colour.
    Vec2 c = l->getLetter(1)->getPosition() - l->getAnchorPointInPoints() + l->getPosition();
    const unsigned char* mid = &px[(size_t(c.y) * W + size_t(c.x)) * 4];
    EXPECT_GT(mid[0], 200);
    EXPECT_LT(mid[2], 40);
}

}  // namespace
