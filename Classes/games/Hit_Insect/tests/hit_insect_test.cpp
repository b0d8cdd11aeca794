// The insect tap: the crowd (start, rate, paths from the random draws, lifetime), insects
// built from their parts with their animations, squash and flee, taps that do nothing, the
// squashed insect removed at once, long play keeping only live insects, back button and key.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Classes/games/Hit_Insect/Hit_Insect.h"
#include "engine/core/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GameSceneTest.h"

namespace {

constexpr float kPi = 3.1415f;

struct Leg {
    float x, y;
};
struct Head {
    int part;
    float x, y;
    bool flipped;
};
struct Shape {
    Leg legs[6];
    std::vector<Head> head;
    float step, angle;
};

// Part positions, flips and wriggles per type, as the scene must build them.
const Shape kShapes[5] = {
    {{{18.19f, 40.44f}, {19.89f, 56.69f}, {19.04f, 79.78f}, {100.96f, 41.3f}, {100.96f, 57.55f}, {96.69f, 78.07f}},
     {{5, 60.85f, 60.32f, false},
      {6, 56.59f, 113.13f, false},
      {7, 56.59f, 111.42f, false},
      {8, 60, 115.69f, false},
      {9, 47.2f, 109.71f, false},
      {10, 48.05f, 109.06f, false},
      {9, 72.8f, 108.85f, false},
      {10, 73.65f, 109.06f, false}},
     0.05f,
     5},
    {{{27.28f, 24.17f}, {12.77f, 52.39f}, {27.28f, 99.42f}, {83.6f, 21.6f}, {98.11f, 50.68f}, {83.6f, 98.56f}},
     {{5, 57.15f, 68.5f, false},
      {6, 42.64f, 110.53f, false},
      {7, 42.64f, 111.39f, false},
      {6, 69.95f, 113.1f, false},
      {7, 71.65f, 111.39f, false}},
     0.05f,
     5},
    {{{22.54f, 41.26f}, {19.12f, 62.64f}, {25.1f, 83.16f}, {113.84f, 40.41f}, {110.43f, 60.07f}, {109.58f, 81.45f}},
     {{5, 64.35f, 84.02f, false},
      {6, 54.11f, 129.34f, false},
      {7, 52.4f, 128.48f, false},
      {6, 76.3f, 129.34f, true},
      {7, 77.15f, 129.34f, true}},
     0.05f,
     5},
    {{{28.9f, 28.68f}, {20.36f, 53.47f}, {22.07f, 85.11f}, {111.67f, 28.68f}, {126.18f, 52.62f}, {116.79f, 86.82f}},
     {{5, 71.56f, 77.42f, false},
      {6, 60.47f, 128.72f, false},
      {7, 60.47f, 128.72f, false},
      {6, 83.51f, 128.72f, true},
      {7, 83.51f, 128.72f, true}},
     0.07f,
     5},
    {{{25.42f, 24.95f}, {15.18f, 50.6f}, {21.16f, 85.66f}, {111.61f, 27.51f}, {123.56f, 50.6f}, {116.73f, 85.66f}},
     {{5, 69.8f, 79.67f, false},
      {6, 62.97f, 120.72f, false},
      {7, 62.97f, 120.72f, false},
      {6, 79.18f, 121.57f, true},
      {7, 79.18f, 121.57f, true}},
     0.05f,
     8},
};
const float kLegAnchors[6][2] = {{0.8f, 0.5f}, {0.8f, 0.35f}, {0.8f, 0.35f}, {0.2f, 0.5f}, {0.2f, 0.35f}, {0.2f, 0.35f}};

std::string partName(int type, int part) {
    char b[48];
    std::snprintf(b, sizeof b, "Insect%d_Part%d.png", type, part);
    return b;
}

int typeOfBody(const eng::Sprite* s) {
    int t = 0, p = 0;
    if (std::sscanf(s->getFileName().c_str(), "Insect%d_Part%d.png", &t, &p) == 2 && p == 1) return t;
    return 0;
}

float facingModel(eng::Vec2 from, eng::Vec2 to) {
    return float(std::atan2(to.x - from.x, to.y - from.y) * 180 / kPi);
}

// The path draws of one insect, in the order the scene takes them.
struct PathModel {
    int type;
    float scale, duration;
    eng::Vec2 start, end;
};
PathModel drawPath() {
    PathModel m;
    m.type = int(eng::Random::next() % 5) + 1;
    m.scale = 0.65f + 0.35f * float(double(eng::Random::next()) / 4294967295.0);
    for (int i = 0; i < 4; ++i) eng::Random::next();
    m.duration = 8 + 4 * float(double(eng::Random::next()) / 4294967296.0);
    const bool side = eng::Random::next() & 1u;
    const unsigned c = eng::Random::next() % 3;
    float u[5];
    for (int i = 1; i <= 4; ++i) u[i] = float(double(eng::Random::next()) / 4294967296.0);
    if (!side) {
        eng::Vec2 left(-70 - 30 * u[1], 850 - 750 * u[2]), right(900 + 50 * u[3], 850 - 750 * u[4]);
        m.start = c == 0 ? right : left;
        m.end = c == 0 ? left : right;
    } else if (c == 0) {
        m.start = {-50 + 950 * u[1], 1000 + 100 * u[2]};
        m.end = {50 + 800 * u[3], -100 - 100 * u[4]};
    } else {
        m.start = {-50 + 950 * u[3], -100 - 100 * u[4]};
        m.end = {-40 + 920 * u[1], 1000 + 100 * u[2]};
    }
    return m;
}

class HitInsect : public GameSceneTest {
protected:
    void open(unsigned long long seed = 1) { GameSceneTest::open("Hit_Insect", seed); }
    // Opens the scene with the random source set to `seed` just before, so a model can
    // replay the scene's draws.
    void openReseeded(unsigned long long seed) {
        startFresh(seed);
        eng::Random::seed(seed);
        opened = harness->time();
        run("scene Hit_Insect");
        harness->frames(1);
    }

