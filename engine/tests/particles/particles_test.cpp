/*
 * Checks particle systems from loading to drawing: what a description file turns into, how long a
 * system lives, what its particles follow and how extreme numbers are limited. Most tests share a
 * fixture whose root node is entered by hand; a test puts a system under it and advances time with
 * tick. A system can take itself off the tree once it has finished, so a test must retain it
 * before reading it afterwards. Tests that count errors collect them through a trace sink. The
 * drawing test works without the fixture and runs a scene through the director instead.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <algorithm>

#include <cmath>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/core/PlistParser.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR);
        // A constant seed makes the random draws repeat from run to run, so the bounds checked
        // below meet the same particles each time.
        Random::seed(7);
        root = Node::create();
        // tick drains the autorelease pool, so the fixture needs its own reference to keep the
        // root alive between frames.
        root->retain();
        root->onEnter();
    }
    // The root leaves the running state and is cleaned up while the fixture still holds its
    // reference; only then is it released.
    void TearDown() override {
        root->onExit();
        root->cleanup();
        root->release();
        // Sinks set by the tests capture vectors local to the test body. Those are gone by now, so
        // the sink goes before the engine reset can report anything into them.
        Trace::resetSink();
        test::resetEngine();
    }
    // One frame is a scheduler step followed by a pool drain, in that order, so objects let go of
    // during the step are freed before the next one. At 60 frames a second, tick(30) is half a
    // second.
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Scheduler::instance().update(1.f / 60);
            AutoreleasePool::instance().drain();
        }
    }
    Node* root = nullptr;
};

// A still emitter: particles sit where they were born, so only the position type moves them.
ParticleSystem* stillEmitter(ParticleSystem::PositionType type) {
    // At 30 particles a second, ten frames give about 5 of the 10 allowed, and with a life of 10 s
    // none of them is due to expire during a short test.
    auto* ps = ParticleSystem::createWithTotalParticles(10);
    ps->setLife(10);
    ps->setSpeed(0);
    ps->setEmissionRate(30);
    ps->setDuration(ParticleSystem::kDurationInfinity);
    ps->setPositionType(type);
    return ps;
}

}  // namespace

TEST_F(ParticlesTest, DescriptionFileLoadsEveryKey) {
    auto* ps = ParticleSystem::create("fx_spark.plist");
    ASSERT_NE(ps, nullptr);
    const auto& c = ps->getConfig();
    // Both numbers are doubles so that counts, enums, blend factors and floats can share one loop;
    // the key is there to name the failing row.
    struct Case {
        const char* key;
        double actual, expected;
    };
    const Case cases[] = {
        {"maxParticles", double(c.totalParticles), 50},
        {"duration", c.duration, 0.5},
        {"emitterType", double(int(c.mode)), 0},
        {"gravityx", c.gravity.x, 10},
        {"gravityy", c.gravity.y, -100},
        {"speed", c.speed, 80},
        {"speedVariance", c.speedVar, 10},
        {"angle", c.angle, 90},
        {"angleVariance", c.angleVar, 30},
        {"particleLifespan", c.life, 0.4},
        {"particleLifespanVariance", c.lifeVar, 0.1},
        {"startParticleSize", c.startSize, 16},
        {"startParticleSizeVariance", c.startSizeVar, 2},
        {"finishParticleSize", c.endSize, 4},
        {"startColorRed", c.startColor.r, 1},
        {"startColorGreen", c.startColor.g, 0.5},
        {"startColorBlue", c.startColor.b, 0.25},
        {"startColorVarianceGreen", c.startColorVar.g, 0.2},
        {"finishColorBlue", c.endColor.b, 1},
        {"finishColorAlpha", c.endColor.a, 0},
        {"sourcePositionx (emitter position)", ps->getPosition().x, 160},
        {"sourcePositiony (emitter position)", ps->getPosition().y, 240},
        {"sourcePositionVariancex", c.posVar.x, 5},
        {"sourcePositionVariancey", c.posVar.y, 6},
        {"rotationEnd", c.endSpin, 90},
        {"radialAcceleration", c.radialAccel, -5},
        {"radialAccelVariance", c.radialAccelVar, 1},
        {"tangentialAcceleration", c.tangentialAccel, 7},
        {"tangentialAccelVariance", c.tangentialAccelVar, 2},
        // No emissionRate key: maxParticles / particleLifespan.
        {"emissionRate", c.emissionRate, 125},
        // SRC_ALPHA becomes ONE for the premultiplied texture.
        {"blendFuncSource", double(c.blend.src), 1},
        {"blendFuncDestination", double(c.blend.dst), 771},
    };
    // The tolerance absorbs float rounding: 0.4f widened to double is about 6e-9 away from 0.4.
    // The derived emission rate is 50 / 0.4 = 125 particles a second.
    for (const auto& k : cases) EXPECT_NEAR(k.actual, k.expected, 1e-5) << k.key;
    EXPECT_EQ(c.textureFile, "fx_spark.png");
    EXPECT_STREQ(ps->getDescriptionType(), "ParticleSystem");
    EXPECT_EQ(ps->getDescriptionText(), "fx_spark.plist");
    EXPECT_TRUE(ps->isActive());
    EXPECT_TRUE(ps->isAutoRemoveOnFinish());
}

TEST_F(ParticlesTest, EmitsForItsDurationThenRemovesItself) {
    auto* ps = ParticleSystem::create("fx_spark.plist");
    root->addChild(ps);
    std::vector<int> counts;
    for (int i = 0; i < 12; ++i) {
        tick();
        // Reading the system without a retain is fine here, because 0.2 s is well inside its 0.5 s
        // of emission and the root still holds it.
        counts.push_back(ps->getParticleCount());
    }
    // Growing while it emits, never above the capacity.
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[11], counts[0]);
    for (int n : counts) EXPECT_LE(n, 50);
    ps->retain();  // watch it after it leaves the tree
    // 31 frames are 0.517 s, the first whole frame count clearly beyond the duration.
    tick(31 - 12);  // just past 0.5 s
    // Inactive means only that emission has ended. The system stays in the tree while its last
    // particles live out their time.
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), root);
    // Emission stopped at 0.5 s; the longest life is 0.5 s.
    tick(32);  // 1.05 s in all
    EXPECT_EQ(ps->getParticleCount(), 0);
    // Being detached is the system's own doing: the test never removes it. Only the retain above
    // keeps the pointer usable here.
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    ps->release();
}

TEST_F(ParticlesTest, EndlessSystemStopsOnlyWhenAsked) {
    auto* ps = ParticleSystem::create("fx_ring.plist");
    root->addChild(ps);
    // Two seconds without a stop request must leave the system active, with its full count of live
    // particles.
    tick(120);
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 20);
    // Radius mode: particles start on the outer radius around the emitter.
    ParticleSystem* fresh = ParticleSystem::create("fx_ring.plist");
    root->addChild(fresh);
    // Stops at the first frame that has a particle, so that particle 0 is as young as possible
    // when its radius is measured. The limit of five frames keeps a system that never emits from
    // looping forever.
    for (int i = 0; i < 5 && fresh->getParticleCount() == 0; ++i) tick();
    ASSERT_GT(fresh->getParticleCount(), 0);
    // The length is measured from the world origin, so it equals the radius only while the emitter
    // and the root sit there. A particle going from 100 to 0 in 2 s moves 100 / 2 / 60 = 0.83 in a
    // frame, which puts it at about 99.17 after one.
    EXPECT_NEAR(fresh->getParticleWorldPosition(0).length(), 100 - 100.f / 2 / 60, 0.5);
    ps->retain();  // watch it after it leaves the tree
    ps->stopSystem();
    // stopSystem ends emission but leaves the live particles. The youngest may have its whole life
    // of 2 s ahead, hence 120 frames and two more to finish and detach.
    tick(2 * 60 + 2);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);  // only `fresh` is left
    ps->release();
}

TEST_F(ParticlesTest, MissingOrMalformedFileIsReportedAndHarmless) {
    std::vector<std::string> errors;
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        // The detail arrives as a view, so it is copied into a string that can be read after the
        // call.
        if (kind == "error") errors.emplace_back(detail);
    });
    for (const char* name : {"fx_nowhere.plist", "fx_broken.plist"}) {
        errors.clear();
        ParticleSystem* ps = ParticleSystem::create(name);
        // A failed load still gives an object, never null, so callers need no check of their own.
        // The failure shows only in the error report and the inactive state.
        ASSERT_NE(ps, nullptr) << name;
        // Exactly one report per file: the list is cleared for each name, so an error repeated at
        // a second level would be caught.
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
        EXPECT_FALSE(ps->isActive());
        // The game goes on using the result at once.
        ps->setPosition(10, 20);
        ps->setStartColor(Color4F(1, 0, 0, 1));
        ps->setEndColor(Color4F(1, 0, 0, 1));
        ps->setPositionType(ParticleSystem::PositionType::GROUPED);
        // Restarting must not bring a failed system to life: after this call it still has to emit
        // nothing and leave the tree.
        ps->resetSystem();
        root->addChild(ps);
        ps->retain();  // watch it after it leaves the tree
        // An empty system has no particles to wait for, so two frames are enough for it to remove
        // itself.
        tick(2);
        EXPECT_EQ(ps->getParticleCount(), 0);
        EXPECT_EQ(ps->getParent(), nullptr) << name << " should remove itself";
        EXPECT_EQ(root->getChildrenCount(), 0u);
        ps->release();
    }
    std::string why;
    PlistValue v;
    const char bad[] = "<plist><dict><key>a</key></dict></plist>";
    // The array includes the terminating zero, which is not part of the document, hence the length
    // less one. The key has no value after it, and the message must quote that key.
    EXPECT_FALSE(PlistParser::parse(bad, sizeof bad - 1, v, why));
    EXPECT_NE(why.find("\"a\""), std::string::npos) << why;
}

TEST_F(ParticlesTest, ColourSettersTakeEffect) {
    auto* ps = ParticleSystem::create("fx_spark.plist");
    const Color4F gold(242 / 255.f, 228 / 255.f, 84 / 255.f, 1);
    ps->setStartColor(gold);
    ps->setEndColor(gold);
    // Without this the file's green variance of 0.2 would spread the particles around gold and the
    // tight comparison below would fail.
    ps->setStartColorVar(Color4F(0, 0, 0, 0));
    ps->setEndColorVar(Color4F(0, 0, 0, 0));
    root->addChild(ps);
    tick(10);
    // Guards the loop: with no particles it would check nothing and still pass.
    ASSERT_GT(ps->getParticleCount(), 0);
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        Color4F c = ps->getParticleColor(i);
        EXPECT_NEAR(c.r, gold.r, 1e-4);
        EXPECT_NEAR(c.g, gold.g, 1e-4);
        EXPECT_NEAR(c.b, gold.b, 1e-4);
        EXPECT_NEAR(c.a, 1, 1e-4);
    }
    // A different end colour: the colours travel towards it over the life.
    auto* fading = ParticleSystem::create("fx_spark.plist");
    fading->setStartColor(Color4F(1, 0, 0, 1));
    fading->setStartColorVar(Color4F(0, 0, 0, 0));
    fading->setEndColor(Color4F(0, 0, 1, 1));
    root->addChild(fading);
    tick(1);
    ASSERT_GT(fading->getParticleCount(), 0);
    // The shortest life in this file is 0.3 s, or 18 frames, so no particle has died after ten and
    // index 0 is still the first one born.
    tick(9);
    Color4F c = fading->getParticleColor(0);  // the oldest particle is 10 frames old
    EXPECT_LT(c.r, 0.9f);
    EXPECT_GT(c.b, 0.1f);
    // Red runs from 1 to 0 while blue runs from 0 to 1, so at any fraction of the life they add up
    // to 1. A particle 10 frames old with a 0.5 s life is a third of the way, near red 0.67 and
    // blue 0.33. The end variance is left as the file has it and must not touch red or blue.
    EXPECT_NEAR(c.r + c.b, 1, 1e-3);
}

TEST_F(ParticlesTest, PositionTypesDecideWhatParticlesFollow) {
    using PT = ParticleSystem::PositionType;
    struct Case {
        PT type;
        bool moveParent;  // else the emitter itself moves
        float expectedShift;
    };
    // FREE particles stay where they were born whoever moves, GROUPED ones follow both the emitter
    // and its parent, and RELATIVE ones follow the parent but not the emitter.
    const Case cases[] = {
        {PT::FREE, false, 0},     {PT::FREE, true, 0},    {PT::GROUPED, false, 100},
        {PT::GROUPED, true, 100}, {PT::RELATIVE, true, 100}, {PT::RELATIVE, false, 0},
    };
    for (const auto& k : cases) {
        Node* parent = Node::create();
        parent->setPosition(50, 60);
        root->addChild(parent);
        ParticleSystem* ps = stillEmitter(k.type);
        ps->setPosition(200, 300);
        parent->addChild(ps);
        tick(10);
        ASSERT_GT(ps->getParticleCount(), 0);
        const int n = ps->getParticleCount();
        std::vector<Vec2> before;
        for (int i = 0; i < n; ++i) before.push_back(ps->getParticleWorldPosition(i));
        // The parent at (50, 60) plus the emitter at (200, 300) gives (250, 360). Speed is zero,
        // so the particles are still at that spot after ten frames.
        EXPECT_NEAR(before[0].x, 250, 1e-3);
        EXPECT_NEAR(before[0].y, 360, 1e-3);
        Node* mover = k.moveParent ? parent : static_cast<Node*>(ps);
        // No frame runs between this move and the reading below, so the shift comes from the node
        // transforms alone and not from particle motion.
        mover->setPosition(mover->getPosition() + Vec2(100, 0));
        for (int i = 0; i < n; ++i) {
            Vec2 now = ps->getParticleWorldPosition(i);
            EXPECT_NEAR(now.x - before[size_t(i)].x, k.expectedShift, 1e-3)
                << "type " << int(k.type) << (k.moveParent ? " parent moved" : " emitter moved");
            EXPECT_NEAR(now.y, before[size_t(i)].y, 1e-3);
        }
        // Takes the emitter along with the parent, so the next case starts without leftovers from
        // this one.
        parent->removeFromParent();
    }
}

// There is no fixture here, so the asset root, the seed and the final engine reset are the test's
// own business.
TEST(ParticlesDrawTest, DrawsPremultipliedQuadsAtTheEmitter) {
    ASSERT_TRUE(test::ensureGL());
    FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR);
    Random::seed(3);
    Scene* scene = Scene::create();
    auto* ps = ParticleSystem::create("fx_ring.plist");
    ps->setPosition(320, 568);
    ps->setStartColor(Color4F(1, 0.5f, 0, 1));
    // Equal start and end colours keep a particle's hue constant over its life, so the ratio of
    // red to green can be checked whatever its age.
    ps->setEndColor(Color4F(1, 0.5f, 0, 1));
    scene->addChild(ps);
    Director::getInstance()->setClearColor(Color4F(0, 0, 0, 1));
    Director::getInstance()->runWithScene(scene);
    test::frames(40);
    Director::getInstance()->renderOnly();
    ASSERT_GT(ps->getParticleCount(), 10);
    // The brightest pixel on the ring of radius ~100 around the emitter is orange.
    unsigned char px[4];
    int best = 0;
    unsigned char bestPx[4] = {0, 0, 0, 0};
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        Vec2 p = ps->getParticleWorldPosition(i);
        // World positions serve directly as pixel coordinates, which relies on one unit per pixel
        // and an origin at the bottom left, as glReadPixels counts.
        glReadPixels(int(p.x), int(p.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        if (px[0] > best) {
            best = px[0];
            std::copy(px, px + 4, bestPx);
        }
    }
    EXPECT_GT(bestPx[0], 150);
    // The colour has half as much green as red, so a red of 200 calls for a green between 88 and
    // 112.
    EXPECT_NEAR(bestPx[1], bestPx[0] / 2, 12);
    EXPECT_LT(bestPx[2], 10);
    // Nothing is drawn far from the ring.
    glReadPixels(20, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // This corner is some 625 pixels from the emitter, far beyond the ring of radius 100, so only
    // the black clear colour may show.
    EXPECT_LT(px[0] + px[1] + px[2], 5);
    test::resetEngine();
}

// Hostile description files: every number is finite and within its range, and each value that
// had to change is reported naming the file and the key.
TEST_F(ParticlesTest, HostileNumbersAreClampedAndReportedByFileAndKey) {
    struct Case {
        const char* key;
        // Kept as the raw element so that a case can choose its type too, such as text like nan
        // where a number belongs.
        const char* value;  // the element as written
        const char* field;  // which config value to check
        double want;
    };
    // Finite numbers beyond a limit land on that limit, but text that is not finite takes a
    // fallback: a lifespan of 1e300 becomes the maximum while inf becomes 0. Both 1e300 and 1e39
    // fit a double but not a float. Unknown blend factors fall back to 1 and 0x0303.
    const Case cases[] = {
        {"maxParticles", "<real>2000000000</real>", "total", ParticleSystem::kMaxParticles},
        {"maxParticles", "<integer>20000000</integer>", "total", ParticleSystem::kMaxParticles},
        {"maxParticles", "<real>1e300</real>", "total", ParticleSystem::kMaxParticles},
        {"maxParticles", "<real>-5</real>", "total", 0},
        {"maxParticles", "<string>nan</string>", "total", 0},
        {"particleLifespan", "<real>1e300</real>", "life", ParticleSystem::kMaxLifespan},
        {"particleLifespan", "<string>inf</string>", "life", 0},
        {"startParticleSize", "<real>-1e9</real>", "startSize", 0},
        {"emissionRate", "<real>1e30</real>", "rate", ParticleSystem::kMaxEmissionRate},
        {"duration", "<string>-inf</string>", "duration", ParticleSystem::kDurationInfinity},
        {"speed", "<real>1e39</real>", "speed", 1e5},
        {"blendFuncSource", "<integer>-7</integer>", "blendSrc", 1},
        {"blendFuncDestination", "<integer>12345</integer>", "blendDst", 0x0303},
    };
    std::vector<std::string> errors;
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        if (kind == "error") errors.emplace_back(detail);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // A sane count and lifespan come first and the tested key last. When the tested key is
        // maxParticles it appears twice, and the expected values require the later one to win.
        std::string doc = std::string("<plist><dict><key>maxParticles</key><integer>50</integer>") +
                          "<key>particleLifespan</key><real>1</real><key>textureFileName</key>"
                          "<string>fx_spark.png</string><key>" + c.key + "</key>" + c.value + "</dict></plist>";
        PlistValue dict;
        std::string why;
        ASSERT_TRUE(PlistParser::parse(doc.data(), doc.size(), dict, why)) << why;
        errors.clear();
        auto* ps = new ParticleSystem();
        ASSERT_TRUE(ps->initWithDictionary(dict, "hostile.plist"));
        const ParticleSystem::Config& cfg = ps->getConfig();
        const std::string f = c.field;
        double got = f == "total"       ? cfg.totalParticles
                     : f == "life"      ? cfg.life
                     : f == "startSize" ? cfg.startSize
                     : f == "rate"      ? cfg.emissionRate
                     : f == "duration"  ? cfg.duration
                     : f == "speed"     ? cfg.speed
                     : f == "blendSrc"  ? cfg.blend.src
                                        : cfg.blend.dst;
        EXPECT_DOUBLE_EQ(got, c.want);
        // Knock-on values must not add reports. With no emissionRate key the rate comes from count
        // and lifespan, yet a lifespan forced to 0 still has to give a single error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"hostile.plist\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(std::string("\"") + c.key + "\""), std::string::npos) << errors[0];
        // It runs within its cap.
        ps->retain();
        root->addChild(ps);
        tick(30);
        EXPECT_LE(ps->getParticleCount(), ParticleSystem::kMaxParticles);
        // A system left with nothing to emit may already have detached itself during the ticks;
        // the retain keeps it valid either way.
        ps->removeFromParent();
        // Two releases: one for the retain above and one for the reference that came with new.
        ps->release();
        ps->release();
    }
}

TEST_F(ParticlesTest, SaneFileNeedsNoClamping) {
    std::vector<std::string> errors;
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        if (kind == "error") errors.emplace_back(detail);
    });
    ParticleSystem* ps = ParticleSystem::create("fx_spark.plist");
    // The message is evaluated only when the check fails, so errors[0] is never read from an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_GT(ps->getConfig().totalParticles, 0);
    // Code asking for more than the cap gets the cap.
    ps->setTotalParticles(2000000000);
    EXPECT_EQ(ps->getConfig().totalParticles, ParticleSystem::kMaxParticles);
}

// Effects start again and again (every rocket, every right answer): a file is read once and
// later systems copy its description, including what the checks made of it.
TEST_F(ParticlesTest, DescriptionFileIsReadOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("particles-once-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/fx_spark.plist");
        std::stringstream text;
        text << in.rdbuf();
        // The temporary stream closes at the end of this statement, so the copy is complete on
        // disk before the first create reads it.
        std::ofstream(dir / "fx_once.plist") << text.str();
    }
    FileUtils::instance().setAssetRoot(dir.string());
    std::vector<std::string> errors;
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        if (kind == "error") errors.emplace_back(detail);
    });
    ParticleSystem* first = ParticleSystem::create("fx_once.plist");
    const int total = first->getConfig().totalParticles;
    const float life = first->getConfig().life;
    ASSERT_GT(total, 0);
    std::ofstream(dir / "fx_once.plist", std::ios::trunc) << "not a description any more";
    // Spoilt on disk now: only the description kept from the first read can give this.
    ParticleSystem* second = ParticleSystem::create("fx_once.plist");
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(second->getConfig().totalParticles, total);
    EXPECT_FLOAT_EQ(second->getConfig().life, life);
    EXPECT_EQ(second->getTotalParticles(), total);
    // Parsing the spoilt text would have reported an error, so an empty list also shows that the
    // file was not read again.
    EXPECT_TRUE(errors.empty()) << errors[0];
    fs::remove_all(dir);
}
