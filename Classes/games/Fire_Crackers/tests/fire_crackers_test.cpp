// The fireworks: rockets start below the screen with a burning fuse, point along their slanted
// paths and are gone when they arrive; a touch bursts the newest rocket under it with a bang,
// a burst in a drawn spark colour and its removal; the opaque part of the top bar shields
// the rockets; out of reach above y 1100.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "Classes/games/Fire_Crackers/Fire_Crackers.h"
#include "engine/render/Image.h"
#include "support/RisingGameTest.h"

namespace {

class Fireworks : public RisingGameTest {
protected:
    Fire_Crackers* open(unsigned long long seed = 1) {
        GameSceneTest::open("Fire_Crackers", seed);
        return layer<Fire_Crackers>();
    }
    static std::vector<eng::Sprite*> rockets(const Fire_Crackers* v) { return objects(v, "Crackers_"); }
    int bursts() {
        int n = 0;
        for (int k = 1; k <= 4; ++k) n += int(plays("Crackers_" + std::to_string(k) + ".mp3").size());
        return n;
    }
};

TEST_F(Fireworks, ARocketStartsBelowTheScreenWithItsFuseAndPointsAlongItsPath) {
    for (unsigned long long seed : {1ull, 6ull, 30ull}) {
        SCOPED_TRACE(seed);
        Fire_Crackers* v = open(seed);
        eng::Sprite* r = withTag(rockets(v), 1);
        ASSERT_NE(r, nullptr);
        const int k = std::atoi(r->getFileName().c_str() + 9) - 1;
        EXPECT_EQ(r->getOpacity(), 254 - k);
        EXPECT_FLOAT_EQ(r->getAnchorPoint().y, 0.1f);
        std::vector<eng::ParticleSystem*> fuse = effects(r, "Crecker_fiar.plist");
        ASSERT_EQ(fuse.size(), 1u);
        EXPECT_FLOAT_EQ(fuse[0]->getPositionX(), 32.f);
        EXPECT_FLOAT_EQ(fuse[0]->getPositionY(), 108.f);
        EXPECT_EQ(fuse[0]->getPositionType(), eng::ParticleSystem::PositionType::GROUPED);
        EXPECT_TRUE(fuse[0]->isActive());
        // The fuse point lies on the picture.
        EXPECT_LT(32.f, r->getContentSize().width);
        EXPECT_LT(108.f, r->getContentSize().height);

        // The logged angle gives the rotation; after a while the rocket has moved along it.
        std::vector<std::string> angles = find("log angle....", opened);
        ASSERT_FALSE(angles.empty());
        const double a = std::atof(angles[0].substr(angles[0].find("....") + 4).c_str());
        EXPECT_NEAR(r->getRotation(), 90 - a * 57.29578, 0.01);
        const eng::Vec2 start = r->getPosition();
        EXPECT_GT(start.y, -220.f);
        EXPECT_GE(start.x, 100.f);
        EXPECT_LT(start.x, 630.f);
        wait(1.0);
        const eng::Vec2 later = r->getPosition();
        EXPECT_NEAR(std::atan2(later.y - start.y, later.x - start.x), a, 0.01);
        // Arrived after at most 3.5 s, and gone with its fuse.
        until(3.6);
        EXPECT_EQ(withTag(rockets(v), 1), nullptr);
    }
}

TEST_F(Fireworks, RocketsKeepComingAndNoneOutlivesItsFlight) {
    Fire_Crackers* v = open(12);
    std::set<int> seen;
    std::map<int, double> born;
    while (now() < opened + 10) {
        harness->frames(1);
        for (eng::Sprite* r : rockets(v)) {
            if (seen.insert(r->getTag()).second) born[r->getTag()] = now();
            EXPECT_LE(now() - born[r->getTag()], 3.5 + 0.05) << "tag " << r->getTag();
        }
    }
    // One every 0.4 to 0.9 s: 11 to 26 in 10 s.
    EXPECT_GE(seen.size(), 11u);
    EXPECT_LE(seen.size(), 27u);
}

TEST_F(Fireworks, ATouchBurstsTheRocketWithABangSparksOfADrawnColourAndRemovesIt) {
    std::set<std::string> colours;
    for (unsigned long long seed : {2ull, 9ull, 14ull, 27ull, 33ull, 51ull}) {
        SCOPED_TRACE(seed);
        Fire_Crackers* v = open(seed);
        until(1.0);
        eng::Sprite* r = withTag(rockets(v), 1);
        ASSERT_NE(r, nullptr);
        place(r, eng::Vec2(320, 400));
        const eng::Rect box = r->getBoundingBox();
        const float touchedY = box.origin.y + box.size.height / 2;
        tapMiddle(r);
        EXPECT_EQ(bursts(), 1);
        std::vector<eng::ParticleSystem*> sparks;
        for (int k = 1; k <= 4; ++k)
            for (eng::ParticleSystem* p : effects(v, "Cracker_Bls_" + std::to_string(k) + ".plist")) sparks.push_back(p);
        ASSERT_EQ(sparks.size(), 1u);
        const eng::Color4F c = sparks[0]->getStartColor();
        bool listed = false;
        for (const eng::Color3B& s : Fire_Crackers::kSparkColours) {
            const eng::Color4F want(s, 1.f);
            listed = listed || (c.r == want.r && c.g == want.g && c.b == want.b);
        }
        EXPECT_TRUE(listed);
        EXPECT_EQ(c.a, 1.f);
        EXPECT_EQ(sparks[0]->getEndColor().r, c.r);
        EXPECT_EQ(sparks[0]->getEndColor().a, 1.f);
        colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        EXPECT_EQ(r->getOpacity(), 240);
        // The burst moves 30 down from the touch in 0.2 s; the rocket and its endless fuse go.
        wait(0.25);
        EXPECT_NEAR(sparks[0]->getPositionY(), touchedY - 30, 0.5f);
        EXPECT_EQ(withTag(rockets(v), 1), nullptr);
    }
    EXPECT_GE(colours.size(), 2u);  // the colour is drawn, not tied to the picture
}

TEST_F(Fireworks, OverlappingRocketsGiveTheNewestAndAbove1100IsOutOfReach) {
    Fire_Crackers* v = open(3);
    until(1.5);
    std::vector<eng::Sprite*> all = rockets(v);
    ASSERT_GE(all.size(), 2u);
    eng::Sprite* older = withTag(all, 1);
    eng::Sprite* newer = withTag(all, 2);
    place(older, eng::Vec2(300, 500));
    place(newer, eng::Vec2(300, 500));
    tapMiddle(older);
    EXPECT_EQ(newer->getOpacity(), 240);
    EXPECT_NE(older->getOpacity(), 240);

    place(older, eng::Vec2(500, 1101));
    tap(500, 1101 + 30);
    EXPECT_EQ(bursts(), 1);
    place(older, eng::Vec2(500, 800));  // anchor at 800 but touched where its top reaches
    tap(500, 800 + 150);
    EXPECT_EQ(bursts(), 2);
}

TEST_F(Fireworks, TheOpaqueTopBarShieldsARocketItsTransparentPartDoesNot) {
    // Pick one opaque and one transparent row of the bar's picture in column 314, from the file.
    std::ifstream in(std::string(TOYPHONE_ASSET_DIR) + "/Phone_Top_blue.png", std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image bar;
    ASSERT_TRUE(bar.initWithPngData(png.data(), png.size()));
    const int column = bar.width() / 2;
    auto alphaAt = [&](int row) { return bar.pixels()[size_t((row * bar.width() + column) * 4 + 3)]; };
    int opaqueRow = -1, clearRow = -1;
    for (int row = 0; row < bar.height(); ++row) {
        if (alphaAt(row) == 255 && opaqueRow < 0 && row > bar.height() / 4) opaqueRow = row;
        if (alphaAt(row) == 0) clearRow = row;
    }
    ASSERT_GE(opaqueRow, 0);
    ASSERT_GE(clearRow, 0);
    // The bar is centred at (320, 1021.91), rows counted from its top.
    const float left = 320 - bar.width() / 2.f, top = 1021.91f + bar.height() / 2.f;
    const float x = left + column + 0.5f;
    struct Case {
        int row;
        int bursts;
    };
    for (const Case& c : {Case{opaqueRow, 0}, Case{clearRow, 1}}) {
        SCOPED_TRACE(c.row);
        Fire_Crackers* v = open(4);
        const float y = top - c.row - 0.5f;
        eng::Sprite* r = withTag(rockets(v), 1);
        place(r, eng::Vec2(x, y - 60));  // its box covers the point, its anchor below 1100
        ASSERT_TRUE(r->getBoundingBox().containsPoint(eng::Vec2(x, y)));
        tap(x, y);
        EXPECT_EQ(bursts(), c.bursts);
    }
}

TEST_F(Fireworks, NodeCountStaysBoundedOverLongPlayWithFrequentTouches) {
    // Burst rockets used to stay at scale 0 with their endless fuses running.
    Fire_Crackers* v = open(13);
    std::mt19937 pick(5);
    int peak = 0, early = 0;
    for (double t = 0.3; t <= 45; t += 0.3) {
        until(t);
        std::vector<eng::Sprite*> all = rockets(v);
        if (!all.empty()) {
            eng::Sprite* target = all[pick() % all.size()];
            const eng::Rect box = target->getBoundingBox();
            const float y = std::min(std::max(box.getMinY() + box.size.height / 2, 20.f), 940.f);
            tap(box.origin.x + box.size.width / 2, y);
        }
        peak = std::max(peak, countNodes(v));
        if (early == 0 && t >= 15) early = countNodes(v);
    }
    EXPECT_GT(bursts(), 40);
    EXPECT_LE(countNodes(v), early + 30);
    EXPECT_LE(peak, 60);
}

}  // namespace