    Hit_Insect* game() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (eng::Node* n : scene->getChildren())
            if (auto* g = dynamic_cast<Hit_Insect*>(n)) return g;
        return nullptr;
    }
    // Live insect bodies, oldest first.
    std::vector<eng::Sprite*> insects() {
        std::vector<eng::Sprite*> r;
        Hit_Insect* g = game();
        if (!g) return r;
        for (eng::Node* n : g->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(n); s && n->getTag() >= Hit_Insect::kFirstTag && typeOfBody(s))
                r.push_back(s);
        std::sort(r.begin(), r.end(), [](auto* a, auto* b) { return a->getTag() < b->getTag(); });
        return r;
    }
    eng::Sprite* byTag(int tag) {
        for (eng::Sprite* s : insects())
            if (s->getTag() == tag) return s;
        return nullptr;
    }
    std::vector<eng::Sprite*> layerSprites(const std::string& file) {
        std::vector<eng::Sprite*> r;
        for (eng::Node* n : game()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getFileName() == file) r.push_back(s);
        return r;
    }
    // Clears the ground: every insect but `keep` goes, the kept ones stand still at the points.
    void pin(const std::vector<eng::Sprite*>& keep, const std::vector<eng::Vec2>& at) {
        for (eng::Sprite* s : insects())
            if (std::find(keep.begin(), keep.end(), s) == keep.end()) s->removeFromParent();
        for (size_t i = 0; i < keep.size(); ++i) {
            keep[i]->stopAllActions();
            keep[i]->setPosition(at[i]);
        }
    }
    size_t squashSounds(double after) { return find("audio effect play \"Insect_", after).size(); }
};

TEST_F(HitInsect, StartsWithFourInsectsThenOneEvery0_3sFrom0_5s) {
    open(3);
    std::vector<eng::Sprite*> first = insects();
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(first[size_t(i)]->getTag(), 101 + i);

    // Garden below, insects over it at z 0, the frame above them.
    std::vector<eng::Node*> kids = game()->getChildren();
    auto* bg = dynamic_cast<eng::Sprite*>(kids.front());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getFileName().rfind("Insect_Bg_", 0), 0u) << bg->getFileName();
    EXPECT_FLOAT_EQ(bg->getPositionY(), 548);
    for (eng::Sprite* s : first) EXPECT_EQ(s->getLocalZOrder(), 0);
    EXPECT_EQ(layerSprites("Phone_Top_blue.png").at(0)->getLocalZOrder(), 3);
    EXPECT_EQ(layerSprites("Phone_Frame.png").at(0)->getLocalZOrder(), 3);
    EXPECT_EQ(layerSprites("Phone_Top_Back.png").at(0)->getLocalZOrder(), 3);
    EXPECT_EQ(layerSprites("Main_Phone_1.png").at(0)->getLocalZOrder(), 4);
    EXPECT_TRUE(layerSprites("Phone_SCREEN.png").empty());

    struct Row {
        double at;
        int count;
    };
    for (Row r : {Row{0.47, 4}, Row{0.52, 5}, Row{0.77, 5}, Row{0.82, 6}, Row{0.5 + 0.3 * 10 + 0.02, 15}}) {
        waitUntil(opened + r.at);
        EXPECT_EQ(insects().size(), size_t(r.count)) << "at " << r.at;
        EXPECT_EQ(insects().back()->getTag(), 100 + r.count) << "at " << r.at;
    }
}

TEST_F(HitInsect, PathsTypesAndScalesFollowTheRandomDraws) {
    for (unsigned long long seed : {3ull, 4ull, 9ull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::Random::seed(seed);
        const int bgNumber = int(eng::Random::next() % 5) + 1;
        std::vector<PathModel> models;
        for (int i = 0; i < 4; ++i) models.push_back(drawPath());

        openReseeded(seed);
        char bg[32];
        std::snprintf(bg, sizeof bg, "Insect_Bg_%d.png", bgNumber);
        EXPECT_EQ(layerSprites(bg).size(), 1u);

        std::vector<eng::Sprite*> all = insects();
        ASSERT_EQ(all.size(), 4u);
        std::vector<eng::Vec2> early;
        for (int i = 0; i < 4; ++i) {
            const PathModel& m = models[size_t(i)];
            eng::Sprite* s = all[size_t(i)];
            SCOPED_TRACE("insect " + std::to_string(i + 1));
            EXPECT_EQ(typeOfBody(s), m.type);
            EXPECT_EQ(s->getOpacity(), 256 - m.type);
            EXPECT_FLOAT_EQ(s->getScale(), m.scale);
            EXPECT_NEAR(s->getRotation(), facingModel(m.start, m.end), 1e-3);
            // Off the play area at the start, within a frame's walk of the start point.
            const eng::Vec2 p = s->getPosition();
            EXPECT_FALSE(p.x > 0 && p.x < 640 && p.y > 0 && p.y < 976) << p.x << "," << p.y;
            EXPECT_LT(p.distance(m.start), m.start.distance(m.end) * float(2 * kFrame / m.duration) + 0.01f);
            early.push_back(p);
        }
        // Straight along the path at |end - start| / duration.
        wait(2.0);
        for (int i = 0; i < 4; ++i) {
            const PathModel& m = models[size_t(i)];
            const eng::Vec2 p = all[size_t(i)]->getPosition();
            const eng::Vec2 dir = (m.end - m.start) * (1.f / m.start.distance(m.end));
            const eng::Vec2 d = p - m.start;
            EXPECT_NEAR(d.x * dir.y - d.y * dir.x, 0, 0.05f) << "off the line, insect " << i + 1;
            EXPECT_NEAR(p.distance(early[size_t(i)]), m.start.distance(m.end) * 2.0f / m.duration, 0.05f)
                << "speed, insect " << i + 1;
        }
        if (seed != 3) continue;  // the lifetime once: it costs 12 s of play
        // At its end it is gone: the oldest four are all gone by 12 s.
        const int lastTag = insects().back()->getTag();
        waitUntil(opened + models[0].duration + 0.05);
        EXPECT_EQ(byTag(101), nullptr);
        waitUntil(opened + 12.05);
        for (int tag = 101; tag <= 104; ++tag) EXPECT_EQ(byTag(tag), nullptr) << tag;
        EXPECT_NE(byTag(lastTag), nullptr);
    }
}

TEST_F(HitInsect, EveryTypeIsBuiltFromItsPartsWithLegsUnderTheBody) {
    open(5);
    std::set<int> seen;
    for (int i = 0; i < 200 && seen.size() < 5; ++i) {
        game()->Insect_Add();
        eng::Sprite* body = insects().back();
        const int t = typeOfBody(body);
        if (!seen.insert(t).second) continue;
        SCOPED_TRACE("type " + std::to_string(t));
        const Shape& shape = kShapes[t - 1];
        const auto& parts = body->getChildren();
        ASSERT_EQ(parts.size(), 6 + shape.head.size());
        for (int k = 0; k < 6; ++k) {
            auto* leg = dynamic_cast<eng::Sprite*>(parts[size_t(k)]);
            ASSERT_NE(leg, nullptr);
            EXPECT_EQ(leg->getFileName(), partName(t, 2 + k % 3)) << "leg " << k;
            EXPECT_EQ(leg->isFlippedX(), k >= 3) << "leg " << k;
            EXPECT_FLOAT_EQ(leg->getAnchorPoint().x, kLegAnchors[k][0]);
            EXPECT_FLOAT_EQ(leg->getAnchorPoint().y, kLegAnchors[k][1]);
            EXPECT_FLOAT_EQ(leg->getPositionX(), shape.legs[k].x);
            EXPECT_FLOAT_EQ(leg->getPositionY(), shape.legs[k].y);
            EXPECT_LT(leg->getLocalZOrder(), 0);
        }
        for (size_t k = 0; k < shape.head.size(); ++k) {
            auto* part = dynamic_cast<eng::Sprite*>(parts[6 + k]);
            ASSERT_NE(part, nullptr);
            const Head& h = shape.head[k];
            EXPECT_EQ(part->getFileName(), partName(t, h.part)) << "head part " << k;
            EXPECT_EQ(part->isFlippedX(), h.flipped) << "head part " << k;
            EXPECT_FLOAT_EQ(part->getPositionX(), h.x);
            EXPECT_FLOAT_EQ(part->getPositionY(), h.y);
        }
        // The parts' pictures fit the body: every leg root and head part lies on or near it.
        const eng::Size size = body->getContentSize();
        EXPECT_GT(size.width, 100);
        EXPECT_LT(size.width, 160);
        EXPECT_GT(size.height, 120);
        EXPECT_LT(size.height, 170);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(HitInsect, LegsWriggleEyesBlinkAndTheBeeDartsAndSwings) {
    open(6);
    std::set<int> seen;
    for (int i = 0; i < 200 && seen.size() < 5; ++i) {
        game()->Insect_Add();
        eng::Sprite* body = insects().back();
        const int t = typeOfBody(body);
        if (!seen.insert(t).second) continue;
        SCOPED_TRACE("type " + std::to_string(t));
        const Shape& shape = kShapes[t - 1];
        harness->frames(1);  // its actions start when it enters
        const double born = now() - kFrame;
        std::vector<eng::Node*> parts(body->getChildren().begin(), body->getChildren().end());
        for (eng::Node* p : parts) p->retain();

        const int lid = t == 1 ? 10 : 7;  // the lids: part 7, or part 10 for the bee
        std::vector<eng::Node*> lids;
        for (size_t k = 6; k < parts.size(); ++k)
            if (shape.head[k - 6].part == lid) lids.push_back(parts[k]);
        ASSERT_EQ(lids.size(), 2u);
        eng::Node* wingR = parts[6 + 1];
        eng::Node* wingL = parts[6 + 2];
        eng::Node* pupil1 = parts[6 + 4];
        eng::Node* pupil2 = t == 1 ? parts[6 + 6] : nullptr;
        if (t == 1) {
            EXPECT_FLOAT_EQ(wingR->getAnchorPoint().x, 0);
            EXPECT_FLOAT_EQ(wingR->getAnchorPoint().y, 1);
            EXPECT_FLOAT_EQ(wingL->getAnchorPoint().x, 1);
            EXPECT_FLOAT_EQ(wingL->getAnchorPoint().y, 1);
        }
        // Checked in time order; within one frame's turn of the expected angle, since the
        // steps need not fall on frames.
        const float tol = shape.angle * float(kFrame) / shape.step + 0.01f;
        // One turn in: L1, L3, R1, R3 at +a, L2 and R2 at -a.
        waitUntil(born + shape.step);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(parts[size_t(k)]->getRotation(), (k % 3 == 1 ? -1 : 1) * shape.angle, tol) << "leg " << k;
        // Lids show for 0.2 s, hide for 0.5 s, show again.
        waitUntil(born + 0.1);
        for (eng::Node* l : lids) EXPECT_TRUE(l->isVisible());
        // Three turns in: the other way.
        waitUntil(born + 3 * shape.step);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(parts[size_t(k)]->getRotation(), (k % 3 == 1 ? 1 : -1) * shape.angle, tol) << "leg " << k;
        // The bee's pupils: 0.2 s still, then (-2, 2) / (2, 2) over 0.2 s, still for 0.1 s.
        waitUntil(born + 0.45);
        if (t == 1) {
            EXPECT_NEAR(pupil1->getPositionX(), 47.2f - 2, 0.05f);
            EXPECT_NEAR(pupil1->getPositionY(), 109.71f + 2, 0.05f);
            EXPECT_NEAR(pupil2->getPositionX(), 72.8f + 2, 0.05f);
        }
        for (eng::Node* l : lids) EXPECT_FALSE(l->isVisible());
        waitUntil(born + 0.75);
        for (eng::Node* l : lids) EXPECT_TRUE(l->isVisible());
        if (t == 1) {
            // Pupils back where they started for the last 0.4 s of their 1.2 s cycle.
            waitUntil(born + 1.1);
            EXPECT_NEAR(pupil1->getPositionX(), 47.2f, 0.05f);
            EXPECT_NEAR(pupil1->getPositionY(), 109.71f, 0.05f);
            // Wings swing opposite ways: -10 / +10 at 0.15 s into each 2.3 s cycle.
            waitUntil(born + 2.3 + 0.15);
            EXPECT_NEAR(wingR->getRotation(), -10, 10 * kFrame / 0.15 + 0.01);
            EXPECT_NEAR(wingL->getRotation(), 10, 10 * kFrame / 0.15 + 0.01);
        }
        for (eng::Node* p : parts) p->release();
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(HitInsect, TapSquashesTheNewestUnderTheFingerAndScaresTheOthersNearby) {
    open(7);
    wait(0.6);
    std::vector<eng::Sprite*> all = insects();
    ASSERT_GE(all.size(), 4u);
    eng::Sprite* older = all[0];
    eng::Sprite* newer = all[1];
    eng::Sprite* near = all[2];  // within 180, not under the finger
    eng::Sprite* far = all[3];   // beyond 180
    older->retain();
    near->retain();
    far->retain();
    pin({older, newer, near, far}, {{300, 500}, {310, 505}, {300, 650}, {300, 700}});
    newer->setRotation(33);
    const int newerTag = newer->getTag();
    const int type = typeOfBody(newer);
    const float scale = newer->getScale();

    const double t = now();
    tap(305, 500);
    // The newer one is gone at once, its squashed picture lies where it was.
    EXPECT_EQ(byTag(newerTag), nullptr);
    ASSERT_EQ(squashSounds(t), 1u);
    int sound = 0;
    std::sscanf(detailOf(find("audio effect play \"Insect_", t)[0]).c_str(), "audio effect play \"Insect_%d.mp3\"", &sound);
    EXPECT_GE(sound, 1);
    EXPECT_LE(sound, 6);
    std::vector<eng::Sprite*> squashed = layerSprites("Insect_" + std::to_string(type) + ".png");
    ASSERT_EQ(squashed.size(), 1u);
    EXPECT_EQ(squashed[0]->getPosition().distance({310, 505}), 0);
    EXPECT_FLOAT_EQ(squashed[0]->getRotation(), 33);
    EXPECT_FLOAT_EQ(squashed[0]->getScale(), scale);
    ASSERT_EQ(squashed[0]->getChildrenCount(), 1u);
    eng::Node* puff = squashed[0]->getChildren()[0];
    EXPECT_STREQ(puff->getDescriptionType(), "ParticleSystem");
    EXPECT_NEAR(puff->getPositionX(), squashed[0]->getContentSize().width / 2, 1e-3);
    EXPECT_NEAR(puff->getPositionY(), squashed[0]->getContentSize().height / 2, 1e-3);

    // The older one under the finger and the near one flee; the far one walks on untouched.
    EXPECT_EQ(older->getOpacity(), Hit_Insect::kFleeing);
    EXPECT_EQ(near->getOpacity(), Hit_Insect::kFleeing);
    EXPECT_GE(far->getOpacity(), Hit_Insect::kTappable);
    EXPECT_EQ(far->getPosition().distance({300, 700}), 0);  // pinned, so it stays put
    // (300, 500): the left edge at 400 is nearest; (300, 650): the left edge, 400.
    EXPECT_NEAR(older->getRotation(), -90 * 3.14159265f / kPi, 1e-3);
    EXPECT_NEAR(near->getRotation(), -90 * 3.14159265f / kPi, 1e-3);
    harness->frames(1);
    EXPECT_LT(older->getPositionX(), 300);

    // The squashed picture fades from 0.1 s and is gone by 1.4 s; the flights end by 0.6 s.
    waitUntil(t + 0.09);
    EXPECT_EQ(squashed[0]->getOpacity(), 255);
    waitUntil(t + 0.75);
    EXPECT_LT(squashed[0]->getOpacity(), 255);
    EXPECT_GT(squashed[0]->getOpacity(), 0);
    EXPECT_EQ(older->getParent(), nullptr);
    EXPECT_EQ(near->getParent(), nullptr);
    EXPECT_NE(far->getParent(), nullptr);
    waitUntil(t + 1.5);
    EXPECT_TRUE(layerSprites("Insect_" + std::to_string(type) + ".png").empty());
    older->release();
    near->release();
    far->release();
}

TEST_F(HitInsect, NearestEdgeWithTiesRightLeftBottomTop) {
    struct Row {
        eng::Vec2 p, target;
    };
    const Row rows[] = {
        {{700, 500}, {900, 500}},    // right
        {{100, 500}, {-100, 500}},   // left
        {{400, 100}, {400, -100}},   // bottom
        {{400, 1000}, {400, 1100}},  // top
        {{400, 500}, {900, 500}},    // left and right tie: right
        {{100, 100}, {-100, 100}},   // left and bottom tie: left
        {{800, 1000}, {900, 1000}},  // right and top tie: right
        {{250, 500}, {-100, 500}},   // bottom and top tie, left nearer: left
    };
    for (const Row& r : rows) {
        const eng::Vec2 got = Hit_Insect::nearestEdge(r.p);
        EXPECT_FLOAT_EQ(got.x, r.target.x) << r.p.x << "," << r.p.y;
        EXPECT_FLOAT_EQ(got.y, r.target.y) << r.p.x << "," << r.p.y;
    }
    EXPECT_NEAR(Hit_Insect::facing({0, 0}, {0, 10}), 0, 1e-4);
    EXPECT_NEAR(Hit_Insect::facing({0, 0}, {10, 0}), 90 * 3.14159265f / kPi, 1e-3);
    EXPECT_NEAR(Hit_Insect::facing({0, 0}, {0, -10}), 180 * 3.14159265f / kPi, 1e-3);
}

TEST_F(HitInsect, AFleeingInsectCannotBeSquashedAndASecondTapSendsItOnFromWhereItIs) {
    open(8);
    std::vector<eng::Sprite*> all = insects();
    eng::Sprite* runner = all[0];
    eng::Sprite* victim = all[1];
    runner->retain();
    pin({runner, victim}, {{400, 500}, {380, 420}});
    double t = now();
    tap(380, 420);  // squashes the victim; the runner, 82 away, flees right (the tie goes right)
    ASSERT_EQ(squashSounds(t), 1u);
    EXPECT_EQ(runner->getOpacity(), Hit_Insect::kFleeing);
    EXPECT_NEAR(runner->getRotation(), 90 * 3.14159265f / kPi, 1e-3);

    // Tapping the fleeing insect itself squashes nothing and scares nobody.
    harness->frames(6);
    const eng::Vec2 mid = runner->getPosition();
    ASSERT_GT(mid.x, 400);
    EXPECT_FLOAT_EQ(mid.y, 500);
    t = now();
    tap(mid.x, mid.y);
    EXPECT_EQ(squashSounds(t), 0u);
    EXPECT_NE(runner->getParent(), nullptr);

    // A squash beside it re-aims it at the nearest edge from where it now is: the top.
    game()->Insect_Add();
    eng::Sprite* bait = insects().back();
    runner->stopAllActions();
    runner->setPosition({300, 950});
    bait->stopAllActions();
    bait->setPosition({300, 880});
    t = now();
    tap(300, 880);
    ASSERT_EQ(squashSounds(t), 1u);
    EXPECT_NEAR(runner->getRotation(), 0, 1e-3);
    waitUntil(t + 0.62);
    EXPECT_EQ(runner->getParent(), nullptr);
    runner->release();
}

TEST_F(HitInsect, TapsOnBareGroundOrOutsideThePlayAreaDoNothing) {
    struct Row {
        const char* what;
        eng::Vec2 insect, tap;
    };
    const Row rows[] = {
        {"bare ground, insect 150 away", {300, 500}, {300, 650}},
        {"right strip past 610", {640, 500}, {615, 500}},
        {"left of -20", {-40, 500}, {-25, 500}},
        {"on the top bar, over the battery icon", {555, 1055}, {555, 1055}},
        {"on the top bar, an insect half under it", {300, 985}, {300, 1000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        open(9);
        eng::Sprite* s = insects()[0];
        pin({s}, {r.insect});
        const int tag = s->getTag();
        const double t = now();
        tap(r.tap.x, r.tap.y);
        char seen[48];
        std::snprintf(seen, sizeof seen, "log Vec2(%0.2f,%0.2f)", r.tap.x, r.tap.y);
        ASSERT_EQ(find(seen, t).size(), 1u) << "the touch reached the scene";
        EXPECT_EQ(squashSounds(t), 0u);
        ASSERT_NE(byTag(tag), nullptr);
        EXPECT_GE(byTag(tag)->getOpacity(), Hit_Insect::kTappable);  // nobody scared
        EXPECT_EQ(byTag(tag)->getPosition().distance(r.insect), 0);
    }
}

TEST_F(HitInsect, TheSquashedInsectGoesAtOnceEvenWhenItsCentreIsFarFromTheTap) {
    open(10);
    eng::Sprite* big = insects()[0];
    pin({big}, {{300, 500}});
    // A big insect hit near its box's corner, more than 180 from its centre.
    big->setRotation(0);
    big->setScale(3.5f);
    const eng::Rect box = big->getBoundingBox();
    const eng::Vec2 corner(box.getMinX() + 5, box.getMinY() + 5);
    ASSERT_GT(corner.distance(big->getPosition()), 180);
    ASSERT_GE(corner.x, -20);
    const int tag = big->getTag();
    const size_t layerBefore = game()->getChildrenCount();
    const double t = now();
    tap(corner.x, corner.y);
    ASSERT_EQ(squashSounds(t), 1u);
    // Nothing hidden stays behind with its legs running: the body and its parts are gone, and
    // the layer holds one node more (the squashed picture) in place of the insect.
    EXPECT_EQ(byTag(tag), nullptr);
    EXPECT_EQ(game()->getChildrenCount(), layerBefore);
    for (eng::Node* n : game()->getChildren()) EXPECT_TRUE(n->isVisible() || n->getTag() < 101) << n->getTag();
}

TEST_F(HitInsect, LongPlayKeepsOnlyTheLiveInsectsAndTheNewestStillWins) {
    open(11);
    wait(30);  // about 100 insects issued, the first ones long gone
    Hit_Insect* g = game();
    std::vector<eng::Sprite*> live = insects();
    EXPECT_GT(live.back()->getTag(), 101 + 95);
    // Alive: 8..12 s worth at one every 0.3 s, plus the frame's and the garden's sprites.
    EXPECT_LE(live.size(), 42u);
    EXPECT_GE(live.size(), 26u);
    EXPECT_LE(g->getChildrenCount(), live.size() + 10);

    // Three on one spot: the newest is squashed whatever the order of the layer's children.
    eng::Sprite* a = live[live.size() - 3];
    eng::Sprite* b = live[live.size() - 2];
    eng::Sprite* c = live[live.size() - 1];
    a->retain();
    b->retain();
    pin({c, b, a}, {{320, 500}, {320, 500}, {320, 500}});
    // Older ones added again come after the newest in the layer's children.
    for (eng::Sprite* s : {b, a}) {
        s->removeFromParent();
        g->addChild(s, 0);
    }
    ASSERT_EQ(g->getChildren().back(), a);
    const int cTag = c->getTag();
    const double t = now();
    tap(320, 500);
    EXPECT_EQ(squashSounds(t), 1u);
    EXPECT_EQ(byTag(cTag), nullptr);
    EXPECT_EQ(a->getOpacity(), Hit_Insect::kFleeing);
    EXPECT_EQ(b->getOpacity(), Hit_Insect::kFleeing);
    a->release();
    b->release();
}

TEST_F(HitInsect, BackButtonOpensTheHostDialogAndTheBackKeyLeads) {
    open(12);
    // Every part and squashed picture is loaded with the scene, before any is shown...
    for (int type = 1; type <= 5; ++type) {
        EXPECT_NE(eng::TextureCache::instance().getTextureForKey("Insect_" + std::to_string(type) + ".png"), nullptr);
        EXPECT_NE(eng::TextureCache::instance().getTextureForKey(partName(type, 7)), nullptr);
    }
    eng::Sprite* s = insects()[0];
    pin({s}, {{82.77f, 1032.21f}});  // an insect under the back button is not squashed
    double t = now();
    tap(82.77f, 1032.21f);
    EXPECT_EQ(find("audio effect play \"Btn_tap.mp3\"", t).size(), 1u);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    EXPECT_EQ(squashSounds(t), 0u);
    EXPECT_GE(s->getOpacity(), Hit_Insect::kTappable);
    run("dialog no");
    t = now();
    run("key back");
    EXPECT_GE(first("audio effect stop-all", t), 0);
    EXPECT_GE(first("scene Loading_Screen", t), 0);
    // ... and released when the scene goes.
    harness->frames(10);
    for (int type = 1; type <= 5; ++type) {
        EXPECT_EQ(eng::TextureCache::instance().getTextureForKey("Insect_" + std::to_string(type) + ".png"), nullptr);
        EXPECT_EQ(eng::TextureCache::instance().getTextureForKey(partName(type, 1)), nullptr);
    }
}

}  // namespace
